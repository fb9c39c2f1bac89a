/*
 * Checks name matching, case-blind path lookup, error texts, file information, listings and the
 * choice of drives, partly on plain strings and partly on real directories. The disk tests use the
 * temporary-directory fixture: they build a tree with chosen spellings under root, then ask for it
 * with paths that differ in case. A result carries either a value or an error whose number is
 * compared: 53 for a missing file, 76 for a missing directory on the way, 75 for an ambiguous name
 * or a directory where a file is wanted. The fixture makes a new tree for each test, so no test
 * relies on files of another.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "support/temp_dir.h"

namespace vornix {
namespace {

TEST(MatchesPattern, GlobStarAndQuestionMarkIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool want;
  };
  for (const Case& c : {
           // A pattern has to cover the whole name: BLINK.HEXX fails although *.HEX fits its
           // beginning. A star may stand for nothing, as in .HEX, while a question mark needs one
           // character, so B?INK.HEX refuses BINK.HEX. A semicolon separates alternatives, and one
           // that fits is enough.
           Case{"*.HEX", "BLINK.HEX", true}, Case{"*.HEX", "blink.hex", true}, Case{"*.HEX", "Blink.Hex", true},
           Case{"*.HEX", "BLINK.HEX.BAK", false}, Case{"*.HEX", "BLINK.HEXX", false}, Case{"*.HEX", "BLINKHEX", false},
           Case{"*.HEX", ".HEX", true}, Case{"*.HEX", "A.B.HEX", true}, Case{"B?INK.HEX", "blink.hex", true},
           Case{"B?INK.HEX", "BINK.HEX", false}, Case{"*", "anything", true}, Case{"*", "", true},
           Case{"*.*", "NOEXT", true}, Case{"*.*", "A.B", true},
           // As on DOS, ".*" at the end also takes a name without extension.
           Case{"A*.*", "ABC", true}, Case{"A*.*", "abc.txt", true}, Case{"A*.*", "BAC", false},
           Case{"A?.*", "ab", true}, Case{"A?.*", "ab.txt", true}, Case{"A?.*", "abc", false},
           Case{"A?.*", "abc.txt", false}, Case{"BLINK.*", "blink", true}, Case{"BLINK.*", "BLINKER", false},
           Case{"*.HEX", "HEX", false}, Case{"*X*", "box.c", true}, Case{"*.HEX;*.TXT", "read.txt", true},
           Case{"*.HEX;*.TXT", "read.doc", false}, Case{"T*T*.HEX", "TXTTXT.HEX", true},
           Case{"T*T*.HEX", "TX.HEX", false}, Case{"**A", "BBBA", true}, Case{"", "", true}, Case{"", "A", false},
           Case{"\xC4*", "\xE4x", false},  // only ASCII letters fold
       }) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.want) << c.pattern << " vs " << c.name;
  }
}

TEST(MatchesPattern, LongNamesStayFast) {
  // An exponential matcher would not finish this.
  const std::string name(5000, 'A');
  // The failing match is the costly one: with no B in the name, a matcher that backtracks into
  // each star would try the eight A's at countless positions among the 5000 before giving up.
  EXPECT_FALSE(MatchesPattern("*A*A*A*A*A*A*A*A*B", name));
  EXPECT_TRUE(MatchesPattern("*A*A*A*A*A*A*A*A*", name));
}

class CaseBlindTest : public testing::TempDirTest {};

TEST_F(CaseBlindTest, EveryComponentIsFoundCaseBlind) {
  const std::string file = Make("Projects/Pic/BLINK.HEX", "x");
  EXPECT_EQ(ResolveCaseBlind(Path("projects/PIC/blink.hex")).value(), file);
  // A directory resolves as a file does, and the answer has the spelling on disk, not the one
  // asked for.
  EXPECT_EQ(ResolveCaseBlind(Path("PROJECTS/pic")).value(), Path("Projects/Pic"));
  EXPECT_EQ(ResolveCaseBlind(Path("Projects/Pic/BLINK.HEX")).value(), file);
  EXPECT_TRUE(FileExists(Path("PROJECTS/PIC/BLINK.HEX")));
  EXPECT_FALSE(FileExists(Path("PROJECTS/PIC/BLANK.HEX")));
  // Doubled slashes and "." are taken as the system takes them.
  EXPECT_EQ(ResolveCaseBlind(Path("projects//./pic/blink.hex")).value(), Path("Projects/./Pic/BLINK.HEX"));
  EXPECT_EQ(ResolveCaseBlind("/").value(), "/");
}

TEST_F(CaseBlindTest, AnExactMatchWinsOverOtherSpellings) {
  // These names can only coexist on a case-sensitive file system; on one that folds case, each
  // Make would overwrite the file before it.
  Make("dir/DATA.HEX", "upper");
  Make("dir/Data.hex", "mixed");
  Make("dir/data.HEX", "lower");
  EXPECT_EQ(ResolveCaseBlind(Path("dir/Data.hex")).value(), Path("dir/Data.hex"));
  EXPECT_EQ(ResolveCaseBlind(Path("dir/data.HEX")).value(), Path("dir/data.HEX"));
  // No exact match and several spellings: none is picked, the error names them.
  for (const char* name : {"dir/data.hex", "DIR/data.hex"}) {
    SCOPED_TRACE(name);
    const auto r = ResolveCaseBlind(Path(name));
    // The message is evaluated only when the assertion fails, which is just when r holds a value
    // to print.
    ASSERT_FALSE(r.ok()) << *r;
    EXPECT_EQ(r.error().number, 75);
    // A directory returns its entries in no fixed order, so this text relies on the names being
    // sorted by byte value, capitals first: DATA.HEX, Data.hex, data.HEX.
    EXPECT_NE(r.error().text.find("DATA.HEX, Data.hex, data.HEX"), std::string::npos) << r.error().text;
    EXPECT_EQ(ResolveForSaving(Path(name)).error().number, 75) << "nor is one of them replaced";
  }
  // One spelling alone is the file meant.
  std::filesystem::remove(Path("dir/Data.hex"));
  std::filesystem::remove(Path("dir/data.HEX"));
  EXPECT_EQ(ResolveCaseBlind(Path("dir/data.hex")).value(), Path("dir/DATA.HEX"));
  EXPECT_EQ(ResolveForSaving(Path("dir/data.hex")).value(), Path("dir/DATA.HEX"));
}

TEST(NamingFileTest, TheFileGoesOnALineOfItsOwnUnlessTheTextNamesIt) {
  struct Case {
    const char* text;
    const char* path;
    const char* want;
  } cases[] = {
      {"File not found", "/w/BLINK.HEX", "File not found\r\n/w/BLINK.HEX"},
      {"D.HEX is a directory.", "/w/D.HEX/", "D.HEX is a directory."},
      {"Permission denied", "", "Permission denied"},
      {"Disk full", "/w/\x1b[2J.hex", "Disk full\r\n/w/^[[2J.hex"},  // shown, not obeyed
  };
  // The last component of /w/D.HEX/ is found in the text despite the trailing slash, so nothing is
  // appended, and an empty path adds no blank line. The number 61 is not checked.
  for (const Case& c : cases) EXPECT_EQ(NamingFile({61, c.text}, c.path).text, c.want) << c.path;
}

TEST_F(CaseBlindTest, SeveralDirectorySpellingsOnTheWayAreNotGuessed) {
  Make("Work/a.hex", "x");
  Make("WORK/a.hex", "y");
  EXPECT_EQ(ResolveCaseBlind(Path("Work/a.hex")).value(), Path("Work/a.hex"));
  // Above, Work matched exactly and settled the choice. Here work fits both directories and equals
  // neither, so the lookup stops with 75 even though a.hex exists in each.
  const auto r = ResolveCaseBlind(Path("work/a.hex"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().number, 75);
}

TEST_F(CaseBlindTest, ADirectoryOnTheWayMustBeADirectory) {
  Make("a", "a file");
  Make("A/inside.hex", "x");
  // The component a matches the file exactly and the directory only by folding case. As more path
  // follows, the file must be passed over, or the lookup would end at it.
  EXPECT_EQ(ResolveCaseBlind(Path("a/INSIDE.HEX")).value(), Path("A/inside.hex"));
}

TEST_F(CaseBlindTest, MissingPartsAreFileOrPathNotFound) {
  Make("Sub/BLINK.HEX", "x");
  struct Case {
    const char* relative;
    int number;
  };
  // The number tells where the lookup failed: 53 when only the last component is missing, 76 when
  // an earlier one is missing or, as in sub/blink.hex/more, is a file and not a directory.
  for (const Case& c : {Case{"Sub/NOPE.HEX", 53}, Case{"NOPE/BLINK.HEX", 76}, Case{"sub/blink.hex/more", 76},
                        Case{"nope/deeper/x.hex", 76}}) {
    const auto r = ResolveCaseBlind(Path(c.relative));
    ASSERT_FALSE(r.ok()) << c.relative << " resolved to " << *r;
    EXPECT_EQ(r.error().number, c.number) << c.relative;
  }
  EXPECT_EQ(ResolveCaseBlind("").error().number, 53);
}

TEST_F(CaseBlindTest, RelativePathsStayRelative) {
  Make("Work/TEST.HEX", "x");
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(root.c_str()), 0);
  // The working directory belongs to the whole process. Both results are taken first and the old
  // directory is restored before they are checked, so that a failed check cannot leave later tests
  // running in a directory that TearDown removes.
  const auto r = ResolveCaseBlind("work/test.hex");
  const auto cwd = CurrentDirectory();
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_EQ(*r, "Work/TEST.HEX");
  ASSERT_TRUE(cwd.ok());
  // The temporary directory may itself be reached through a symbolic link; without canonical on
  // both sides, two spellings of the same directory could compare as different.
  EXPECT_EQ(std::filesystem::canonical(*cwd), std::filesystem::canonical(root));
}

TEST_F(CaseBlindTest, SavingReplacesTheFileThatMatchesOrUsesTheNameAsGiven) {
  Make("Out/BLINK.HEX", "old");
  EXPECT_EQ(ResolveForSaving(Path("OUT/blink.hex")).value(), Path("Out/BLINK.HEX"));
  // The directory part takes the spelling on disk and the new file name keeps the one given, so
  // out/NEW.HEX becomes Out/NEW.HEX.
  EXPECT_EQ(ResolveForSaving(Path("out/NEW.HEX")).value(), Path("Out/NEW.HEX"));
  const auto missingDir = ResolveForSaving(Path("nowhere/NEW.HEX"));
  ASSERT_FALSE(missingDir.ok());
  EXPECT_EQ(missingDir.error().number, 76);
  EXPECT_FALSE(ResolveForSaving(Path("Out/")).ok());
  EXPECT_FALSE(ResolveForSaving("").ok());
}

TEST_F(CaseBlindTest, FileInfoIsSizeAndLocalModificationTime) {
  const std::string file = Make("INFO.HEX", std::string(1234, 'x'));
  std::tm tm{};
  // A tm counts years from 1900 and months from 0, so 95 and 2 stand for March 1995; the result
  // below counts months from 1 and gives 3.
  tm.tm_year = 1995 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  // With -1, mktime works out whether daylight saving time applied on that date; a fixed value
  // could shift the hour in some time zones.
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  const utimbuf times{when, when};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);

  const auto r = GetFileInfo(Path("info.hex"));
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(r->size, 1234u);
  EXPECT_EQ(r->year, 1995);
  EXPECT_EQ(r->month, 3);
  EXPECT_EQ(r->day, 7);
  EXPECT_EQ(r->hour, 14);
  EXPECT_EQ(r->minute, 5);
  EXPECT_EQ(r->second, 9);

  EXPECT_EQ(GetFileInfo(Path("missing.hex")).error().number, 53);
  // The same name is asked for before and after it is made, so that an absent file (error 53) is
  // told apart from an empty one (size 0).
  EXPECT_EQ(GetFileInfo(Path("EMPTY.HEX")).error().number, 53);
  Make("EMPTY.HEX");
  EXPECT_EQ(GetFileInfo(Path("EMPTY.HEX")).value().size, 0u);
  MakeDir("FOLDER.HEX");
  EXPECT_EQ(GetFileInfo(Path("folder.hex")).error().number, 75);
  // A FIFO without a writer: its information comes at once, without waiting.
  ASSERT_EQ(::mkfifo(Path("PIPE.HEX").c_str(), 0600), 0);
  ASSERT_TRUE(GetFileInfo(Path("pipe.hex")).ok());
  EXPECT_EQ(GetFileInfo(Path("pipe.hex")).value().size, 0u);
}

TEST_F(CaseBlindTest, ListingsTakeACaseBlindPatternAndHideDotFiles) {
  Make("list/BLINK.HEX");
  Make("list/test.hex");
  Make("list/Mixed.Hex");
  Make("list/notes.txt");
  Make("list/.hidden.hex");
  MakeDir("list/folder.hex");
  MakeDir("list/Alpha");
  MakeDir("list/.git");
  std::filesystem::create_symlink(Path("list/test.hex"), Path("list/LINK.HEX"));
  std::filesystem::create_symlink(Path("list/gone"), Path("list/DANGLING.HEX"));

  const auto files = ListFiles(Path("LIST"), "*.HEX");
  ASSERT_TRUE(files.ok());
  // The link to test.hex is listed under its own name, while the dangling one and the directory
  // folder.hex are left out despite matching. Byte order puts test.hex last.
  EXPECT_EQ(*files, (std::vector<std::string>{"BLINK.HEX", "LINK.HEX", "Mixed.Hex", "test.hex"}));
  // The fifth name is notes.txt; .hidden.hex stays hidden from this pattern too.
  EXPECT_EQ(ListFiles(Path("list"), "*.*").value().size(), 5u);

  const auto dirs = ListSubdirectories(Path("list"));
  ASSERT_TRUE(dirs.ok());
  EXPECT_EQ(*dirs, (std::vector<std::string>{"Alpha", "folder.hex"}));

  const auto missing = ListFiles(Path("nope"), "*.HEX");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().number, 76);
  EXPECT_FALSE(ListSubdirectories(Path("list/BLINK.HEX")).ok());
}

TEST(Drives, RootThenTheRemovableMediaMountPoints) {
  const std::string mounts =
      "sysfs /sys sysfs rw 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
      "/dev/sdc1 /run/media/me/DISK vfat rw 0 0\n"
      "/dev/sdd1 /mnt/floppy vfat rw 0 0\n"
      "/dev/sdd1 /mnt/floppy vfat rw 0 0\n"
      "tmpfs /mnt tmpfs rw 0 0\n"
      "/dev/sde1 /mediation ext4 rw 0 0\n"
      "/dev/sdf1 /home ext4 rw 0 0\n"
      "garbage\n";
  // The root comes first and the rest are sorted. The escape \040 in a mount table is an octal
  // blank, the floppy mounted twice is listed once, and the line without a mount point is skipped.
  // /mnt itself is left out, as only points below it count, and /mediation shows that /media must
  // match as a whole component.
  EXPECT_EQ(DrivesFromMounts(mounts),
            (std::vector<std::string>{"/", "/media/me/USB STICK", "/mnt/floppy", "/run/media/me/DISK"}));
  EXPECT_EQ(DrivesFromMounts(""), (std::vector<std::string>{"/"}));
  // The mounts of the machine running the test are unknown, so only the leading root can be
  // checked.
  const std::vector<std::string> here = ListDrives();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here.front(), "/");
}

TEST(Drives, ThePathsDriveIsTheDeepestMountAboveIt) {
  const std::vector<std::string> drives = {"/", "/media/me/USB", "/media/me/USB/inner", "/mnt/a"};
  struct Case {
    const char* path;
    const char* want;
  };
  // The longest matching mount wins, so a path under inner belongs to inner and not to USB.
  // /media/me/USB2/x begins with the same characters as /media/me/USB but is not below it, and
  // falls back to the root.
  for (const Case& c :
       {Case{"/home/me", "/"}, Case{"/", "/"}, Case{"/media/me/USB", "/media/me/USB"},
        Case{"/media/me/USB/src/x", "/media/me/USB"}, Case{"/media/me/USB/inner/x", "/media/me/USB/inner"},
        Case{"/media/me/USB2/x", "/"}, Case{"/mnt/a", "/mnt/a"}}) {
    EXPECT_EQ(DriveOf(drives, c.path), c.want) << c.path;
  }
}

}  // namespace
}  // namespace vornix

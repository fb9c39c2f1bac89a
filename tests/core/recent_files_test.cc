/*
 * Exercises the list of recently used HEX files from its text form up to the file on disk.
 * ParseRecentFiles turns text into ten rows, PushRecentFile changes them, FormatRecentFiles writes
 * them back, and the caption functions turn a row into menu text. The later tests take the same
 * rows through SaveRecentFiles and LoadRecentFiles in a temporary directory. Row positions matter
 * throughout: an unused row keeps its place, in memory and in the file.
 */
#include "core/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vornix {
namespace {

// The results fit a cut at the first "." within the last 12 characters, followed by dropping what
// stands up to the last "/". "/WORK/BLINK.HEX" leaves "RK/BLINK.HEX", then "RK/BLINK", then
// "BLINK"; "/V1.0/X.HEX" is short enough to be cut at the directory's ".".
TEST(ShortFileName, NamesAsTheMenuAndLabelShowThem) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      // clang-format off
      {"/WORK/BLINK.HEX", "BLINK"},
      {"/home/me/blink.hex", "BLINK"},       // capitals
      {"/V1.0/X.HEX", "V1"},                 // a "." in the directory cuts the name there
      {"/TMP/A&B.HEX", "A&B"},
      {"BLINK.HEX", "BLINK"},
      {"/A/B/C/D/E.HEX", "E"},               // four separators at most, within the last 12
      {"/DATA/LONGERNAME.HEX", "NGERNAME"},   // only the last 12 characters count
      {".HEX", ""},
      {"", ""},
      {"/", ""},
      {"/€€€€€€€€€.HEX", "€€€€€€€€"},        // characters, not bytes: never cut inside one
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(ShortFileName(c.path), c.expected) << c.path;
}

// The colon counts only as the first or second character, so "AB:C" stays whole, while "C::X"
// loses the drive and then the leading colon.
TEST(StripDrive, DropsADriveLetterAndALeadingColon) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"C:BLINK", "BLINK"}, {":BLINK", "BLINK"}, {"C::X", "X"}, {"AB:C", "AB:C"}, {"BLINK", "BLINK"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripDrive(c.text), c.expected) << c.text;
}

TEST(RecentFilesText, ParseTakesTenLinesAsTheyAreWithTheExtension) {
  const RecentFiles rows = ParseRecentFiles(
      "/work/blink\r\n"
      "\r\n"
      "  /TMP/X.HEX  \r\n"
      "/A/PROG.HEX.BAK\n"  // a line feed alone ends a line too
      "/LAST.HEX");
  EXPECT_EQ(rows[0].recentPath, "/work/blink.HEX") << "the case kept: it names one file";
  EXPECT_EQ(rows[0].recentName, "BLINK");
  // The extension is added to a line that lacks it, and an empty line lacks it too, so it becomes
  // ".HEX". Rows past the end of the text stay "" instead; RecentRowUsed has to reject both forms.
  EXPECT_EQ(rows[1].recentPath, ".HEX") << "an empty line is the empty-row mark";
  EXPECT_FALSE(RecentRowUsed(rows[1]));
  EXPECT_EQ(rows[2].recentPath, "  /TMP/X.HEX  ") << "lines are not trimmed";
  EXPECT_EQ(rows[3].recentPath, "/A/PROG.HEX.BAK") << "\".HEX\" anywhere is enough";
  EXPECT_EQ(rows[4].recentPath, "/LAST.HEX");
  for (std::size_t i = 5; i < kRecentFileRows; ++i) {
    EXPECT_EQ(rows[i].recentPath, "") << i;
    EXPECT_FALSE(RecentRowUsed(rows[i])) << i;
  }

  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "/F" + std::to_string(i) + ".HEX\r\n";
  const RecentFiles ten = ParseRecentFiles(eleven);
  EXPECT_EQ(ten[9].recentPath, "/F9.HEX");
  EXPECT_EQ(FormatRecentFiles(ten).find("F10"), std::string::npos) << "the eleventh line is dropped";
}

TEST(RecentFilesText, FormatWritesTenLinesWithEmptyRowsEmpty) {
  RecentFiles rows = ParseRecentFiles("/A.HEX\r\n\r\n/B.HEX\r\n");
  // The ".HEX" mark of the second row goes out as an empty line, which is what keeps "/B.HEX"
  // third when the text is parsed again. Three given lines and seven empty ones make the ten.
  EXPECT_EQ(FormatRecentFiles(rows), "/A.HEX\r\n\r\n/B.HEX\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(ParseRecentFiles(FormatRecentFiles(rows))[2].recentPath, "/B.HEX");
}

TEST(PushRecentFile, NewNamesGoOnTopAndKnownOnesStayWhereTheyAre) {
  RecentFiles rows;
  // Pushed from 9 down to 0, each new name lands on top, so the list ends with "/F0.HEX" first and
  // "/F9.HEX" last.
  for (int i = 9; i >= 0; --i) EXPECT_TRUE(PushRecentFile(rows, "/F" + std::to_string(i) + ".HEX"));
  EXPECT_EQ(rows[0].recentPath, "/F0.HEX");
  EXPECT_EQ(rows[9].recentPath, "/F9.HEX");

  EXPECT_FALSE(PushRecentFile(rows, "/F5.HEX")) << "used again: no reordering";
  EXPECT_EQ(rows[5].recentPath, "/F5.HEX");
  EXPECT_EQ(rows[0].recentPath, "/F0.HEX");

  EXPECT_TRUE(PushRecentFile(rows, "/NEW.HEX"));
  EXPECT_EQ(rows[0].recentPath, "/NEW.HEX");
  EXPECT_EQ(rows[0].recentName, "NEW");
  EXPECT_EQ(rows[1].recentPath, "/F0.HEX");
  EXPECT_EQ(rows[9].recentPath, "/F8.HEX") << "the oldest row dropped out";

  EXPECT_TRUE(PushRecentFile(rows, "/new.hex")) << "the comparison is exact text";
}

TEST(RecentMenuCaption, ShortNamesPaddedOrFullPaths) {
  const RecentFile blink{"/WORK/BLINK.HEX", "BLINK"};
  // "BLINK.HEX" has 9 characters and is padded with 3 blanks to 12.
  EXPECT_EQ(RecentMenuCaption("&1:", blink, false), "&1: BLINK.HEX   ");
  // Only the "&1:" of the old caption is kept; the path behind it is replaced, so a caption can be
  // rebuilt from itself.
  EXPECT_EQ(RecentMenuCaption("&1: /OLD/CAPTION.HEX", blink, true), "&1: /WORK/BLINK.HEX");
  const RecentFile eight{"/W/ABCDEFGH.HEX", "ABCDEFGH"};
  EXPECT_EQ(RecentMenuCaption("&0:", eight, false), "&0: ABCDEFGH.HEX");
  const RecentFile amp{"/W/A&B.HEX", "A&B"};
  // A doubled "&" shows as one in the menu, so "A&&B.HEX" fills 7 cells and needs 5 blanks,
  // although the string holds 8 characters.
  EXPECT_EQ(RecentMenuCaption("&2:", amp, false), "&2: A&&B.HEX     ") << "12 cells as shown";
  EXPECT_EQ(RecentMenuCaption("&2:", amp, true), "&2: /W/A&&B.HEX");
}

// A path too long for the File menu's 80 columns keeps its end, where the
// file's name is; one that fits is whole. Characters, not bytes, count.
TEST(RecentMenuCaption, LongPathsAreShortenedKeepingTheirEnd) {
  const std::string fits = "/" + std::string(62, 'd') + "/BLINK.HEX";  // 73 characters
  EXPECT_EQ(ShownRecentPath(fits), fits);
  const std::string longer = "/" + std::string(63, 'd') + "/BLINK.HEX";  // 74
  // Four characters go and three dots come, which takes 74 down to the limit of 73.
  EXPECT_EQ(ShownRecentPath(longer), "..." + longer.substr(4));
  EXPECT_EQ(ShownRecentPath(longer).size(), 73u);
  std::string wide = "/";
  for (int i = 0; i < 80; ++i) wide += "\u00e9";  // two bytes each
  wide += "/A&B.HEX";
  const std::string shown = ShownRecentPath(wide);
  EXPECT_EQ(shown.substr(0, 3), "...");
  EXPECT_TRUE(shown.ends_with("\u00e9/A&B.HEX")) << "cut between characters, the end kept";
  // Of the 73 characters, 3 are dots and 8 are "/A&B.HEX"; the 62 between them take two bytes
  // each, so the string is 135 bytes long.
  EXPECT_EQ(shown.size(), 3 + (73 - 3 - 8) * 2 + 8u);
  const RecentFile row{wide, "A&B"};
  // The "&" is doubled after the shortening, so the extra character does not count towards the 73.
  // The last 7 characters, "A&B.HEX", are swapped for their doubled form.
  EXPECT_EQ(RecentMenuCaption("&3:", row, true), "&3: " + shown.substr(0, shown.size() - 7) + "A&&B.HEX");
}

TEST(RecentFilesPath, NoDoubledSeparatorAtTheRoot) {
  EXPECT_EQ(RecentFilesPath("/"), "/TOPFILES.INI");
  EXPECT_EQ(RecentFilesPath("/home/me"), "/home/me/TOPFILES.INI");
  EXPECT_EQ(RecentFilesPath("/home/me/"), "/home/me/TOPFILES.INI");
}

class RecentFilesFile : public testing::TempDirTest {};

// A first start has no list yet, so a missing file, or a missing directory, counts as an empty
// list and not as an error.
TEST_F(RecentFilesFile, MissingFileGivesEmptyRows) {
  auto rows = LoadRecentFiles(RecentFilesPath(root));
  ASSERT_TRUE(rows.ok());
  for (const RecentFile& row : *rows) EXPECT_FALSE(RecentRowUsed(row));
  EXPECT_TRUE(LoadRecentFiles(Path("gone/TOPFILES.INI")).ok()) << "nor its directory";
}

TEST_F(RecentFilesFile, SaveThenLoadGivesTheRowsBack) {
  RecentFiles rows = ParseRecentFiles("/A.HEX\r\n\r\n/B.HEX\r\n");
  ASSERT_TRUE(SaveRecentFiles(RecentFilesPath(root), rows).ok());
  EXPECT_EQ(Read(Path("TOPFILES.INI")), FormatRecentFiles(rows));
  auto back = LoadRecentFiles(RecentFilesPath(root));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ((*back)[0].recentPath, "/A.HEX");
  EXPECT_EQ((*back)[1].recentPath, ".HEX");
  EXPECT_EQ((*back)[2].recentName, "B");
}

TEST_F(RecentFilesFile, AFileNamedInOtherCaseIsTheOneReadAndReplaced) {
  Make("topfiles.ini", "/x/old.hex\n");
  auto rows = LoadRecentFiles(RecentFilesPath(root));
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ((*rows)[0].recentPath, "/x/old.hex");
  PushRecentFile(*rows, "/NEW.HEX");
  ASSERT_TRUE(SaveRecentFiles(RecentFilesPath(root), *rows).ok());
  EXPECT_FALSE(std::filesystem::exists(Path("TOPFILES.INI")));
  // The 22 characters are the first two lines, 10 and 12 with their line ends. The old line came
  // in with a line feed alone and goes out with "\r\n".
  EXPECT_EQ(Read(Path("topfiles.ini")).substr(0, 22), "/NEW.HEX\r\n/x/old.hex\r\n");
}

TEST_F(RecentFilesFile, FailuresComeBackAsRunTimeErrors) {
  // A missing directory is an error here, unlike on loading: rows that cannot be written must not
  // pass for saved.
  auto saved = SaveRecentFiles(Path("no/such/dir/TOPFILES.INI"), RecentFiles{});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().number, runtime_error::kPathNotFound);

  MakeDir("TOPFILES.INI");
  EXPECT_FALSE(LoadRecentFiles(RecentFilesPath(root)).ok()) << "a directory is no list";
}

}  // namespace
}  // namespace vornix

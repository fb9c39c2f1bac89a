// Saves and loads that the file system refuses, met where the person meets
// them: a full file system, a directory that may not be written, a directory
// where the file should be, a file that goes between the file list and the
// load, and a directory that goes while the file dialog shows it. Each time
// the window says what happened ("ERROR " and the number, with its text),
// the old file is whole, byte for byte, and the next save or open works.
#include <sys/stat.h>

#include <cerrno>

#include <fmt/format.h>

#include "core/recent_files.h"
#include "files_fixture.h"
#include "hexfile/hex_writer.h"
#include "platform/fault_file_systems.h"

namespace vornix::ui::testing {
namespace {

namespace fs = std::filesystem;
using vornix::testing::SmallFileSystem;
using vornix::testing::Unprivileged;

// A HEX file older than the buffer: word 0 := 0x0123, word 1 := 0x0456.
constexpr const char* kOldHex = ":04000000230156047E\r\n:00000001FF\r\n";

// The real file operations, on a disk that is full whenever `full` is set:
// the first write takes `room` bytes, later ones fail.
class FillingDisk final : public FileWriteOps {
 public:
  bool full = true;
  std::size_t room = 100;
  int failedWrites = 0;

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (!full) return RealFileWriteOps().Write(fd, data, size);
    if (room == 0) {
      ++failedWrites;
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = std::min(size, room);
    room -= n;
    return RealFileWriteOps().Write(fd, data, n);
  }
  int CheckWritable(const char* path) override { return RealFileWriteOps().CheckWritable(path); }
  int Fsync(int fd) override { return RealFileWriteOps().Fsync(fd); }
  int Rename(const char* from, const char* to) override { return RealFileWriteOps().Rename(from, to); }
};

using Step = std::function<void()>;
using Steps = std::vector<Step>;

void Append(Steps& out, Step s) { out.push_back(std::move(s)); }
void Append(Steps& out, Steps s) {
  for (Step& x : s) out.push_back(std::move(x));
}
// The steps of a drive, single ones and runs of them, in order.
template <class... Parts>
Steps Seq(Parts&&... parts) {
  Steps out;
  (Append(out, std::forward<Parts>(parts)), ...);
  return out;
}

class FileFaultsTest : public FilesTest {
 protected:
  // The buffer the saves write: not what kOldHex holds.
  void ChangeBuffer() {
    session.buffer.program[0] = 0x0AAA;
    session.buffer.program[7] = 0x1BBB;
  }
  std::string Records() const { return FormatHexRecords(session.buffer, session.CurrentDevice(), false); }

  // Makes `path` the current file by loading it.
  void LoadCurrent(const std::string& path) {
    state.hexFileName = Upper(path);
    ASSERT_TRUE(files.LoadHexFile()) << path;
    ASSERT_EQ(mf.label49->Caption(), ShortFileName(Upper(path)));
  }

  // The step that finds the run-time error's message box: its title, its
  // text and the beeps before it; OK closes it.
  Step ExpectError(int number, const char* text, int beeps = 1) {
    return [this, number, text, beeps] {
      ASSERT_NE(Active(), nullptr);
      EXPECT_EQ(Active()->Name(), "MsgBox") << Dump();
      EXPECT_TRUE(MessageShows(fmt::format("═ERROR {}═", number))) << "the title\n" << Dump();
      EXPECT_TRUE(MessageShows(text)) << Dump();
      EXPECT_EQ(hb.Beeps(), beeps);
      seen.push_back(fmt::format("ERROR {}: {}", number, text));
      hb.PressKey(key::Enter);
    };
  }
  // The step after it: back on the window, the current file as it was.
  Step BackOnTheWindow(const std::string& current) {
    return [this, current] {
      EXPECT_EQ(Active(), &mf.form) << Dump();
      EXPECT_EQ(state.hexFileName, current);
      EXPECT_EQ(mf.label49->Caption(), ShortFileName(Upper(current)));
    };
  }
  // Save As with `name` typed into the dialog: two steps.
  Steps SaveAs(const std::string& name) {
    return {[this] {
              hb.ClearSounds();
              hb.PressKey(key::F12);
            },
            [this, name] {
              hb.TypeText(name);
              hb.PressKey(key::Enter);
            }};
  }
  Step Save() {
    return [this] {
      hb.ClearSounds();
      hb.PressKey(key::F2);
    };
  }
  // Open with `name` typed: two steps.
  Steps Open(const std::string& name) {
    return {[this] {
              hb.ClearSounds();
              hb.PressKey(key::F3);
            },
            [this, name] {
              hb.TypeText(name);
              hb.PressKey(key::Enter);
            }};
  }
  std::vector<std::string> Entries(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  ~FileFaultsTest() override {
    if (!seen.empty()) std::cout << "[ saw      ] " << ::testing::PrintToString(seen) << std::endl;
  }

  std::vector<std::string> seen;  // the messages, for the report
};

TEST_F(FileFaultsTest, AFullDiskKeepsTheOldFileAndASaveWithRoomWorks) {
  // Save, then Save As onto another existing file (after the overwrite
  // question), each on a disk that takes 100 bytes and no more.
  FillingDisk disk;
  MainFileCommands filling(mf, disk);
  mf.InstallCommands(commands, filling, commands);
  const std::string current = Make("CURRENT.HEX", kOldHex);
  const std::string other = Make("OTHER.HEX", kOneWordHex);
  state.hexFileName = Upper(current);
  ASSERT_TRUE(filling.LoadHexFile());
  ChangeBuffer();
  const bool open = Drive(Seq(
      Save(), ExpectError(61, "Disk full"), BackOnTheWindow(current), [&] { disk.room = 100; }, SaveAs("other"),
      [&] {
        EXPECT_TRUE(MessageShows("Do you want to overwrite the file?")) << Dump();
        hb.ClearSounds();
        hb.PressKey(key::Enter);
      },
      ExpectError(61, "Disk full"), BackOnTheWindow(current),
      [&] {
        EXPECT_EQ(Read(current), kOldHex);
        EXPECT_EQ(Read(other), kOneWordHex);
        EXPECT_EQ(Entries(root), (std::vector<std::string>{"CURRENT.HEX", "OTHER.HEX"})) << "no temporary file is left";
        disk.full = false;  // room again
      },
      Save(),
      [&] {
        EXPECT_EQ(Active(), &mf.form);
        EXPECT_EQ(hb.Beeps(), 0);
        EXPECT_EQ(Read(current), Records());
        session.buffer.program[0] = 0;
      },
      Open("other"), [&] { EXPECT_EQ(session.buffer.program[0], 0x2801) << "opened"; }));
  EXPECT_TRUE(open) << "the window is still there";
  EXPECT_GE(disk.failedWrites, 2);
  EXPECT_EQ(state.hexFileName, other);
}

TEST_F(FileFaultsTest, AFullFileSystemKeepsTheOldFileAndASaveWithRoomWorks) {
  // A real tmpfs of 64 KiB, filled to the last byte.
  const std::string small = MakeDir("small");
  SmallFileSystem fsys(small, 64 * 1024);
  if (!fsys.mounted()) GTEST_SKIP() << "no small file system: " << fsys.why();
  mf.ConfirmDevice(10);  // 16C74: a file of some 11 KB
  const std::string current = Make("small/CURRENT.HEX", kOldHex);
  LoadCurrent(current);
  ChangeBuffer();
  const long filler = fsys.Fill("FILLER");
  ASSERT_GT(filler, 0);
  ASSERT_GT(Records().size(), 8192u) << "more than the writer holds back before its first write";

  const bool open = Drive(Seq(
      Save(), ExpectError(61, "Disk full"), BackOnTheWindow(current),
      [&] {
        EXPECT_EQ(Read(current), kOldHex);
        EXPECT_EQ(Entries(small), (std::vector<std::string>{"CURRENT.HEX", "FILLER"})) << "no temporary file is left";
        fs::remove(Path("small/FILLER"));
      },
      Save(),
      [&] {
        EXPECT_EQ(Active(), &mf.form);
        EXPECT_EQ(hb.Beeps(), 0) << Dump();
        EXPECT_EQ(Read(current), Records());
        EXPECT_EQ(Entries(small), std::vector<std::string>{"CURRENT.HEX"});
        session.buffer.program[0] = 0;
      },
      Open(current), [&] { EXPECT_EQ(session.buffer.program[0], 0x0AAA) << "opened"; }));
  EXPECT_TRUE(open);
  std::cout << "[ tmpfs    ] 64 KiB, filled with " << filler << " bytes; the save needed " << Records().size()
            << std::endl;
}

TEST_F(FileFaultsTest, AReadOnlyDirectoryRefusesTheSaveAndAnotherTakesIt) {
  // Everyone may go through the test's directory; only "rw" may be written.
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  const std::string ro = MakeDir("ro");
  const std::string rw = MakeDir("rw");
  const std::string current = Make("ro/CURRENT.HEX", kOldHex);
  ASSERT_EQ(::chmod(current.c_str(), 0666), 0) << "the file itself may be written";
  ASSERT_EQ(::chmod(ro.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(rw.c_str(), 0777), 0);

  Unprivileged nobody;
  if (!nobody.ok()) GTEST_SKIP() << "root cannot give up its privileges here";
  LoadCurrent(current);
  ChangeBuffer();
  const bool open = Drive(Seq(
      Save(), ExpectError(70, "Permission denied"), BackOnTheWindow(current), SaveAs(Path("ro/NEW.HEX")),
      ExpectError(70, "Permission denied"), BackOnTheWindow(current),
      [&] {
        EXPECT_EQ(Read(current), kOldHex);
        EXPECT_EQ(Entries(ro), std::vector<std::string>{"CURRENT.HEX"});
      },
      SaveAs(Path("rw/NEW.HEX")),
      [&] {
        EXPECT_EQ(Active(), &mf.form) << Dump();
        EXPECT_EQ(hb.Beeps(), 0);
        EXPECT_EQ(state.hexFileName, Path("rw/NEW.HEX"));
        EXPECT_EQ(mf.label49->Caption(), "NEW");
      }));
  EXPECT_TRUE(open);
  EXPECT_EQ(Read(Path("rw/NEW.HEX")), Records());
  EXPECT_EQ(Read(current), kOldHex);
}

TEST_F(FileFaultsTest, ADirectoryWhereTheFileShouldBeIsLeftAsItIs) {
  const std::string current = Make("CURRENT.HEX", kOldHex);
  Make("BUSY.HEX/INSIDE.HEX", kOneWordHex);
  LoadCurrent(current);
  ChangeBuffer();
  bool asked = false;
  const bool open = Drive(Seq(
      SaveAs("busy.hex"),
      [&] {
        // A directory is no file to overwrite: the save
        // is refused without the question.
        asked = MessageShows("Do you want to overwrite the file?");
        if (asked) {
          hb.ClearSounds();
          hb.PressKey(key::Enter);
        }
      },
      ExpectError(75, "BUSY.HEX is a directory."), BackOnTheWindow(current),
      [&] {
        EXPECT_TRUE(fs::is_directory(Path("BUSY.HEX")));
        EXPECT_EQ(Read(Path("BUSY.HEX/INSIDE.HEX")), kOneWordHex);
        EXPECT_EQ(Entries(root), (std::vector<std::string>{"BUSY.HEX", "CURRENT.HEX"}));
      },
      Save(),
      [&] {
        EXPECT_EQ(Active(), &mf.form);
        EXPECT_EQ(hb.Beeps(), 0);
      }));
  EXPECT_TRUE(open);
  EXPECT_FALSE(asked) << "the overwrite question was asked about a directory";
  EXPECT_EQ(Read(current), Records()) << "the save after it went to the current file";
}

TEST_F(FileFaultsTest, AFileDeletedAfterTheListShowedItIsNotFound) {
  const std::string current = Make("CURRENT.HEX", kOldHex);
  const std::string gone = Make("GONE.HEX", kOneWordHex);
  LoadCurrent(current);
  ChangeBuffer();
  const auto before = session.buffer.program;
  auto file1 = [&] { return Find<forms::FileListBox>("File1"); };
  const bool open = Drive(Seq(
      [&] {
        hb.ClearSounds();
        hb.PressKey(key::F3);
      },
      [&] {
        ASSERT_EQ(Active()->Name(), "MB");
        ClickOn(*file1(), 2, 1);  // the second name
      },
      [&] {
        // Chosen in the list, its details shown, then deleted before OK.
        EXPECT_EQ(Find<forms::Label>("lblFilename")->Caption(), "GONE.HEX");
        EXPECT_EQ(Find<forms::Label>("lblFileSize")->Caption(), "30");
        fs::remove(gone);
        hb.PressKey(key::Enter);
      },
      ExpectError(53, "File not found"), BackOnTheWindow(current),
      [&] {
        EXPECT_TRUE(session.buffer.program == before) << "the buffer is untouched";
        hb.PressKey(key::F3);
      },
      [&] {
        // Deleted before it is chosen: the dialog says so and stays.
        Make("LATE.HEX", kOneWordHex);
        file1()->Rescan();
        ASSERT_EQ(file1()->ListCount(), 2) << Dump();
        fs::remove(Path("LATE.HEX"));
        hb.ClearSounds();
        ClickOn(*file1(), 2, 1);  // LATE.HEX
      },
      [&] {
        EXPECT_EQ(Active()->Name(), "MsgBox") << Dump();
        EXPECT_TRUE(MessageShows("═ERROR═")) << Dump();
        EXPECT_TRUE(MessageShows("Incorrect path or File does not exist")) << Dump();
        EXPECT_TRUE(MessageShows(Path("LATE.HEX")));
        EXPECT_EQ(hb.Beeps(), 1);
        seen.push_back("ERROR: Incorrect path or File does not exist");
        hb.PressKey(key::Enter);
      },
      [&] {
        ASSERT_EQ(Active()->Name(), "MB") << "the dialog stays open";
        EXPECT_EQ(Find<forms::Label>("lblFilename")->Caption(), "");
        ClickOn(*file1(), 1, 1);  // CURRENT.HEX, still there
      },
      [&] {
        EXPECT_EQ(Find<forms::Label>("lblFilename")->Caption(), "CURRENT.HEX");
        hb.PressKey(key::Enter);
      },
      BackOnTheWindow(current),
      [&] { EXPECT_EQ(session.buffer.program[0], 0x0123) << "the current file opened again"; }));
  EXPECT_TRUE(open);
  EXPECT_EQ(Read(current), kOldHex);
}

TEST_F(FileFaultsTest, ADirectoryRemovedWhileTheDialogShowsItIsPathNotFound) {
  const std::string current = Make("CURRENT.HEX", kOldHex);
  Make("sub/A.HEX", kOneWordHex);
  Make("sub/IN.HEX", kOneWordHex);
  MakeDir("sub/inner");
  LoadCurrent(current);
  ChangeBuffer();
  window.fileDialog.lastDialogDirectory = Path("sub");
  auto dir1 = [&] { return Find<forms::DirListBox>("Dir1"); };
  auto file1 = [&] { return Find<forms::FileListBox>("File1"); };
  auto ok = [&] { ClickOn(*Find<forms::CommandButton>("Command1"), 1, 3); };
  const bool open = Drive(Seq(
      [&] {
        hb.ClearSounds();
        hb.PressKey(key::F12);
      },
      [&] {
        ASSERT_EQ(Active()->Name(), "MB");
        ASSERT_EQ(dir1()->Path(), Path("sub"));
        ASSERT_EQ(file1()->ListCount(), 2);
        fs::remove_all(Path("sub"));
        ClickOn(*file1(), 2, 1);  // a file it lists: IN.HEX
      },
      [&] {
        // Its details cannot be read: a beep, and no details. The message
        // box is for a file that is not there; here the path is not.
        EXPECT_EQ(Active()->Name(), "MB") << Dump();
        EXPECT_EQ(hb.Beeps(), 1);
        EXPECT_EQ(Find<forms::Label>("lblFilename")->Caption(), "");
        EXPECT_EQ(Find<forms::Label>("lblFileSize")->Caption(), "");
        seen.push_back("a beep");
        // OK on the directory it lists inside.
        hb.ClearSounds();
        dir1()->SetListIndex(dir1()->CurrentIndex() + 1);
        ok();
      },
      ExpectError(76, "Path not found"),
      [&] {
        // A name in it: the dialog goes, and the save cannot be made.
        ASSERT_EQ(Active()->Name(), "MB") << "the dialog stays open";
        hb.ClearSounds();
        dir1()->SetListIndex(dir1()->CurrentIndex());
        Find<forms::TextBox>("Text1")->SetText("new");
        ok();
      },
      ExpectError(76, "Path not found"), BackOnTheWindow(current),
      [&] {
        EXPECT_EQ(Read(current), kOldHex);
        EXPECT_FALSE(fs::exists(Path("sub")));
        // The next Save As starts where the list was, and finds it gone.
        hb.ClearSounds();
        hb.PressKey(key::F12);
      },
      ExpectError(76, "Path not found", 2),  // the dialog's own beep, then the message's
      [&] {
        ASSERT_EQ(Active()->Name(), "MB") << "the dialog opens where it can";
        hb.TypeText(Path("NEW.HEX"));
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active(), &mf.form) << Dump();
        EXPECT_EQ(state.hexFileName, Path("NEW.HEX"));
      }));
  EXPECT_TRUE(open);
  EXPECT_EQ(Read(Path("NEW.HEX")), Records());
  EXPECT_EQ(Read(current), kOldHex);
}

}  // namespace
}  // namespace vornix::ui::testing

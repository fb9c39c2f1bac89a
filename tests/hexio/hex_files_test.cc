#include "hexio/hex_files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "device/device_lookup.h"
#include "support/temp_dir.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;
using testing::Device;

// A buffer sized for the device, as the device selection leaves it.
Buffer BufferFor(const DeviceInfo& device) {
  Buffer b;
  b.programTop = static_cast<std::int16_t>(device.programWords - 1);
  b.eepromSize = 64;
  return b;
}

// The real file operations, with a disk that fills up after `room` bytes
// and a rename that can be made to fail.
class ScriptedWrites : public FileWriteOps {
 public:
  std::size_t room = static_cast<std::size_t>(-1);
  int renameErrno = 0;
  std::size_t written = 0;
  int renames = 0;

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (written >= room) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t done = RealFileWriteOps().Write(fd, data, std::min(size, room - written));
    if (done > 0) written += static_cast<std::size_t>(done);
    return done;
  }
  int CheckWritable(const char* path) override { return RealFileWriteOps().CheckWritable(path); }
  int Fsync(int fd) override { return RealFileWriteOps().Fsync(fd); }
  int Rename(const char* from, const char* to) override {
    ++renames;
    if (renameErrno != 0) {
      errno = renameErrno;
      return -1;
    }
    return RealFileWriteOps().Rename(from, to);
  }
};

using testing::ReadFile;
using testing::WriteFile;

class HexFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.ok()); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  HexSaveResult Save(const fs::path& path, const Buffer& b, const char* device = "16C84") {
    return SaveHexFileAt(path, path.filename().string(), b, Device(device), false, false, {});
  }

  // The save of an erased buffer as a user without privileges makes it: the
  // error number, 0 for none, -1 when it could not be run, kCannotDropRoot
  // when root could not give up its privileges here. Root may write where
  // the permission bits say no, so as root the save runs in a child that has
  // given up root first.
  static constexpr int kCannotDropRoot = 254;
  int SaveWithoutPrivilege(const fs::path& path) {
    if (::geteuid() != 0) {
      HexSaveResult r = Save(path, Buffer{});
      return r.error ? r.error->number : 0;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      constexpr unsigned kNobody = 65534;
      int code = kCannotDropRoot;
      if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
        HexSaveResult r = Save(path, Buffer{});
        code = r.error ? r.error->number : 0;
      }
      ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testing::TempDir temp{"hexfiles"};
  const fs::path dir = temp.path();
};

TEST_F(HexFilesTest, SaveCreatesTheFileAndLeavesNothingElse) {
  Buffer b = BufferFor(Device("16C84"));
  b.program[0] = 0x2801;
  HexSaveResult r = Save(dir / "BLINK.HEX", b);
  ASSERT_FALSE(r.error) << r.error->text;
  EXPECT_TRUE(r.written);
  EXPECT_TRUE(r.becameCurrent);
  EXPECT_EQ(ReadFile(dir / "BLINK.HEX"), FormatHexRecords(b, Device("16C84"), false));
  EXPECT_EQ(Entries(), std::vector<std::string>{"BLINK.HEX"});

  Buffer back = BufferFor(Device("16C84"));
  HexLoadResult l = LoadHexFileAt(dir / "BLINK.HEX", "blink.hex", back, Device("16C84"), false);
  ASSERT_FALSE(l.error);
  EXPECT_TRUE(l.finished);
  EXPECT_EQ(l.fileName, "blink.hex");
  EXPECT_EQ(back.program[0], 0x2801);
}

TEST_F(HexFilesTest, SaveReplacesAnOldFileAndKeepsItsPermissions) {
  const fs::path target = dir / "OLD.HEX";
  WriteFile(target, "old contents\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  Buffer b = BufferFor(Device("16C64"));
  HexSaveResult r = Save(target, b, "16C64");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(ReadFile(target), FormatHexRecords(b, Device("16C64"), false));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"OLD.HEX"});
}

TEST_F(HexFilesTest, SaveThroughASymbolicLinkReplacesTheFileItNames) {
  fs::create_directory(dir / "real");
  WriteFile(dir / "real" / "A.HEX", "old\r\n");
  fs::create_symlink(dir / "real" / "A.HEX", dir / "LINK.HEX");
  Buffer b = BufferFor(Device("16C71"));
  HexSaveResult r = Save(dir / "LINK.HEX", b, "16C71");
  ASSERT_FALSE(r.error);
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.HEX"));
  EXPECT_EQ(ReadFile(dir / "real" / "A.HEX"), FormatHexRecords(b, Device("16C71"), false));
}

// The disk fills up after 1000 bytes: the old file must survive whole.
TEST_F(HexFilesTest, WriteFailureMidwayKeepsTheOldFileWhole) {
  const fs::path target = dir / "KEEP.HEX";
  const std::string old = ":020000000128D5\r\n:00000001FF\r\n";
  WriteFile(target, old);
  ScriptedWrites ops;
  ops.room = 1000;
  HexFileSink sink(target, ops);
  Buffer b = BufferFor(Device("16C74"));  // about 23 KB of records
  HexSaveResult r = SaveHexFile("KEEP.HEX", sink, b, Device("16C74"), false, false, {});
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number, 61);
  EXPECT_EQ(r.error->text, "Disk full");
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.becameCurrent);
  EXPECT_EQ(ops.written, 1000u) << "the failure really came midway";
  EXPECT_EQ(ops.renames, 0);
  EXPECT_EQ(sink.temporaryPath(), "");
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP.HEX"}) << "no temporary file is left";
}

TEST_F(HexFilesTest, SaveThatCannotBeCreatedIsAnErrnoMappedError) {
  WriteFile(dir / "plain", "x");
  struct Case {
    const char* what;
    fs::path path;
    int number;
  } cases[] = {
      {"directory missing", dir / "nodir" / "X.HEX", 76},
      {"a file where a directory should be", dir / "plain" / "X.HEX", 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HexSaveResult r = Save(c.path, Buffer{});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, c.number);
    EXPECT_FALSE(r.becameCurrent);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"plain"});
}

TEST_F(HexFilesTest, RenameFailureKeepsWhatIsThereAndCleansUp) {
  const fs::path target = dir / "KEEP.HEX";
  WriteFile(target, "old\r\n");
  ScriptedWrites ops;
  ops.renameErrno = EXDEV;
  HexFileSink sink(target, ops);
  HexSaveResult r = SaveHexFile("KEEP.HEX", sink, BufferFor(Device("16C84")), Device("16C84"), false, false, {});
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number, 75);
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.becameCurrent);
  EXPECT_EQ(ops.renames, 1) << "everything was written and only the rename failed";
  EXPECT_EQ(ReadFile(target), "old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP.HEX"});
}

// A directory or a special file where the HEX file should be is refused
// before anything is written: a rename would put a plain file in place of a
// pipe or a device.
TEST_F(HexFilesTest, ADirectoryOrSpecialFileInTheWayIsRefusedAndKeptAsItIs) {
  fs::create_directories(dir / "BUSY.HEX" / "inside");
  ASSERT_EQ(::mkfifo((dir / "PIPE.HEX").c_str(), 0600), 0);
  for (const char* name : {"BUSY.HEX", "PIPE.HEX"}) {
    SCOPED_TRACE(name);
    HexSaveResult r = Save(dir / name, Buffer{});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 75);
    EXPECT_EQ(r.error->text, std::string(name) + (name[0] == 'B' ? " is a directory." : " is not a regular file."));
    EXPECT_FALSE(r.becameCurrent);
  }
  EXPECT_TRUE(fs::is_directory(dir / "BUSY.HEX" / "inside"));
  EXPECT_TRUE(fs::is_fifo(dir / "PIPE.HEX"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"BUSY.HEX", "PIPE.HEX"}));
}

TEST_F(HexFilesTest, ReadOnlyDirectoryRefusesTheSave) {
  const fs::path target = dir / "RO.HEX";
  WriteFile(target, "old\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  const int number = SaveWithoutPrivilege(target);
  ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
  if (number == kCannotDropRoot) GTEST_SKIP() << "root cannot give up its privileges here";
  EXPECT_EQ(number, 70);
  EXPECT_EQ(ReadFile(target), "old\r\n");
}

TEST_F(HexFilesTest, ReadOnlyFileIsNotReplaced) {
  const fs::path target = dir / "LOCKED.HEX";
  WriteFile(target, "old\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  // The directory may be written to, so only the file's own mode stands in
  // the way of the rename.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const int number = SaveWithoutPrivilege(target);
  if (number == kCannotDropRoot) GTEST_SKIP() << "root cannot give up its privileges here";
  EXPECT_EQ(number, 70);
  EXPECT_EQ(ReadFile(target), "old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"LOCKED.HEX"});
}

TEST_F(HexFilesTest, LoadFailuresAreErrnoMappedErrors) {
  WriteFile(dir / "plain", "x");
  struct Case {
    const char* what;
    fs::path path;
    int number;
  } cases[] = {
      {"missing file", dir / "GONE.HEX", 53},
      {"a link to nothing", dir / "DANGLING.HEX", 53},
      {"a file where a directory should be", dir / "plain" / "X.HEX", 76},
  };
  fs::create_symlink(dir / "GONE.HEX", dir / "DANGLING.HEX");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Buffer b = BufferFor(Device("16C84"));
    HexLoadResult r = LoadHexFileAt(c.path, c.path.filename().string(), b, Device("16C84"), false);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, c.number);
    EXPECT_EQ(r.error->text, RunTimeErrorFor(c.number).text);
    EXPECT_FALSE(r.finished);
  }
}

// Names that are not files: each is refused before it is opened (a FIFO
// without a writer would block the open for ever, /dev/zero would never end)
// with a message that says what the name is, and the buffer stays as it was.
TEST_F(HexFilesTest, ANameThatIsNotARegularFileIsRefusedAndSaysWhatItIs) {
  fs::create_directory(dir / "D.HEX");
  ASSERT_EQ(::mkfifo((dir / "PIPE.HEX").c_str(), 0600), 0);
  fs::create_symlink(dir / "PIPE.HEX", dir / "TOPIPE.HEX");
  fs::create_symlink(dir / "D.HEX", dir / "TODIR.HEX");
  fs::create_symlink("/dev/zero", dir / "TOZERO.HEX");
  struct Case {
    fs::path path;
    const char* text;
  } cases[] = {
      {dir / "D.HEX", "D.HEX is a directory."},
      {dir / "D.HEX/", "D.HEX is a directory."},
      {dir / "TODIR.HEX", "TODIR.HEX is a directory."},
      {dir / "PIPE.HEX", "PIPE.HEX is not a regular file."},
      {dir / "TOPIPE.HEX", "TOPIPE.HEX is not a regular file."},
      {"/dev/zero", "zero is not a regular file."},
      {dir / "TOZERO.HEX", "TOZERO.HEX is not a regular file."},
  };
  for (bool eepromPage : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path.string() + (eepromPage ? " (data EEPROM page)" : ""));
      Buffer b = BufferFor(Device("16C84"));
      b.program.fill(0x1234);
      b.eeprom.fill(0x56);
      HexLoadResult r = LoadHexFileAt(c.path, "NAME.HEX", b, Device("16C84"), eepromPage);
      ASSERT_TRUE(r.error);
      EXPECT_EQ(r.error->number, runtime_error::kPathFileAccessError);
      EXPECT_EQ(r.error->text, c.text);
      EXPECT_FALSE(r.finished);
      EXPECT_EQ(b.program[0], 0x1234) << "the buffer was erased for a file that never opened";
      EXPECT_EQ(b.eeprom[0], 0x56);
    }
  }
}

// A gigabyte of junk, sparse so that it costs no disk: the load reads no
// further than a line can be, whether or not the junk has line ends before
// it, and says where it stopped.
TEST_F(HexFilesTest, AGigabyteOfJunkEndsTheLoadAtItsFirstLine) {
  constexpr off_t kGigabyte = off_t{1} << 30;
  const std::string head = ":020000000128D5\r\n; a comment\r\n";
  struct Case {
    const char* what;
    std::string head;
    int line;
  } cases[] = {{"no line ends at all", "", 1}, {"after a record and a comment", head, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = dir / "JUNK.HEX";
    WriteFile(path, c.head);
    ASSERT_EQ(::truncate(path.c_str(), kGigabyte), 0);
    Buffer b = BufferFor(Device("16C84"));
    HexLoadResult r = LoadHexFileAt(path, "JUNK.HEX", b, Device("16C84"), false);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, runtime_error::kLineBufferOverflow);
    EXPECT_EQ(r.error->text, LineTooLongError(c.line).text);
    EXPECT_NE(r.error->text.find(fmt::format("Line {} is longer than any HEX record", c.line)), std::string::npos);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(b.program[0], c.head.empty() ? 0x3FFF : 0x2801) << "what came before the junk stays";
    fs::remove(path);
  }
}

}  // namespace
}  // namespace vornix

/*
 * Replacing a file must either succeed completely or leave the old one as it was, and these tests
 * check that against real files in a temporary directory. They cover the one-call form, the
 * streaming form that takes effect on Commit, and the older call that returns an optional error.
 * Failures are brought about by passing in write operations that refuse with a chosen errno. After
 * nearly every attempt the directory is listed as well as the target read, so a temporary file
 * left behind fails the test.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vornix {
namespace {

// Stands in for the real file operations, which it calls unless told to fail. A nonzero errno
// makes the matching operation refuse without touching the file; zero lets it through.
class FailingWrites : public FileWriteOps {
 public:
  int writeErrno = 0, fsyncErrno = 0, renameErrno = 0, accessErrno = 0;
  // The largest size_t value means no limit. A smaller value makes each write take fewer bytes
  // than offered, as a real write may.
  std::size_t maxChunk = static_cast<std::size_t>(-1);
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (writeErrno) return Refuse(writeErrno);
    return RealFileWriteOps().Write(fd, data, std::min(size, maxChunk));
  }
  int CheckWritable(const char* path) override {
    return accessErrno ? Refuse(accessErrno) : RealFileWriteOps().CheckWritable(path);
  }
  int Fsync(int fd) override { return fsyncErrno ? Refuse(fsyncErrno) : RealFileWriteOps().Fsync(fd); }
  int Rename(const char* from, const char* to) override {
    return renameErrno ? Refuse(renameErrno) : RealFileWriteOps().Rename(from, to);
  }

 private:
  // Fails the way the system calls do, with -1 returned and the cause in errno, so the code under
  // test takes its ordinary error path.
  static int Refuse(int err) {
    errno = err;
    return -1;
  }
};

// The mask drops the file type and keeps the permission bits along with set-user-ID, set-group-ID
// and sticky. EXPECT_ is used because ASSERT_ needs a function that returns void.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class AtomicWriteTest : public testing::TempDirTest {
 protected:
  // Names starting with a dot are included, so hidden temporary files show up. Directory order is
  // unspecified, hence the sort. Subdirectories appear by name but are not entered.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AtomicWriteTest, WritesANewFileWithTheUsualPermissions) {
  // The umask belongs to the whole process. It is fixed so that 0666 less 022 gives the expected
  // 0644 on any machine, and it is put back before the first ASSERT_, which could leave the test
  // early.
  const mode_t mask = ::umask(022);
  const std::string path = Path("NEW.HEX");
  const auto r = ReplaceFileContents(path, ":00000001FF\r\n");
  ::umask(mask);
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(Read(path), ":00000001FF\r\n");
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"NEW.HEX"});
}

TEST_F(AtomicWriteTest, ReplacesAFileKeepingItsPermissions) {
  const std::string path = Make("OLD.HEX", "old contents");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  FailingWrites bytewise;
  // At one byte a call, the twelve bytes of "new contents" need twelve writes, so code that
  // ignored the returned count would leave a cut-off file.
  bytewise.maxChunk = 1;  // short writes are carried on
  const auto r = ReplaceFileContents(path, "new contents", bytewise);
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(Read(path), "new contents");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"OLD.HEX"});
}

TEST_F(AtomicWriteTest, AFailedWriteLeavesTheOldFileWhole) {
  struct Case {
    const char* name;
    int writeErrno, fsyncErrno, renameErrno, accessErrno;
    int number;
  };
  // Each row makes one step fail and names the expected error number: a full disk gives 61, an I/O
  // error 57 whether it comes from the write or the sync, and refused access 70. The read-only row
  // matters because a rename needs rights on the directory only and would replace a
  // write-protected file without complaint.
  for (const Case& c : {Case{"disk full", ENOSPC, 0, 0, 0, 61}, Case{"I/O error", EIO, 0, 0, 0, 57},
                        Case{"sync fails", 0, EIO, 0, 0, 57}, Case{"rename fails", 0, 0, EACCES, 0, 70},
                        Case{"read-only file", 0, 0, 0, EACCES, 70}}) {
    SCOPED_TRACE(c.name);
    const std::string path = Make("KEEP.HEX", "precious");
    FailingWrites ops;
    ops.writeErrno = c.writeErrno;
    ops.fsyncErrno = c.fsyncErrno;
    ops.renameErrno = c.renameErrno;
    ops.accessErrno = c.accessErrno;
    const auto r = ReplaceFileContents(path, std::string(100000, 'x'), ops);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, c.number);
    EXPECT_EQ(r.error().text, RunTimeErrorFor(c.number).text);
    EXPECT_EQ(Read(path), "precious");
    EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP.HEX"}) << "the temporary file was left behind";
  }
}

TEST_F(AtomicWriteTest, ALinkKeepsPointingAtTheReplacedFile) {
  const std::string target = Make("real/TARGET.HEX", "old");
  const std::string link = Path("LINK.HEX");
  std::filesystem::create_symlink(target, link);
  // Renaming over the link's own name would turn the link into a plain file and leave the target
  // old, so the replacement has to happen at the place the link points to.
  ASSERT_TRUE(ReplaceFileContents(link, "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"LINK.HEX", "real"}));
}

TEST_F(AtomicWriteTest, ALongNameStillGetsItsTemporaryFile) {
  // The name has 254 characters, and common file systems allow 255. A temporary name made by
  // adding a dot at both ends and a suffix would not fit.
  const std::string name = std::string(250, 'L') + ".HEX";
  ASSERT_TRUE(ReplaceFileContents(Path(name), "x").ok());
  EXPECT_EQ(Read(Path(name)), "x");
  EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(AtomicWriteTest, AMissingDirectoryIsPathNotFoundAndANameIsNeeded) {
  Make("plain", "x");
  // The last path uses a regular file as a directory, which must be reported the same way as a
  // directory that does not exist.
  for (const char* relative : {"nowhere/X.HEX", "nowhere/deeper/X.HEX", "plain/X.HEX"}) {
    const auto r = ReplaceFileContents(Path(relative), "x");
    ASSERT_FALSE(r.ok()) << relative;
    EXPECT_EQ(r.error().number, 76) << relative;
    EXPECT_EQ(r.error().text, "Path not found") << relative;
  }
  // Neither path ends in a file name, which is error 64 and not the 76 of a missing directory.
  for (const std::string& noName : {Path("dir/"), std::string()}) {
    const auto r = ReplaceFileContents(noName, "x");
    ASSERT_FALSE(r.ok()) << '"' << noName << '"';
    EXPECT_EQ(r.error().number, 64);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"plain"});
}

// The streaming form: the target stays as it was until Commit, while the
// bytes go to a hidden temporary file beside it that only we may read.
TEST_F(AtomicWriteTest, StreamedWritesGoInPlaceOnlyOnCommit) {
  const std::string path = Make("OUT.HEX", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  auto opened = AtomicFile::Open(path);
  ASSERT_TRUE(opened.ok()) << opened.error().text;
  AtomicFile file = std::move(opened).value();
  ASSERT_TRUE(file.open());
  EXPECT_EQ(file.targetPath(), path);
  const std::filesystem::path temp = file.temporaryPath();
  EXPECT_EQ(temp.parent_path(), std::filesystem::path(root));
  // rfind with position 0 looks only at the start of the string, so this tests for a prefix.
  EXPECT_EQ(temp.filename().string().rfind(".OUT.HEX.", 0), 0u) << temp;

  // Write and stream() are mixed on purpose: both must feed the same output in call order, as the
  // joined contents after the commit show.
  ASSERT_TRUE(file.Write(":02000000").ok());
  file.stream() << "0128D5\r\n";
  ASSERT_TRUE(file.Write(":00000001FF\r\n").ok());
  EXPECT_TRUE(file.stream().good());
  EXPECT_TRUE(file.status().ok());
  EXPECT_EQ(Read(path), "old");

  const auto committed = file.Commit();
  ASSERT_TRUE(committed.ok()) << committed.error().text;
  EXPECT_FALSE(file.open());
  EXPECT_EQ(Read(path), ":020000000128D5\r\n:00000001FF\r\n");
  // The temporary file is private while it is written, so the old file's mode has to be carried
  // over by the time it takes the target's place.
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"OUT.HEX"});
  EXPECT_THROW((void)file.Commit(), std::logic_error) << "a finished replacement is not reused";
}

TEST_F(AtomicWriteTest, AbandoningOrDroppingTheFileKeepsTheOldOne) {
  const std::string path = Make("OUT.HEX", "old");
  {
    auto file = AtomicFile::Open(path);
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(file->Write(std::string(20000, 'n')).ok());
    EXPECT_EQ(Entries().size(), 2u) << "the temporary file is there while writing";
    // Abandon removes the temporary file at once; the listing is checked while the object still
    // exists.
    file->Abandon();
    EXPECT_FALSE(file->open());
    EXPECT_EQ(Entries(), std::vector<std::string>{"OUT.HEX"});
  }
  {
    auto file = AtomicFile::Open(path);
    ASSERT_TRUE(file.ok());
    file->stream() << std::string(20000, 'n');
    // The move hands over the open temporary file together with what was already streamed. Both
    // objects end with the block, and the file must be gone afterwards with the target unchanged.
    AtomicFile moved = std::move(file).value();
    EXPECT_TRUE(moved.open());
  }  // destroyed without Commit
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"OUT.HEX"});
}

TEST_F(AtomicWriteTest, AFailedStreamWriteIsReportedByStatusAndCommit) {
  const std::string path = Make("OUT.HEX", "old");
  // Declared before the file, so it is destroyed after it: writes made after Open still go through
  // these operations.
  FailingWrites ops;
  ops.writeErrno = ENOSPC;
  auto file = AtomicFile::Open(path, ops);
  ASSERT_TRUE(file.ok());
  file->stream() << std::string(50000, 'x');  // more than is buffered
  EXPECT_FALSE(file->stream().good());
  ASSERT_FALSE(file->status().ok());
  EXPECT_EQ(file->status().error().number, 61);
  // The first error sticks. Later writes and the commit report the same 61, so a caller may stream
  // everything and check only at the end.
  const auto again = file->Write("more");
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().number, 61);
  const auto committed = file->Commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_EQ(committed.error().number, 61);
  EXPECT_EQ(Read(path), "old");
  // The file object is still alive here, so it is the failed Commit that has removed the temporary
  // file, not the destructor.
  EXPECT_EQ(Entries(), std::vector<std::string>{"OUT.HEX"});
}

TEST_F(AtomicWriteTest, TheOlderShapeStillReportsTheSameWay) {
  const std::string path = Path("STATE.TXT");
  // An empty optional means success here, the reverse of the ok() results above.
  EXPECT_FALSE(WriteFileAtomically(path, "one").has_value());
  EXPECT_EQ(Read(path), "one");
  const auto err = WriteFileAtomically(Path("nowhere/STATE.TXT"), "two");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->number, 76);
}

}  // namespace
}  // namespace vornix

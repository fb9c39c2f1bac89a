/*
 * Opens files of several kinds through InputFile::Open and checks what each one gives. A regular
 * file, also one behind a symbolic link, must come back byte for byte through the stream; the
 * other cases must fail with the expected number and text. The fixture supplies the directory in
 * which they are made.
 */
#include "platform/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace vornix {
namespace {

using InputFileTest = testing::TempDirTest;

TEST_F(InputFileTest, ReadsARegularFileWholeThroughItsFixedBuffer) {
  std::string contents;
  for (int i = 0; i < 5000; ++i) contents += std::to_string(i) + "\r\n";  // past a buffer or two
  const std::string path = Make("BIG.HEX", contents);
  std::filesystem::create_symlink(path, Path("LINK.HEX"));
  for (const std::string& name : {path, Path("LINK.HEX")}) {
    SCOPED_TRACE(name);
    auto file = InputFile::Open(name);
    ASSERT_TRUE(file.ok()) << file.error().text;
    std::istream& in = (*file)->stream();
    const std::string read(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(read, contents);
    EXPECT_FALSE(in.bad());
  }
}

TEST_F(InputFileTest, OnlyARegularFileIsOpenedAndTheErrorNamesWhatItIs) {
  MakeDir("SUB");
  // An ordinary open for reading would wait here for a writer, so this case also shows that Open
  // returns.
  ASSERT_EQ(::mkfifo(Path("FIFO").c_str(), 0600), 0);
  struct Case {
    std::string path;
    int number;
    std::string text;
  } cases[] = {
      {Path("SUB"), 75, "SUB is a directory."},
      {Path("FIFO"), 75, "FIFO is not a regular file."},
      {"/dev/null", 75, "null is not a regular file."},
      {"/", 75, "/ is a directory."},
      {Path("MISSING"), 53, "File not found"},
      {Path("MISSING/X"), 53, "File not found"},
      // A name that carries an escape sequence is shown, not obeyed.
      {Path("\x1B[2J"), 53, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto file = InputFile::Open(c.path);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().number, c.number);
    EXPECT_EQ(file.error().text, c.text);
  }
  MakeDir("\x1B]0;x\x07");
  // A control character is shown as a caret and the character 64 places higher: 0x1B becomes ^[
  // and 0x07 becomes ^G.
  EXPECT_EQ(InputFile::Open(Path("\x1B]0;x\x07")).error().text, "^[]0;x^G is a directory.");
}

}  // namespace
}  // namespace vornix

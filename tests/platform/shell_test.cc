/*
 * Runs small scripts through RunShell in place of a real shell and checks what it reports.
 * FakeShell writes a script that notes its argument count in the file ran and then executes the
 * body a test supplies. The tests compare the returned status with the way that body ends, or the
 * error when the shell cannot be started.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace vornix {
namespace {

TEST(ShellPath, TheUsersShellElseTheSystemShell) {
  EXPECT_EQ(ShellPath("/bin/bash"), "/bin/bash");
  EXPECT_EQ(ShellPath(""), "/bin/sh");
  EXPECT_EQ(ShellPath(nullptr), "/bin/sh");
}

class ShellTest : public testing::TempDirTest {
 protected:
  // A stand-in shell that records its arguments and ends as told, without
  // reading the terminal.
  std::string FakeShell(const std::string& body) {
    // The count is written before the body runs, so the record is there even if the body exits or
    // kills the script.
    const std::string path = Make("fake-shell", "#!/bin/sh\necho \"$#\" > '" + Path("ran") + "'\n" + body + "\n");
    EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
    return path;
  }
};

TEST_F(ShellTest, RunsTheShellWithoutArgumentsAndWaitsForItsExitStatus) {
  const auto r = RunShell(FakeShell("exit 3"));
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(*r, 3);
  EXPECT_EQ(Read(Path("ran")), "0\n");
}

// The shell is executed as named, never through a command line: blanks,
// quotes and a command substitution in its name are part of the name.
TEST_F(ShellTest, TheShellsNameIsNeverInterpreted) {
  const std::string odd = Path("my shell; touch $(echo pwned) 'x'");
  // The path of ran was written into the script before the rename, so the record still appears
  // under the plain name.
  ASSERT_EQ(::rename(FakeShell("exit 5").c_str(), odd.c_str()), 0);
  const auto r = RunShell(odd);
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(*r, 5);
  EXPECT_EQ(Read(Path("ran")), "0\n") << "no arguments";
  // A command run from the name would create pwned in the working directory, which need not be the
  // test's own, so both are searched.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(Path("pwned")));
}

TEST_F(ShellTest, TheShellComesFromTheEnvironment) {
  const std::string shell = FakeShell("exit 7");
  const char* old = std::getenv("SHELL");
  // A copy is needed because setenv may invalidate the string that getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("SHELL", shell.c_str(), 1);
  const auto r = RunShell();
  // SHELL is restored before the first ASSERT, which returns on failure and would leave later
  // tests with a script that is gone.
  if (old)
    ::setenv("SHELL", saved.c_str(), 1);
  else
    ::unsetenv("SHELL");
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(*r, 7);
}

TEST_F(ShellTest, AShellEndedByASignalReportsIt) {
  const auto r = RunShell(FakeShell("kill -TERM $$"));
  ASSERT_TRUE(r.ok()) << r.error().text;
  // SIGTERM is signal 15; the status follows the shells' convention of 128 plus the signal number,
  // here 143.
  EXPECT_EQ(*r, 128 + 15);
}

TEST_F(ShellTest, AShellThatCannotStartIsARunTimeError) {
  const auto missing = RunShell(Path("no-such-shell"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().number, 53);
  EXPECT_EQ(missing.error().text, "File not found\r\n" + Path("no-such-shell")) << "it names the shell";

  // Make sets no execute bit, and without one even root may not execute a file.
  Make("not-executable", "#!/bin/sh\n");
  const auto denied = RunShell(Path("not-executable"));
  ASSERT_FALSE(denied.ok());
  EXPECT_EQ(denied.error().number, 70);
  EXPECT_NE(denied.error().text.find(Path("not-executable")), std::string::npos);
}

}  // namespace
}  // namespace vornix

// vornix-cli as a tool among others: nothing it reports is lost without a
// word (a standard output that cannot be written, a production log on a full
// disk or /dev/full), nothing from outside reaches the terminal as control
// characters, "-" for the standard streams, and file errors that name the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "cli/output.h"
#include "cli_process.h"
#include "device/device_lookup.h"
#include "platform/fault_file_systems.h"

namespace vornix::cli::testing {
namespace {

using vornix::testing::Device;
using vornix::testing::SmallFileSystem;

class Streams : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Buffer b = Erased(Device("16C84"));
    for (int a = 0; a < 16; ++a) b.program[a] = static_cast<std::int16_t>(0x3000 + a);
    b.config = 0x3FF9;
    Hex("fw.hex", b, Device("16C84"));
  }
  // The lines of a file, each of which must end with a line feed.
  std::vector<std::string> WholeLines(const fs::path& p) const {
    const std::string text = ReadFile(p);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "a torn last line: " << text.substr(text.rfind('\n') + 1);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST_F(Streams, AStandardOutputThatCannotBeWrittenIsAWriteErrorWithExitFour) {
  struct Case {
    std::vector<std::string> args;
    bool closed;  // else /dev/full
    std::string error;
  };
  const Case cases[] = {
      {{"--device=16C84", "info", "fw.hex"}, false, "No space left on device"},
      {{"--simulate", "--device=16C84", "--json", "program", "fw.hex"}, false, "No space left on device"},
      {{"--simulate", "--device=16C84", "production", "fw.hex", "--count=2", "--no-wait"},
       false,
       "No space left on device"},
      {{"--help"}, false, "No space left on device"},
      {{"--device=16C84", "info", "fw.hex"}, true, "Bad file descriptor"},
      {{"--simulate", "--device=16C84", "--json", "verify", "fw.hex"}, true, "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} > {}", fmt::join(c.args, " "), c.closed ? "closed" : "/dev/full"));
    stdoutPath = c.closed ? "" : "/dev/full";
    closeStdout = c.closed;
    const Ran r = Cli(c.args);
    EXPECT_EQ(r.code, 4) << r.err;
    // Said once, however many lines were lost.
    EXPECT_EQ(Count(r.err, "vornix-cli: write error: " + c.error + "\n"), 1u) << r.err;
  }
}

TEST_F(Streams, AProductionLogOnDevFullEndsTheRunAfterThePartInHand) {
  const Ran r =
      Cli({"--simulate", "--device=16C84", "production", "fw.hex", "--count=5", "--no-wait", "--log=/dev/full"});
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_EQ(Count(r.out, ": PASS"), 1u) << r.out;
  EXPECT_NE(r.err.find("vornix-cli: /dev/full: No space left on device"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("PRODUCTION: 1 of 5 parts passed, 0 failed; ended: /dev/full could not be written"),
            std::string::npos)
      << r.out;
}

TEST_F(Streams, AProductionLogOnAFullDiskHoldsOnlyWholeLines) {
  // One page left on a real tmpfs: room for some hundred lines of the 300.
  fs::create_directory(dir / "small");
  SmallFileSystem fsys((dir / "small").string(), 64 * 1024);
  if (!fsys.mounted()) GTEST_SKIP() << "no small file system: " << fsys.why();
  const long filled = fsys.Fill("filler");
  ASSERT_GT(filled, 8192);
  fs::resize_file(dir / "small" / "filler", static_cast<std::uintmax_t>(filled - 4096));
  const Ran r = Cli({"--simulate", "--device=16C84", "-q", "production", "fw.hex", "--count=300", "--no-wait",
                     "--log=small/parts.csv"});
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_NE(r.err.find("vornix-cli: small/parts.csv: No space left on device"), std::string::npos) << r.err;
  const std::vector<std::string> lines = WholeLines(dir / "small" / "parts.csv");
  ASSERT_GT(lines.size(), 10u);
  ASSERT_LT(lines.size(), 301u);
  EXPECT_EQ(lines.front(), "time,port,serial,checksum,outcome");
  const std::string pass =
      ",LPT1,," + Cli({"--device=16C84", "--json", "info", "fw.hex"}).json()["checksum"].text + ",PASS";
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(lines[i].ends_with(pass)) << lines[i];
  // The part whose line did not fit was the last: the summary counts it.
  EXPECT_NE(r.out.find(fmt::format("PRODUCTION: {} of 300 parts passed", lines.size())), std::string::npos) << r.out;
}

TEST_F(Streams, ControlCharactersFromOutsideAreShownNotSent) {
  const std::string escName = "a\x1b[2J.hex";
  fs::copy_file(dir / "fw.hex", dir / escName);
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // on either stream
  };
  const Case cases[] = {
      // clang-format off
      {{"--device=16C84", "info", escName}, "File: a^[[2J.hex"},  // as on disk
      {{"--device=16C84", "info", "x\x1b[31m.hex"}, "vornix-cli: x^[[31m.hex: No such file or directory"},
      {{"--device=16C84\x1b[2J", "info", "fw.hex"}, "--device=16C84^[[2J: no such device"},
      {{"--\x1b]0;T\a"}, "unknown option --^[]0;T^G"},
      {{"--device=16C84", "info", "fw.hex", "\x9b" "31m"}, "'\\x9B31m' is one too many"},
      // clang-format on
  };
  for (const Case& c : cases) {
    const Ran r = Cli(c.args);
    const std::string both = r.out + r.err;
    EXPECT_NE(both.find(c.shown), std::string::npos) << c.shown << "\n" << both;
    EXPECT_TRUE(std::none_of(both.begin(), both.end(), [](char ch) {
      const auto u = static_cast<unsigned char>(ch);
      return (u < 0x20 && ch != '\n') || u == 0x7F || u == 0x9B;
    })) << both;
  }
}

TEST_F(Streams, DashIsStandardInputForTheFileAndStandardOutputForRead) {
  const std::string hex = ReadFile(dir / "fw.hex");
  const Ran fromFile = Cli({"--device=16C84", "--json", "info", "fw.hex"});
  const Ran fromInput = Cli({"--device=16C84", "--json", "info", "-"}, hex);
  ASSERT_EQ(fromInput.code, 0) << fromInput.out << fromInput.err;
  EXPECT_EQ(fromInput.json()["checksum"].text, fromFile.json()["checksum"].text);

  const std::string sim = "--simulate=state=part.state,erased";
  ASSERT_EQ(Cli({sim, "--device=16C84", "-q", "program", "-"}, hex).code, 0);
  const Ran rd = Cli({"--simulate=state=part.state", "--device=16C84", "read", "-"});
  ASSERT_EQ(rd.code, 0) << rd.err;
  // Standard output is the HEX file alone; the report went to standard error.
  EXPECT_EQ(rd.out, hex);
  EXPECT_NE(rd.err.find("READ: PIC16C84 read onto standard output"), std::string::npos) << rd.err;
  EXPECT_FALSE(fs::exists(dir / "-"));
  // Where standard output or input is needed for something else, "-" is refused.
  EXPECT_EQ(Cli({"--simulate", "--device=16C84", "--json", "read", "-"}).code, 2);
  EXPECT_EQ(Cli({"--simulate", "--device=16C84", "production", "-", "--count=1"}, hex).code, 2);
}

TEST_F(Streams, AnyFileNameAndReadIntoAMissingDirectoryFailsBeforeThePartIsRead) {
  const std::string sim = "--simulate=state=part.state,erased,log=wire.log";
  ASSERT_EQ(Cli({sim, "--device=16C84", "-q", "program", "fw.hex"}).code, 0);
  ASSERT_TRUE(fs::exists(dir / "wire.log"));
  fs::remove(dir / "wire.log");
  const Ran missing = Cli({"--simulate=state=part.state,log=wire.log", "--device=16C84", "read", "nodir/part.hex"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "vornix-cli: nodir/part.hex: No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir / "wire.log")) << "the programmer was reached";
  // read writes Intel HEX under any name, and every command reads it back.
  ASSERT_EQ(Cli({"--simulate=state=part.state", "--device=16C84", "-q", "read", "part.dump"}).code, 0);
  EXPECT_EQ(ReadFile(dir / "part.dump"), ReadFile(dir / "fw.hex"));
  EXPECT_EQ(Cli({"--simulate=state=part.state", "--device=16C84", "-q", "verify", "part.dump"}).code, 0);
}

TEST(ProgressBars, OnlyOnATerminalThatMovesTheCursor) {
  EXPECT_TRUE(ProgressBarsFit(true, "xterm-256color"));
  EXPECT_FALSE(ProgressBarsFit(true, "dumb"));
  EXPECT_FALSE(ProgressBarsFit(true, ""));
  EXPECT_FALSE(ProgressBarsFit(true, nullptr));
  EXPECT_FALSE(ProgressBarsFit(false, "xterm"));
}

}  // namespace
}  // namespace vornix::cli::testing

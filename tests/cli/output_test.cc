// What the console writes on its two streams: stage lines or bars that stay
// below the report lines, nothing but JSON on standard output with --json,
// and the lines of standard input that production waits on.
#include "cli/output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "cli/line_source.h"

namespace vornix::cli {
namespace {

using namespace std::chrono_literals;

// A stream in memory, read back as text.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    std::string out;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  std::FILE* file_;
};

// A clock the test moves.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  Console::Clock clock() {
    return [this] { return now; };
  }
};

TEST(Console, WithoutATerminalEachStageLeavesOneLineWhenItEnds) {
  Capture out, err;
  FakeClock t;
  Console c(out.file(), err.file(), ProgressMode::Lines, true, 80, t.clock());
  c.Progress(0, "PROGRAM", 0, 1024);
  t.now += 300ms;
  c.Progress(0, "PROGRAM", 512, 1024);
  EXPECT_EQ(err.text(), "");
  t.now += 500ms;
  c.Progress(0, "PROGRAM", 1024, 1024);
  c.Progress(0, "VERIFY", 0, 1024);
  c.Progress(0, "VERIFY", 1024, 1024);
  c.Out("PROGRAM DEVICE: PIC16C84 programmed successfully.");
  EXPECT_EQ(err.text(), "program: 1024 words in 0:00.8\nverify: 1024 words in 0:00.0\n");
  EXPECT_EQ(out.text(), "PROGRAM DEVICE: PIC16C84 programmed successfully.\n");
}

TEST(Console, BarsStayBelowTheReportAndFinishedStagesBecomeLines) {
  Capture out, err;
  FakeClock t;
  // Both streams to one "terminal", as they are when nothing is redirected.
  Console c(out.file(), out.file(), ProgressMode::Bar, true, 41, t.clock());
  c.Progress(0, "READ", 0, 100);
  const std::string first = out.text();
  EXPECT_EQ(first, "\x1b[2Kread        [-------------]   0%  0:00.0\n");
  // A moment later, too soon to redraw; then a redraw in place.
  t.now += 10ms;
  c.Progress(0, "READ", 10, 100);
  EXPECT_EQ(out.text(), first);
  t.now += 100ms;
  c.Progress(0, "READ", 50, 100);
  EXPECT_EQ(out.text(), first + "\x1b[1F\x1b[2Kread        [######-------]  50%  0:00.1\n");
  // A report line goes above the bar: the bar is taken off and drawn again.
  c.Out("NOTE");
  EXPECT_NE(out.text().find("\x1b[1F\x1b[JNOTE\n\x1b[2Kread"), std::string::npos);
  // The end of the stage: the full bar stays as a line, no bar below it.
  c.Progress(0, "READ", 100, 100);
  const std::string all = out.text();
  const std::string finished = "\x1b[1F\x1b[Jread        [#############] 100%  0:00.1\n";
  ASSERT_GE(all.size(), finished.size());
  EXPECT_EQ(all.substr(all.size() - finished.size()), finished);
  c.EndProgress();
  EXPECT_EQ(out.text(), all);
}

TEST(Console, SeveralProgrammersKeepOneLabelledBarEach) {
  Capture out;
  Console c(out.file(), out.file(), ProgressMode::Bar, true, 60);
  c.SetSlots({"LPT1", "LPT2"}, false);
  c.Progress(0, "PROGRAM", 0, 10);
  c.Progress(1, "VERIFY", 0, 10);
  const std::string text = out.text();
  // The second paint goes up over the first bar and draws both.
  const std::size_t up = text.find("\x1b[1F");
  ASSERT_NE(up, std::string::npos) << text;
  const std::string last = text.substr(up);
  EXPECT_NE(last.find("LPT1 program"), std::string::npos);
  EXPECT_NE(last.find("LPT2 verify"), std::string::npos);
  c.EndProgress();
  EXPECT_EQ(out.text().substr(out.text().size() - 7), "\x1b[2F\x1b[J");
}

TEST(Console, JsonLeavesStandardOutputToTheObjectAndQuietDrawsNothing) {
  Capture out, err;
  Console json(out.file(), err.file(), ProgressMode::None, false);
  json.Out("VERIFY: PIC16C84 verified successfully.");
  json.Progress(0, "VERIFY", 1024, 1024);
  json.Err("vornix-cli: a note");
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(err.text(), "vornix-cli: a note\n");
}

TEST(LineSource, CountsTheLinesOfAPipeUntilItEnds) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  FdLineSource lines(fds[0]);
  EXPECT_FALSE(lines.interactive());
  lines.Start();
  // A bound no run reaches, loaded or under valgrind: the waits return as
  // soon as a line or the end is there, and a wait that did not would show as
  // the test's time-out, not as a guess about how long a thread takes.
  constexpr auto kLongerThanAnyRun = std::chrono::hours(1);
  ASSERT_EQ(::write(fds[1], "one\ntw", 6), 6);
  EXPECT_TRUE(lines.WaitBeyond(0, kLongerThanAnyRun));
  EXPECT_EQ(lines.lines(), 1u);
  ASSERT_EQ(::write(fds[1], "o\n", 2), 2);
  EXPECT_TRUE(lines.WaitBeyond(1, kLongerThanAnyRun));
  ::close(fds[1]);
  EXPECT_FALSE(lines.WaitBeyond(2, kLongerThanAnyRun));  // returns at the end, not after the time-out
  EXPECT_TRUE(lines.ended());
  EXPECT_EQ(lines.lines(), 2u);
  ::close(fds[0]);
}

}  // namespace
}  // namespace vornix::cli

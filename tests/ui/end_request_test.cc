// Asked to end from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT: end_request.h),
// the program runs its exit steps wherever it is: idle in the main window,
// in the middle of programming a part, or before start-up has read the
// recent files. The request is made as the signal handler makes it; the
// real signals on the real binary are the end-to-end tests'.
#include "base/end_request.h"

#include <csignal>
#include <fstream>
#include <sstream>

#include "core/recent_files.h"
#include "link/link_clock.h"
#include "program_fixture.h"

namespace vornix::ui::testing {
namespace {

// The system clock, which asks the program to end at its n-th reading: a
// signal arriving while a long exchange waits on the programmer.
class EndingClock final : public LinkClock {
 public:
  explicit EndingClock(std::uint64_t at) : at_(at) {}
  LinkTimePoint Now() override {
    if (++reads_ == at_) RequestEnd(SIGTERM);
    return SystemLinkClock::Instance().Now();
  }
  void Settle() override { SystemLinkClock::Instance().Settle(); }
  void Pause(std::chrono::microseconds d) override { SystemLinkClock::Instance().Pause(d); }
  std::uint64_t reads() const { return reads_; }

 private:
  std::uint64_t at_;
  std::uint64_t reads_ = 0;
};

class EndRequestTest : public ProgramTest {
 protected:
  void SetUp() override {
    ClearEndRequest();
    ProgramTest::SetUp();
    closeMainWindow = false;
  }
  void TearDown() override {
    ClearEndRequest();
    ProgramTest::TearDown();
  }
  sim::SimulatedProgrammer& programmer() { return source->machine()->programmer(); }
  std::string RecentFilesText() const {
    std::ifstream in(RecentFilesPath(root), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

class EndWhileIdle : public EndRequestTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndWhileIdle, TheExitStepsRunWithoutAQuestion) {
  const int sig = GetParam();
  onMainWindow = [&] {
    programmer().ClearWireLog();
    hb.PressKey('B', kCtrl);  // Clear Buffer: a change that Alt+X would ask about
    Then([&] { RequestEnd(sig); });
  };
  EXPECT_EQ(Run("", "BYPASS"), 128 + sig);
  EXPECT_TRUE(program.state.bufferDirty()) << "the change was made";
  EXPECT_TRUE(program.endNotes.empty()) << program.endNotes.front();
  EXPECT_TRUE(std::filesystem::exists(RecentFilesPath(root))) << "the recent files were not saved";
  EXPECT_EQ(sim::TransfersOf(programmer().wireLog()),
            (sim::WireLog{sim::WireEntry::Sent(0xAA, 0), sim::WireEntry::Sent(0x5A, 0)}))
      << "powered down through the exit transfer, and nothing else";
  EXPECT_EQ(hb.Beeps(), 0);
  EXPECT_FALSE(Shows("Do you want to exit anyway?")) << Dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndWhileIdle, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

// A long programming run never returns to the event loop: the link's wait
// sees the request and the run unwinds as a stalled exchange does, with no
// message and no beep; the programmer, left half-way through the write, is
// pulsed back into step before the power-down, so that it does not take the
// power-down for data.
TEST_F(EndRequestTest, InTheMiddleOfProgrammingTheRunStopsAndThePartIsPoweredDown) {
  EndingClock clock(3000);
  program.state.session.link.SetClock(clock);
  bool sawFailureMessage = false;
  onMainWindow = [&] {
    Buffer& buffer = program.state.session.buffer;
    for (int a = 0; a <= buffer.programTop; ++a)
      buffer.program[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(a & 0x3FFF);
    program.mf.DrawProgramPage();
    programmer().ClearWireLog();
    hb.PressKey(key::F5);
    Then([&] { sawFailureMessage = true; });  // nothing may wait for input
  };
  EXPECT_EQ(Run("part=16C84,erased,slow=100", "P84 BYPASS"), 128 + SIGTERM);
  EXPECT_FALSE(sawFailureMessage) << Dump();
  EXPECT_GE(clock.reads(), 3000u) << "the request came after programming ended";
  EXPECT_EQ(hb.Beeps(), 0);
  EXPECT_TRUE(program.endNotes.empty()) << program.endNotes.front();
  EXPECT_TRUE(std::filesystem::exists(RecentFilesPath(root)));

  // Cut short: the first words went out, the last never did.
  const Buffer& buffer = program.state.session.buffer;
  const sim::PartModel& part = programmer().part();
  EXPECT_EQ(part.ReadProgram(5), 5) << "programming had not begun";
  EXPECT_NE(part.ReadProgram(buffer.programTop), buffer.program[static_cast<std::size_t>(buffer.programTop)]);
  EXPECT_EQ(buffer.program[5], 5) << "the buffer is as it was";
  // The end of the wire: the reset, then the power-down and its status byte.
  const sim::WireLog log = programmer().wireLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], sim::WireEntry::Reset());
  EXPECT_EQ(log[log.size() - 2].kind, sim::WireEntry::Kind::Sent);
  EXPECT_EQ(log[log.size() - 2].lo, 0xAA);
  EXPECT_EQ(log[log.size() - 1].lo, 0x5A);
  EXPECT_TRUE(programmer().violations().empty()) << programmer().violations().front();
}

// Before start-up has read the recent files there is nothing to save: the
// file keeps its list.
TEST_F(EndRequestTest, BeforeTheRecentFilesAreReadTheirFileIsLeftAlone) {
  const std::string kept = "C:\\\\WORK\\\\BLINK.HEX\\r\\n";
  {
    std::ofstream out(RecentFilesPath(root), std::ios::binary);
    out << kept;
  }
  NoPortMayOpen opener;
  Then([&] {
    EXPECT_EQ(Active(), "NP");
    RequestEnd(SIGHUP);
  });
  EXPECT_EQ(Run("", PortTable{}, opener), 128 + SIGHUP);
  EXPECT_EQ(RecentFilesText(), kept);
  EXPECT_FALSE(mainWindowShown);
  EXPECT_TRUE(program.endNotes.empty()) << "no programmer to power down, nothing to report";
}

}  // namespace
}  // namespace vornix::ui::testing

// The programmer's side of the exit and of the DOS shell, on the simulated
// programmer's wire log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/dos_shell.h"
#include "core/exit_program.h"
#include "core/port_source.h"
#include "core/program_options.h"
#include "link/handshake.h"

namespace vornix {
namespace {

using sim::WireEntry;
using ShellRun = Result<int, RunTimeError>;

// Each test calls Link first, then runs the exit or the shell and compares what the simulated
// programmer logged. Until Link has succeeded, source is null, so programmer() and Log() must not
// be used.
class LinkedSession : public ::testing::Test {
 protected:
  // The link as start-up leaves it on the simulated programmer.
  void Link(const std::string& simulate) {
    session.link.SetClock(clock);  // a stalled wait ends without real waiting
    // The argument becomes the value of the option: Link("pull-after=3") parses
    // "--simulate=pull-after=3", and Link("") parses "--simulate=".
    auto built = PortSource::Build(ParseProgramOptions({"--simulate=" + simulate}).value());
    ASSERT_TRUE(built.ok()) << built.error();
    source = std::move(built).value();
    ASSERT_EQ(SelectPort(session.link, source->table(), 0, source->opener()), PortSelection::Linked);
    DetectPortType(session.link, false, session.link.statusEnabled);
    // Start-up's own traffic is dropped here, so the logs the tests expect begin with the first
    // byte of the power-down.
    programmer().ClearWireLog();
  }
  sim::SimulatedProgrammer& programmer() { return source->machine()->programmer(); }
  std::vector<WireEntry> Log() { return programmer().wireLog(); }

  // Members are destroyed in reverse order, so the session goes before the source and the clock
  // that its link was given.
  SteppingClock clock;
  std::unique_ptr<PortSource> source;
  Session session;
};

TEST_F(LinkedSession, ExitPowersTheProgrammerDown) {
  Link("");
  // Cleared after Link, because Link passes this flag to DetectPortType; start-up still ran with
  // the session's initial value.
  session.link.statusEnabled = false;
  EXPECT_TRUE(PowerDownAtExit(session));
  EXPECT_EQ(sim::TransfersOf(Log()), (sim::WireLog{WireEntry::Sent(0xAA, 0), WireEntry::Sent(0xA5, 0)}));
}

TEST_F(LinkedSession, ExitInDemoModeTouchesNoRegister) {
  Link("");
  session.DemoMode = true;
  // A snapshot is compared instead of zero, so register accesses made during Link cannot disturb
  // the result.
  const sim::AccessCounts before = programmer().accessCounts();
  EXPECT_TRUE(PowerDownAtExit(session));
  const sim::AccessCounts after = programmer().accessCounts();
  EXPECT_EQ(after.statusReads, before.statusReads);
  EXPECT_EQ(after.controlWrites, before.controlWrites);
  EXPECT_EQ(after.dataWrites, before.dataWrites);
}

TEST_F(LinkedSession, ExitWithThePulledCableGivesUpAfterTheFirstPair) {
  // Start-up's three transfers (probe, announcement and its status byte) go
  // through; then the cable is out.
  Link("pull-after=3");
  EXPECT_FALSE(PowerDownAtExit(session));
  // The three transfers were used up in Link, so not even the first power-down byte completes.
  EXPECT_TRUE(sim::TransfersOf(Log()).empty());
  EXPECT_EQ(PowerDownFailureText("\r\n"),
            "   UNABLE TO FORCE THE VORNIX INTO POWER-DOWN MODE.\r\n\r\n"
            "Usually caused by disconnecting the parallel port cable or\r\n"
            "power from the Vornix before exiting the software.");
}

TEST_F(LinkedSession, TheShellOnABidirectionalPortPowersDownThenReannounces) {
  Link("");
  // Taken inside the callback, this splits the log at the moment the shell runs: 2 of the 5
  // entries before it, the reset and 2 more after it.
  std::size_t sentBeforeShell = 0;
  const DosShellOutcome out = RunDosShell(session, [&] {
    sentBeforeShell = Log().size();
    return ShellRun(0);
  });
  EXPECT_FALSE(out.error);
  EXPECT_FALSE(out.communicationFailure);
  EXPECT_EQ(Log(), (sim::WireLog{WireEntry::Sent(0xAA, 0), WireEntry::Sent(0x5A, 0), WireEntry::Reset(),
                                 WireEntry::Sent(0x9A, 0), WireEntry::Sent(0x5A, 0)}));
  EXPECT_EQ(sentBeforeShell, 2u) << "the power-down comes before the shell, the rest after";
}

TEST_F(LinkedSession, TheShellOnAStandardPortOnlyPulsesAfterwards) {
  Link("port=standard");
  (void)RunDosShell(session, [] { return ShellRun(0); });
  // The same first three entries as on the bidirectional port, without the closing 0x9A, 0x5A
  // pair.
  EXPECT_EQ(Log(), (sim::WireLog{WireEntry::Sent(0xAA, 0), WireEntry::Sent(0x5A, 0), WireEntry::Reset()}));
}

TEST_F(LinkedSession, TheShellInDemoModeSendsNothingAndStillRuns) {
  Link("");
  session.DemoMode = true;
  const sim::AccessCounts before = programmer().accessCounts();
  // Without this flag, a RunDosShell that returned early would pass the count checks too.
  bool ran = false;
  RunDosShell(session, [&] {
    ran = true;
    return ShellRun(0);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(programmer().accessCounts().controlWrites, before.controlWrites);
  EXPECT_EQ(programmer().accessCounts().statusReads, before.statusReads);
}

TEST_F(LinkedSession, AShellThatCannotStartStillBringsTheProgrammerBack) {
  Link("");
  const DosShellOutcome out =
      RunDosShell(session, [] { return ShellRun(Fail(RunTimeErrorFor(runtime_error::kFileNotFound))); });
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->number, 53);
  // Two entries for the power-down, one reset and two for the announcement, as many as after a
  // shell that ran: the error must not cut the sequence short.
  EXPECT_EQ(Log().size(), 5u) << "powered down, pulsed and announced again";
}

TEST_F(LinkedSession, AProgrammerThatStallsTheShellsPowerDownIsReportedOnce) {
  Link("pull-after=3");
  bool ran = false;
  const DosShellOutcome out = RunDosShell(session, [&] {
    ran = true;
    return ShellRun(0);
  });
  EXPECT_TRUE(ran) << "the person still gets the shell";
  ASSERT_TRUE(out.communicationFailure);
  // The one text kept has to name the power-down, the step that stalled first.
  EXPECT_EQ(*out.communicationFailure, "powering it down for the DOS shell");
}

TEST(RunTimeErrorTitle, ErrorAndTheNumber) {
  EXPECT_EQ(RunTimeErrorTitle(RunTimeErrorFor(70)), "ERROR 70");
  EXPECT_EQ(RunTimeErrorTitle(RunTimeErrorFor(53)), "ERROR 53");
}

}  // namespace
}  // namespace vornix

// Leaving the program and the DOS shell, as the person meets them: the
// question about unsaved changes, the recent files, the power-down and its
// failure message, the error trap; the shell with the link powered down and
// brought back. The shell itself is a stand-in that does not read the
// terminal.
#include <csignal>

#include "base/end_request.h"
#include "program_fixture.h"
#include "ui/exit_question.h"

namespace vornix::ui::testing {
namespace {

class ExitTest : public ProgramTest {
 protected:
  ExitTest() {
    closeMainWindow = false;
    program.programCommands.saveRecentFiles = [this]() -> std::optional<RunTimeError> {
      ++recentFilesSaved;
      return saveError;
    };
    // What is noted here cannot be read afterwards: by the time a test step looks, the window is
    // back and the programmer has been announced again.
    program.programCommands.runShell = [this] {
      ++shellsRun;
      suspendedDuringShell = hb.Suspends();
      mainWindowShownDuringShell = program.mf.form.Shown();
      // A run without a simulated port, as in TheShellInDemoModeSendsNothing, has no source to
      // ask; the count then stays 0.
      if (source) sentBeforeShell = source->machine()->programmer().wireLog().size();
      return shellError ? Result<int, RunTimeError>(Fail(*shellError)) : Result<int, RunTimeError>(0);
    };
  }
  // Dereferences source, so it is for runs with a simulated port.
  sim::SimulatedProgrammer& programmer() { return source->machine()->programmer(); }
  // Resets are left out of the transfers: a power-down and a new announcement make five log
  // entries with the reset between them, but four transfers.
  sim::WireLog Sent() { return sim::TransfersOf(programmer().wireLog()); }
  // The message box on top: its title and lines.
  void ExpectMessage(const std::string& title, const std::vector<std::string>& lines) {
    EXPECT_EQ(Active(), "MsgBox") << Dump();
    EXPECT_TRUE(Shows(title)) << title << "\n" << Dump();
    for (const std::string& l : lines) EXPECT_TRUE(Shows(l)) << l << "\n" << Dump();
  }

  int recentFilesSaved = 0;
  std::optional<RunTimeError> saveError;
  int shellsRun = 0;
  int suspendedDuringShell = -1;
  bool mainWindowShownDuringShell = true;
  std::size_t sentBeforeShell = 0;
  std::optional<RunTimeError> shellError;
};

TEST_F(ExitTest, ExitInDemoModeTouchesNoRegisterAndStillWritesTheRecentFiles) {
  // Queued before Run because the LE dialog comes up during start-up, ahead of the main window.
  Then([&] { hb.PressKey('D', kAlt); });  // DEMO on LE
  sim::AccessCounts atWindow;
  onMainWindow = [&] {
    // Start-up has already touched the registers while looking for the programmer, so the exit is
    // judged by the difference from this snapshot and not by zero counts.
    atWindow = programmer().accessCounts();
    hb.PressKey('X', kAlt);
  };
  EXPECT_EQ(Run("no-power", "P84"), 0);
  const sim::AccessCounts after = programmer().accessCounts();
  EXPECT_EQ(after.statusReads, atWindow.statusReads);
  EXPECT_EQ(after.controlWrites, atWindow.controlWrites);
  EXPECT_EQ(after.dataWrites, atWindow.dataWrites);
  EXPECT_EQ(recentFilesSaved, 1);
  EXPECT_FALSE(program.mf.form.Loaded());
  EXPECT_FALSE(program.de.form.Loaded());
  EXPECT_TRUE(ScreenBlank()) << Dump();
}

TEST_F(ExitTest, ANormalExitPowersTheProgrammerDown) {
  onMainWindow = [&] {
    programmer().ClearWireLog();
    hb.PressKey('X', kAlt);
  };
  EXPECT_EQ(Run("", "BYPASS STATUS:OFF"), 0);
  // The command byte 0xAA goes first, then the status byte. STATUS:OFF makes that second byte
  // 0xA5; the shell test, run without the option, sees 0x5A.
  EXPECT_EQ(Sent(), (sim::WireLog{sim::WireEntry::Sent(0xAA, 0), sim::WireEntry::Sent(0xA5, 0)}));
  EXPECT_EQ(hb.Beeps(), 0);
  EXPECT_TRUE(ScreenBlank()) << Dump();
}

TEST_F(ExitTest, ThePulledCableShowsThePowerDownMessageOnce) {
  // Start-up's probe and announcement go through, then the cable is out.
  onMainWindow = [&] {
    hb.PressKey('X', kAlt);
    Then([&] {
      ExpectMessage("NON-CRITICAL COMMUNICATION FAILURE", {"   UNABLE TO FORCE THE VORNIX INTO POWER-DOWN MODE.",
                                                           "Usually caused by disconnecting the parallel port cable or",
                                                           "power from the Vornix before exiting the software."});
      EXPECT_EQ(hb.Beeps(), 1);
      // The order matters to the person: the main form is hidden first, so the failure message
      // stands alone on the screen.
      EXPECT_FALSE(program.mf.form.Shown()) << "the window is gone before the power-down";
      hb.PressKey(key::Enter);
    });
  };
  // A second message would find no input queued and fail the run.
  EXPECT_EQ(Run("pull-after=3", "BYPASS"), 0);
  EXPECT_EQ(recentFilesSaved, 1);
  EXPECT_TRUE(ScreenBlank()) << Dump();
}

TEST_F(ExitTest, ARecentFilesFileThatCannotBeWrittenIsReportedAndTheExitGoesOn) {
  saveError = RunTimeErrorFor(runtime_error::kPermissionDenied);
  onMainWindow = [&] {
    programmer().ClearWireLog();
    hb.PressKey('X', kAlt);
    Then([&] {
      ExpectMessage("ERROR 70", {"Permission denied"});
      EXPECT_EQ(hb.Beeps(), 1);
      hb.PressKey(key::Enter);
    });
  };
  EXPECT_EQ(Run("", "BYPASS"), 0);
  // Two transfers are the complete power-down, 0xAA and its status byte, so the failed save did
  // not cut the exit short.
  EXPECT_EQ(Sent().size(), 2u) << "still powered down";
  EXPECT_FALSE(program.mf.form.Loaded());
}

// An end request (a signal, the terminal gone) while the exit shows one of
// its messages: the program ends with the request's status, every step runs
// once, and what went wrong is told once the terminal is given back.
TEST_F(ExitTest, ARequestWhileTheExitShowsAMessageRunsEachStepOnce) {
  struct Case {
    const char* name;
    const char* simulate;
    bool saveFails;
    const char* title;  // of the message the request comes during
    // Counts logged transfers, where one transfer is a pair of bytes such as (0xAA, 0). A
    // completed power-down gives 2; with the cable out from the third transfer on, the log cleared
    // before Alt+X stays at 0.
    std::size_t powerDownPairs;
    const char* note;
  };
  const Case cases[] = {
      {"the recent files could not be saved", "", true, "ERROR 70", 2,
       "the recent files could not be saved: ERROR 70 Permission denied"},
      {"the programmer did not take the power-down", "pull-after=3", false, "NON-CRITICAL COMMUNICATION FAILURE", 0,
       "the programmer did not take the power-down command (is its cable or its power disconnected?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The end request outlives a single run, so one left over from the previous case would end
    // this run before its message came up. The same call after the loop protects the tests that
    // follow.
    ClearEndRequest();
    recentFilesSaved = 0;
    saveError = c.saveFails ? std::optional(RunTimeErrorFor(runtime_error::kPermissionDenied)) : std::nullopt;
    forms::HeadlessBackend backend;
    VornixApp run(backend);
    run.programCommands.saveRecentFiles = program.programCommands.saveRecentFiles;
    std::unique_ptr<PortSource> ports =
        std::move(PortSource::Build(ParseProgramOptions({std::string("--simulate=") + c.simulate}).value())).value();
    sim::SimulatedProgrammer& sim = ports->machine()->programmer();
    sim::AccessCounts atMessage;
    run.mf.form.onActivate = [&] {
      run.mf.form.onActivate = nullptr;
      // The outer step waits until the window is idle before pressing Alt+X. The inner one is
      // queued after the key, so it runs when the exit's message is waiting for input, and that is
      // when the request has to arrive.
      backend.WhenIdle([&] {
        sim.ClearWireLog();
        backend.PressKey('X', kAlt);
        backend.WhenIdle([&] {
          EXPECT_TRUE(forms::FindText(backend.Grid(), c.title).first >= 0) << forms::ScreenDump(backend.Grid());
          atMessage = sim.accessCounts();
          RequestEnd(SIGHUP);
        });
      });
    };
    StartUpInput input;
    input.commandLine = "BYPASS";
    input.currentDirectory = root;
    input.ports = ports->table();
    input.opener = &ports->opener();
    // The request decides the status even though a normal exit was already under way: with SIGHUP
    // being 1, this is 129 and not 0.
    EXPECT_EQ(run.StartUp(input), 128 + SIGHUP);
    EXPECT_EQ(recentFilesSaved, 1);
    EXPECT_EQ(sim::TransfersOf(sim.wireLog()).size(), c.powerDownPairs) << "powered down once";
    // Checked for the failed power-down alone. When the save fails, its message comes before the
    // power-down, so the register counts rightly rise after atMessage was taken.
    if (!c.saveFails) {
      EXPECT_EQ(sim.accessCounts().controlWrites, atMessage.controlWrites) << "the power-down was tried again";
      EXPECT_EQ(sim.accessCounts().statusReads, atMessage.statusReads) << "the power-down was tried again";
    }
    EXPECT_EQ(run.endNotes, std::vector<std::string>{c.note});
  }
  ClearEndRequest();
}

TEST_F(ExitTest, UnsavedChangesAreAskedAboutAndCancelIsTheDefault) {
  onMainWindow = [&] {
    // Clearing the buffer marks it dirty. Cancelling the question leaves that mark, so the later
    // attempts in this test are asked about again without another change.
    hb.PressKey('B', kCtrl);  // Clear Buffer
    hb.PressKey('X', kAlt);
    Then([&] {
      EXPECT_EQ(Active(), "ExitQuestion");
      EXPECT_TRUE(Shows("WARNING: Buffer not saved")) << Dump();
      EXPECT_TRUE(Shows("The buffer holds changes that were never saved or programmed."));
      EXPECT_TRUE(Shows("Do you want to exit anyway?"));
      EXPECT_EQ(program.app.ActiveForm()->ActiveControl()->Name(), "cmdCancel");
      EXPECT_EQ(hb.Beeps(), 1);
      hb.PressKey(key::Enter);  // a stray Enter keeps the work
    });
    Then([&] {
      EXPECT_EQ(Active(), "MF");
      EXPECT_EQ(recentFilesSaved, 0) << "nothing of the exit has run";
      hb.PressKey('X', kAlt);
    });
    Then([&] {
      EXPECT_EQ(Active(), "ExitQuestion");
      hb.PressKey(key::Escape);
    });
    Then([&] {
      EXPECT_EQ(Active(), "MF");
      // The EXIT button, then Enter, Enter: still here.
      program.mf.cmdExit->SetFocus();
      hb.PressKey(key::Enter);
      hb.PressKey(key::Enter);
    });
    Then([&] {
      EXPECT_EQ(Active(), "MF");
      hb.PressKey('F', kAlt);
      hb.PressKey('X');  // File, Exit
    });
    Then([&] {
      EXPECT_EQ(Active(), "ExitQuestion");
      // Cancel has the focus when the question opens, so one Tab is needed to reach OK before
      // Enter can confirm the exit.
      hb.PressKey(key::Tab);
      hb.PressKey(key::Enter);  // OK
    });
  };
  EXPECT_EQ(Run("", "BYPASS"), 0);
  EXPECT_EQ(recentFilesSaved, 1);
  EXPECT_FALSE(program.mf.form.Loaded());
}

TEST_F(ExitTest, NewLeavesNothingToAskAbout) {
  onMainWindow = [&] {
    program.mf.chkWDT->Toggle();
    EXPECT_TRUE(program.state.bufferDirty()) << "a configuration click is a change";
    hb.PressKey('N', kCtrl);
    // No step is queued for a question. If Ctrl+N had left the buffer dirty, the exit would wait
    // for an answer that is not there.
    hb.PressKey('X', kAlt);
  };
  EXPECT_EQ(Run("", "BYPASS"), 0);
  EXPECT_EQ(recentFilesSaved, 1);
}

TEST_F(ExitTest, TheShellOnABidirectionalPortPowersDownAndReannounces) {
  onMainWindow = [&] {
    programmer().ClearWireLog();
    hb.PressKey('D', kCtrl);
    Then([&] {
      EXPECT_EQ(Active(), "MF") << "the window is back";
      EXPECT_EQ(shellsRun, 1);
      EXPECT_EQ(suspendedDuringShell, 1) << "the terminal was handed over";
      EXPECT_FALSE(mainWindowShownDuringShell);
      const forms::ColourRoles& roles = program.app.Colours();
      EXPECT_EQ(roles.desktopText, 7);
      EXPECT_EQ(roles.desktopBackground, 0);
      EXPECT_EQ(roles.desktopFill, U' ');
      // The whole log is compared, resets included, because the order is the point: power-down, a
      // reset, then the announcement 0x9A with its status byte.
      EXPECT_EQ(programmer().wireLog(),
                (sim::WireLog{sim::WireEntry::Sent(0xAA, 0), sim::WireEntry::Sent(0x5A, 0), sim::WireEntry::Reset(),
                              sim::WireEntry::Sent(0x9A, 0), sim::WireEntry::Sent(0x5A, 0)}));
      // With the log cleared just before Ctrl+D, 2 means that the full power-down had gone out
      // before the shell began and that the reset had not.
      EXPECT_EQ(sentBeforeShell, 2u);
      EXPECT_EQ(recentFilesSaved, 0) << "the shell is no exit";
      program.mf.form.Unload();
    });
  };
  EXPECT_EQ(Run("", "BYPASS"), 0);
}

TEST_F(ExitTest, AShellThatCannotStartIsReportedAndTheWindowComesBack) {
  shellError = RunTimeErrorFor(runtime_error::kFileNotFound);
  onMainWindow = [&] {
    hb.PressKey('D', kCtrl);
    Then([&] {
      ExpectMessage("ERROR 53", {"File not found"});
      hb.PressKey(key::Enter);
    });
    Then([&] {
      EXPECT_EQ(Active(), "MF");
      // The log is not cleared here, so start-up's transfers count as well. The other four show
      // that a shell which fails to start does not skip the new announcement.
      EXPECT_EQ(sim::TransfersOf(programmer().wireLog()).size(), 3u + 4u)
          << "start-up's three, then powered down and announced again";
      program.mf.form.Unload();
    });
  };
  EXPECT_EQ(Run("", "BYPASS"), 0);
}

TEST_F(ExitTest, AProgrammerGoneBeforeTheShellIsReportedOnceAfterIt) {
  SteppingClock clock;  // the stalled waits end without real waiting
  program.state.session.link.SetClock(clock);
  onMainWindow = [&] {
    hb.PressKey('D', kCtrl);
    Then([&] {
      EXPECT_EQ(shellsRun, 1) << "the shell ran all the same";
      // The power-down fails before the shell runs, but its message is held until the shell has
      // returned. The next step finds the main window active, so the failed announcement adds no
      // second message.
      ExpectMessage("COMMUNICATION FAILURE",
                    {"The programmer stopped answering while powering it down for the DOS shell."});
      hb.PressKey(key::Enter);
    });
    Then([&] {
      EXPECT_EQ(Active(), "MF");
      program.mf.form.Unload();
    });
  };
  EXPECT_EQ(Run("pull-after=3", "BYPASS"), 0);
}

TEST_F(ExitTest, TheShellInDemoModeSendsNothing) {
  // There is no simulated programmer in this run, so programmer() must not be used; the check is
  // that the shell still runs and the window returns without a message.
  NoPortMayOpen opener;
  Then([&] { hb.PressKey('D', kAlt); });  // DEMO on NP
  onMainWindow = [&] {
    hb.PressKey('D', kCtrl);
    Then([&] {
      EXPECT_EQ(shellsRun, 1);
      EXPECT_EQ(Active(), "MF");
      program.mf.form.Unload();
    });
  };
  EXPECT_EQ(Run("", PortTable{}, opener), 0);
}

}  // namespace
}  // namespace vornix::ui::testing

#include "ui/program_commands.h"

#include <fmt/format.h>

#include "core/dos_shell.h"
#include "core/exit_program.h"
#include "operations/texts.h"
#include "ui/device_dialog.h"
#include "ui/exit_question.h"
#include "ui/main_window.h"
#include "ui/plain_screen.h"
#include "ui/run_time_error.h"

namespace vornix::ui {

VornixProgramCommands::VornixProgramCommands(MainWindow& mf, DeviceDialog& de) : mf_(mf), de_(de) {}

void VornixProgramCommands::DosShell() {
  forms::Application& app = mf_.app;
  forms::ColourRoles& roles = app.Colours();
  roles.desktopText = 7;
  roles.desktopBackground = 0;
  roles.desktopFill = U' ';
  // Hidden only for the length of this handler: MF's modal show goes on.
  mf_.form.Hide();
  const DosShellOutcome outcome = RunDosShell(mf_.session, [&] {
    app.Suspend();  // the blank screen is the last thing drawn
    Result<int, RunTimeError> result = runShell();
    app.Resume();
    return result;
  });
  // The desktop roles are left as the shell set them.
  mf_.form.Show();
  if (outcome.error) ShowRunTimeError(app, *outcome.error);
  if (outcome.communicationFailure) {
    app.Beep();
    app.MessageBox(CommunicationFailureText(*outcome.communicationFailure, mf_.session.newline), forms::MsgButtons::Ok,
                   kCommunicationFailureTitle);
  }
}

void VornixProgramCommands::ExitProgram() {
  forms::Application& app = mf_.app;
  if (mf_.state.bufferDirty() && !AskLeaveWithUnsavedChanges(app)) return;
  // The trap of the exit: a failure to write the recent files is shown and
  // the exit goes on.
  if (const std::optional<RunTimeError> error = SaveRecentFilesOnce()) ShowRunTimeError(app, *error);
  mf_.form.Unload();
  de_.form.Unload();
  RestoreScreen(app);
  if (!PowerDownOnce()) {
    app.Beep();
    app.MessageBox(PowerDownFailureText(mf_.session.newline), forms::MsgButtons::Ok, kPowerDownFailureTitle);
    RestoreScreen(app);
  }
}

std::vector<std::string> VornixProgramCommands::EndOnRequest(bool recentFilesLoaded) {
  // A request may come while the exit above shows one of its messages: the
  // steps it took are not taken again, and what went wrong in them is told
  // (the message went with the window).
  std::vector<std::string> notes;
  if (recentFilesLoaded || recentFilesTried_)
    if (const std::optional<RunTimeError> error = SaveRecentFilesOnce())
      notes.push_back(
          fmt::format("the recent files could not be saved: {} {}", RunTimeErrorTitle(*error), error->text));
  // A link that never reached a port (start-up ended before) has nobody to
  // tell.
  const Session& session = mf_.session;
  const bool anyoneToTell = !session.DemoMode && session.link.attached();
  if ((poweredDown_.has_value() || anyoneToTell) && !PowerDownOnce())
    notes.push_back("the programmer did not take the power-down command (is its cable or its power disconnected?)");
  return notes;
}

std::optional<RunTimeError> VornixProgramCommands::SaveRecentFilesOnce() {
  if (!recentFilesTried_ && saveRecentFiles) recentFilesError_ = saveRecentFiles();
  recentFilesTried_ = true;
  return recentFilesError_;
}

bool VornixProgramCommands::PowerDownOnce() {
  // The link may be out of step (an exchange an end request cut short): the
  // power-down pulses the select line first.
  if (!poweredDown_) poweredDown_ = PowerDownAtExit(mf_.session);
  return *poweredDown_;
}

}  // namespace vornix::ui

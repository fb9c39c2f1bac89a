// The program's own commands of the main window: the DOS shell (Ctrl+D) and
// the exit (EXIT, Alt-X, File Exit), with their error traps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/runtime_error.h"
#include "platform/shell.h"
#include "ui/main_commands.h"

namespace vornix::ui {

class MainWindow;
class DeviceDialog;

class VornixProgramCommands final : public ProgramCommands {
 public:
  VornixProgramCommands(MainWindow& mf, DeviceDialog& de);

  // Hides MF, powers the programmer down, hands the terminal to the user's
  // shell and waits for it, brings the programmer back and shows MF again.
  // A shell that cannot be started is reported and the window comes back.
  void DosShell() override;
  // Asks once when the buffer holds unsaved changes; then saves the recent
  // files (a failure is shown and the exit goes on), unloads MF and DE,
  // restores the screen and powers the programmer down (unless DemoMode),
  // with the failure message when it does not take the command.
  void ExitProgram() override;

  // The exit steps when the program was asked to end from outside (a
  // termination signal, the person leaving from a screen too small for the
  // window): no question and no message, since nobody may be there to
  // answer. The recent files are saved (when start-up got as far as reading
  // them: otherwise the file would lose its list), then the programmer is
  // powered down through the count-limited exit transfer (unless DemoMode).
  // A step ExitProgram already took (the request came while it showed a
  // message) is not taken again. What went wrong comes back as lines to
  // print once the terminal is given back.
  std::vector<std::string> EndOnRequest(bool recentFilesLoaded);

  // SaveRecentFiles for the exit: the error when the file could not be
  // written. Unset, the exit writes no recent-files file.
  std::function<std::optional<RunTimeError>()> saveRecentFiles;
  // Runs the shell while the terminal is handed over (tests stand in one
  // that does not read the terminal).
  std::function<Result<int, RunTimeError>()> runShell = [] { return RunShell(); };

 private:
  // Each exit step runs once, whichever way out takes it first: the error,
  // and PowerDownAtExit's answer.
  std::optional<RunTimeError> SaveRecentFilesOnce();
  bool PowerDownOnce();

  MainWindow& mf_;
  DeviceDialog& de_;
  bool recentFilesTried_ = false;
  std::optional<RunTimeError> recentFilesError_;
  std::optional<bool> poweredDown_;
};

}  // namespace vornix::ui

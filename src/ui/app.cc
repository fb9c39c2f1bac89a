/*
 * Wires the windows, commands and start-up screen of one run around the shared state. The
 * constructor connects them through pointers and callbacks; one StartUp runs the full start-up and
 * turns its end into an exit code, the other prepares just the main window, and Run shows that
 * window.
 */
#include "ui/app.h"

#include "base/end_request.h"
#include "core/recent_files.h"
#include "platform/files.h"

namespace vornix::ui {

VornixApp::VornixApp(forms::Backend& backend)
    : app(backend), mf(app, state), de(mf), programCommands(mf, de), startUpScreen(mf, de) {
  mf.deviceDialog = &de;
  mf.InstallCommands(deviceCommands, fileCommands, programCommands);
  programCommands.saveRecentFiles = [this]() -> std::optional<RunTimeError> {
    auto saved = SaveRecentFilesOf(state);
    if (!saved) return saved.error();
    return std::nullopt;
  };
  startUpScreen.loadRecentFiles = [this] {
    fileCommands.LoadRecentFiles();
    fileCommands.RefreshRecentMenu();
    recentFilesLoaded = true;
  };
  startUpScreen.loadHexFile = [this] { fileCommands.LoadHexFile(); };
}

int VornixApp::StartUp(const StartUpInput& input) {
  try {
    // Qualified because the member functions named StartUp hide the free one.
    return ExitCodeOf(vornix::StartUp(state, input, startUpScreen));
  } catch (const forms::EndOfProgram& end) {
    // The flag is still false when the end came before loadRecentFiles had finished.
    endNotes = programCommands.EndOnRequest(recentFilesLoaded);
    return ExitCodeForEnd(end.reason);
  }
}

void VornixApp::StartUp() {
  // Both forms are loaded before anything is shown.
  de.form.Load();
  mf.StartUp();
  // The start directory is where the file dialog's lists begin.
  const auto cwd = CurrentDirectory();
  // Falls back to the root when the current directory cannot be found out, so the file lists still
  // have a place to begin.
  state.startDirectory = cwd.ok() ? *cwd : "/";
  mf.fileCommands().LoadRecentFiles();
  mf.fileCommands().RefreshRecentMenu();
  recentFilesLoaded = true;
  de.MarkChosen(state.session.deviceIndex);
  mf.HomeFocus();
}

void VornixApp::Run() { mf.form.ShowModal(); }

}  // namespace vornix::ui

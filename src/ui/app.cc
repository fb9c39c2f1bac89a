#include "ui/app.h"

namespace vornix::ui {

VornixApp::VornixApp(forms::Backend& backend)
    : app(backend), mf(app, state), de(mf), programCommands(mf, de), startUpScreen(mf, de) {
  mf.deviceDialog = &de;
  mf.InstallCommands(deviceCommands, fileCommands, programCommands);
}

int VornixApp::StartUp(const StartUpInput& input) {
  return ExitCodeOf(vornix::StartUp(state, input, startUpScreen));
}

void VornixApp::StartUp() {
  // Both forms are loaded before anything is shown.
  de.form.Load();
  mf.StartUp();
  de.MarkChosen(state.session.deviceIndex);
  mf.HomeFocus();
}

void VornixApp::Run() { mf.form.ShowModal(); }

}  // namespace vornix::ui

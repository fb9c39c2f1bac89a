#include "ui/app.h"

namespace vornix::ui {

VornixApp::VornixApp(forms::Backend& backend) : app(backend), mf(app, state), de(mf) {
  mf.deviceDialog = &de;
  mf.InstallCommands(deviceCommands, fileCommands, programCommands);
}

void VornixApp::StartUp() {
  // Both forms are loaded before anything is shown.
  de.form.Load();
  mf.StartUp();
  de.MarkChosen(state.session.deviceIndex);
  mf.HomeFocus();
}

void VornixApp::Run() { mf.form.ShowModal(); }

void VornixApp::ShowNoticeWhenShown(std::string title, std::string text) {
  noticeTitle_ = std::move(title);
  noticeText_ = std::move(text);
  mf.form.onActivate = [this] {
    mf.form.onActivate = nullptr;  // once
    app.Beep();
    app.MessageBox(noticeText_, forms::MsgButtons::Ok, noticeTitle_);
  };
}

}  // namespace vornix::ui

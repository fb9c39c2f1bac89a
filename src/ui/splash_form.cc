#include "ui/splash_form.h"

#include "ui/about_dialog.h"
#include "ui/dialog_controls.h"

namespace vornix::ui {

SplashForm::SplashForm(forms::Application& app, std::string portTypeText) : form(app, "LD", 3, 17, 19, 46) {
  form.SetColours(7, 0);
  const Logo logo = AddLogo(form, 7);
  Picture1 = logo.Picture1;
  Label1 = logo.Label1;
  Label3 = logo.Label3;
  Label7 = &form.Add<forms::Label>("Label7", 5, 6, 1, 31);
  Label7->SetCaption("PIC16CXX Development Programmer");
  // Seven cells wide: only "Version" shows; the number is lblVerNum's.
  Label4 = &form.Add<forms::Label>("Label4", 7, 16, 1, 7);
  Label4->SetCaption("Version 2.2");
  lblVerNum = &form.Add<forms::Label>("lblVerNum", 7, 24, 1, 3);
  Label8 = &form.Add<forms::Label>("Label8", 9, 8, 1, 28);
  Label8->SetCaption("Parallel port type detected:");
  Picture2 = &form.Add<forms::PictureBox>("Picture2", 10, 12, 3, 19);
  Picture2->SetColours(14, 1);
  Picture2->SetTabStop(false);
  Label9 = &form.Add<forms::Label>("Label9", 0, 1, 1, 15, Picture2);
  Command1 = &form.Add<forms::CommandButton>("Command1", 13, 16, 3, 12);
  Command1->SetCaption("PROCEED");
  Command1->SetDefault(true);
  Command1->SetCancel(true);
  Timer1 = &form.Add<forms::Timer>("Timer1", 0, 0, 0, 0);

  form.onLoad = [this, &app, text = std::move(portTypeText)] {
    forms::ColourRoles& roles = app.Colours();
    roles.activeTitleBarText = 1;
    roles.desktopText = 1;
    roles.desktopBackground = 7;
    lblVerNum->SetCaption(kVersionText);
    Label9->SetCaption(text);
    // The four seconds count from the load.
    Timer1->SetInterval(kSplashInterval);
  };
  Command1->onClick = [this] { form.Unload(); };
  Timer1->onTimer = [this] { form.Unload(); };
}

void ShowSplashForm(forms::Application& app, const std::string& portTypeText) {
  SplashForm ld(app, portTypeText);
  ld.form.Load();
  ld.form.ShowModal();
}

}  // namespace vornix::ui

#include "ui/about_dialog.h"

namespace vornix::ui {

AboutDialog::AboutDialog(forms::Application& app) : form(app, "AB", 1, 12, 22, 55) {
  form.SetColours(7, 0);
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 0, 12, 4, 30);
  Picture1->SetColours(7, 1);
  Picture1->SetTabStop(false);
  Label1 = &form.Add<forms::Label>("Label1", 0, 4, 1, 21, Picture1);
  Label1->SetCaption("Vornix");
  Label1->SetAlignment(forms::Align::Centre);
  Label3 = &form.Add<forms::Label>("Label3", 1, 6, 1, 17, Picture1);
  Label3->SetCaption("Device Programmer");
  Label11 = &form.Add<forms::Label>("Label11", 5, 12, 1, 31);
  Label11->SetCaption("PIC16CXX Development Programmer");
  Label4 = &form.Add<forms::Label>("Label4", 7, 22, 1, 11);
  Label4->SetCaption("Version");
  lblVer = &form.Add<forms::Label>("lblVer", 7, 30, 1, 3);
  Command1 = &form.Add<forms::CommandButton>("Command1", 17, 22, 3, 10);
  Command1->SetCaption("OK");
  Command1->SetDefault(true);
  Command1->SetCancel(true);
  form.onLoad = [this] { lblVer->SetCaption(kVersionText); };
  Command1->onClick = [this] { form.Unload(); };
}

void ShowAboutBox(forms::Application& app) {
  AboutDialog box(app);
  box.form.Load();
  box.form.ShowModal();
}

}  // namespace vornix::ui

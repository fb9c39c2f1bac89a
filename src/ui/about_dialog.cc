/*
 * Builds the About form, shows it modally and unloads it through the OK button. The constructor
 * creates the controls and handlers, and the version text is filled in by the load handler, so
 * Load comes before ShowModal.
 */
#include "ui/about_dialog.h"

#include "ui/dialog_controls.h"

namespace vornix::ui {

AboutDialog::AboutDialog(forms::Application& app) : form(app, "AB", 1, 12, 22, 55) {
  form.SetColours(7, 0);
  const Logo logo = AddLogo(form, 12);
  Picture1 = logo.Picture1;
  Label1 = logo.Label1;
  Label3 = logo.Label3;
  Label11 = &form.Add<forms::Label>("Label11", 5, 12, 1, 31);
  Label11->SetCaption("PIC16CXX Development Programmer");
  Label4 = &form.Add<forms::Label>("Label4", 7, 22, 1, 11);
  Label4->SetCaption("Version");
  // "Version" takes columns 22 to 28, so the number at column 30 follows after one blank, over the
  // end of Label4.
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

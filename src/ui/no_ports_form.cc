#include "ui/no_ports_form.h"

namespace vornix::ui {

NoPortsForm::NoPortsForm(forms::Application& app) : form(app, "NP", 7, 18, 10, 44) {
  form.SetCaption("   WARNING  ");
  form.SetColours(7, 1);
  Label1 = &form.Add<forms::Label>("Label1", 1, 4, 1, 34);
  Label1->SetCaption("No parallel ports are installed.");
  Label1->SetAlignment(forms::Align::Centre);
  cmdDEMO = &form.Add<forms::CommandButton>("cmdDEMO", 4, 6, 3, 12);
  cmdDEMO->SetCaption("&DEMO");
  cmdEXIT = &form.Add<forms::CommandButton>("cmdEXIT", 4, 24, 3, 12);
  cmdEXIT->SetCaption("&EXIT");
  // Esc closes the form without DEMO, which ends the program as EXIT does.
  cmdEXIT->SetCancel(true);
  form.onLoad = [&app] {
    forms::ColourRoles& roles = app.Colours();
    roles.desktopText = 1;
    roles.desktopBackground = 7;
    roles.activeTitleBarText = 1;
    roles.accessKey = 4;
  };
  cmdDEMO->onClick = [this] {
    demoChosen = true;
    form.Unload();
  };
  cmdEXIT->onClick = [this] { form.Unload(); };
}

bool ShowNoPortsForm(forms::Application& app) {
  NoPortsForm np(app);
  np.form.Load();
  np.form.ShowModal();
  return np.demoChosen;
}

}  // namespace vornix::ui

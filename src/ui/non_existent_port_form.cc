#include "ui/non_existent_port_form.h"

namespace vornix::ui {

NonExistentPortForm::NonExistentPortForm(forms::Application& app) : form(app, "LN", 8, 22, 9, 36) {
  form.SetColours(7, 1);
  Label1 = &form.Add<forms::Label>("Label1", 1, 2, 1, 30);
  Label1->SetCaption("NON-EXISTENT LPT PORT");
  Label1->SetAlignment(forms::Align::Centre);
  Command2 = &form.Add<forms::CommandButton>("Command2", 3, 11, 3, 12);
  Command2->SetCaption(" EXIT ");
  Command2->SetDefault(true);
  Command2->SetCancel(true);
  form.onLoad = [&app] {
    forms::ColourRoles& roles = app.Colours();
    roles.desktopText = 1;
    roles.desktopBackground = 7;
    roles.activeTitleBarText = 1;
  };
  Command2->onClick = [this] { form.Unload(); };
}

void ShowNonExistentPortForm(forms::Application& app) {
  NonExistentPortForm ln(app);
  ln.form.Load();
  ln.form.ShowModal();
}

}  // namespace vornix::ui

#include "ui/protected_dialog.h"

#include "ui/dialog_controls.h"

namespace vornix::ui {

namespace {
// The device line carries its own leading blanks, which centre it.
constexpr int kDeviceLineCol = 2;
}  // namespace

ProtectedDialog::ProtectedDialog(forms::Application& app, const std::string& line) : form(app, "SE", 5, 21, 11, 35) {
  form.SetColours(7, 0);
  const int width = InsideWidth(form);
  Label1 = &AddCentredLabel(form, "Label1", "*** W A R N I N G ***", 1, width);
  Label2 = &AddLabel(form, "Label2", line, 3, kDeviceLineCol, width - kDeviceLineCol);
  Label3 = &AddCentredLabel(form, "Label3", "Device needs to be erased.", 4, width);
  Command1 = &AddButton(form, "Command1", "ABORT", 6, (width - 11) / 2, 11);
  Command1->SetDefault(true);
  Command1->SetCancel(true);
  Command1->onClick = [this] { form.Unload(); };
}

void ProtectedDialog::Show() {
  form.Load();
  form.ShowModal();
}

}  // namespace vornix::ui

#include "ui/unprotect_dialog.h"

#include "ui/dialog_controls.h"

namespace vornix::ui {

UnprotectDialog::UnprotectDialog(forms::Application& app) : form(app, "BC", 6, 12, 12, 56) {
  form.SetCaption("  WARNING ");
  form.SetColours(7, 4);
  const int width = InsideWidth(form);
  Label1 = &AddCentredLabel(form, "Label1", " DEVICE IS CODE-PROTECTED", 1, width);
  Label1->SetColours(kHighlightFg, kHighlightBg);
  Label2 = &AddCentredLabel(form, "Label2", "Unlocking part will clear all EEPROM memory areas.", 3, width);
  Label3 = &AddCentredLabel(form, "Label3", "Do you wish to DISABLE code-protection?", 5, width);
  cmdOK = &AddButton(form, "cmdOK", "OK", 7, 12, 10);
  cmdCancel = &AddButton(form, "cmdCancel", "CANCEL", 7, 32, 10);
  // Unlocking erases the part: it must be chosen on purpose.
  cmdCancel->SetDefault(true);
  cmdCancel->SetCancel(true);
  form.onLoad = [this] { cmdCancel->SetFocus(); };
  cmdOK->onClick = [this] {
    confirmed_ = true;
    form.Unload();
  };
  cmdCancel->onClick = [this] { form.Unload(); };
}

bool UnprotectDialog::Show() {
  confirmed_ = false;
  form.Load();
  form.ShowModal();
  return confirmed_;
}

}  // namespace vornix::ui

#include "ui/serial_numbers_dialog.h"

#include <fmt/format.h>

#include "ui/about_dialog.h"
#include "ui/main_window.h"

namespace vornix::ui {

namespace {
forms::Label& AddLabel(forms::Form& f, const char* name, const char* caption, int row, int col, int width,
                       forms::Control* parent = nullptr, bool highlighted = false) {
  forms::Label& l = f.Add<forms::Label>(name, row, col, 1, width, parent);
  l.SetCaption(caption);
  if (highlighted) l.SetColours(7, 1);
  return l;
}
}  // namespace

SerialNumbersDialog::SerialNumbersDialog(MainWindow& mf) : form(mf.app, "SR", 3, 23, 13, 32) {
  form.SetCaption(" Serial Numbers ");
  form.SetColours(7, 1);
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 1, 5, 4, 20);
  Picture1->SetColours(7, 0);
  Picture1->SetTabStop(false);
  label1 = &AddLabel(form, "label1", "Software:", 0, 1, 9, Picture1);
  lblSoftNum = &AddLabel(form, "lblSoftNum", "", 0, 11, 6, Picture1, true);
  Label2 = &AddLabel(form, "Label2", "Firmware:", 1, 1, 9, Picture1);
  lblFirmNum = &AddLabel(form, "lblFirmNum", "", 1, 11, 6, Picture1, true);
  lblVersion = &AddLabel(form, "lblVersion", "Version:  ", 6, 9, 9, nullptr, true);
  Label3 = &AddLabel(form, "Label3", "", 6, 18, 3, nullptr, true);
  Command1 = &form.Add<forms::CommandButton>("Command1", 8, 10, 3, 10);
  Command1->SetCaption("OK");
  Command1->SetDefault(true);
  Command1->SetCancel(true);
  form.onLoad = [this, &mf] {
    std::string firmware = "N/A";
    // Each showing asks the programmer afresh.
    if (!mf.session.DemoMode)
      if (const auto number = mf.deviceCommands().ReadFirmwareSerial()) firmware = fmt::format("{}", *number);
    lblFirmNum->SetCaption(firmware);
    lblSoftNum->SetCaption(fmt::format("{}", mf.state.softwareSerialNumber));
    Label3->SetCaption(kVersionText);
  };
  Command1->onClick = [this] { form.Unload(); };
}

void ShowSerialNumbers(MainWindow& mf) {
  SerialNumbersDialog dialog(mf);
  dialog.form.Load();
  dialog.form.ShowModal();
}

}  // namespace vornix::ui

#include "ui/serial_numbers_dialog.h"

#include <fmt/format.h>

#include "ui/about_dialog.h"
#include "ui/dialog_controls.h"
#include "ui/main_window.h"

namespace vornix::ui {

namespace {}  // namespace

SerialNumbersDialog::SerialNumbersDialog(MainWindow& mf) : form(mf.app, "SR", 3, 23, 13, 32) {
  form.SetCaption(" Serial Numbers ");
  form.SetColours(7, 1);
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 1, 5, 4, 20);
  Picture1->SetColours(7, 0);
  Picture1->SetTabStop(false);
  label1 = &AddLabel(form, "label1", "Software:", 0, 1, 9, Picture1);
  lblSoftNum = &AddColouredLabel(form, "lblSoftNum", "", 0, 11, 6, 7, 1, Picture1);
  Label2 = &AddLabel(form, "Label2", "Firmware:", 1, 1, 9, Picture1);
  lblFirmNum = &AddColouredLabel(form, "lblFirmNum", "", 1, 11, 6, 7, 1, Picture1);
  lblVersion = &AddColouredLabel(form, "lblVersion", "Version:  ", 6, 9, 9, 7, 1);
  Label3 = &AddColouredLabel(form, "Label3", "", 6, 18, 3, 7, 1);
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

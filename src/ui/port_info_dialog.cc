#include "ui/port_info_dialog.h"

#include <fmt/format.h>

#include "ui/dialog_controls.h"

namespace vornix::ui {

namespace {

constexpr const char* kDemoText = "N/A - DEMO MODE";

}  // namespace

std::string PortAddressText(std::uint16_t base) {
  if (base == 0) return "NOT INSTALLED";
  return fmt::format("{:X} (HEX)", base);
}

PortInfoDialog::PortInfoDialog(forms::Application& app, const ProgramState& state) : form(app, "LI", 5, 18, 14, 44) {
  form.SetCaption(" Parallel Port Information ");
  form.SetColours(7, 1);
  // The names in the dialog's colours, the values in white.
  // clang-format off
  static constexpr ControlRow<PortInfoDialog> kRows[] = {
      //        member                             name                caption                 row col width fg  bg
      LabelRow( &PortInfoDialog::Label2,           "Label2",           "LPT1:",                1,  8,  5),
      LabelRow( &PortInfoDialog::Label3,           "Label3",           "LPT2:",                2,  8,  5),
      LabelRow( &PortInfoDialog::Label4,           "Label4",           "LPT3:",                3,  8,  5),
      LabelRow( &PortInfoDialog::lblLPT1Address,   "lblLPT1Address",   "",                     1,  24, 16,   15, 1),
      LabelRow( &PortInfoDialog::lblLPT2Address,   "lblLPT2Address",   "",                     2,  24, 16,   15, 1),
      LabelRow( &PortInfoDialog::lblLPT3Address,   "lblLPT3Address",   "",                     3,  24, 16,   15, 1),
      LabelRow( &PortInfoDialog::Label1,           "Label1",           "Vornix connected to:", 5,  2,  20),
      LabelRow( &PortInfoDialog::lblConnectedPort, "lblConnectedPort", "LPT",                  5,  24, 16,   15, 1),
      LabelRow( &PortInfoDialog::Label5,           "Label5",           "Parallel port type:",  6,  3,  19),
      LabelRow( &PortInfoDialog::lblPortType,      "lblPortType",      "----",                 6,  24, 16,   15, 1),
      ButtonRow(&PortInfoDialog::Command1,         "Command1",         "OK",                   8,  16, 10),
  };
  // clang-format on
  AddRows(form, *this, kRows);
  Command1->SetDefault(true);
  Command1->SetCancel(true);

  form.onLoad = [this, &state] {
    lblLPT1Address->SetCaption(PortAddressText(static_cast<std::uint16_t>(state.lptBase[0])));
    lblLPT2Address->SetCaption(PortAddressText(static_cast<std::uint16_t>(state.lptBase[1])));
    lblLPT3Address->SetCaption(PortAddressText(static_cast<std::uint16_t>(state.lptBase[2])));
    const Session& s = state.session;
    const int lpt = s.link.lptNumber;
    lblConnectedPort->SetCaption(lpt >= 1 && lpt <= 3 ? fmt::format("LPT{}", lpt) : "");
    std::string type = state.portTypeText;
    type.erase(0, type.find_first_not_of(' ') == std::string::npos ? type.size() : type.find_first_not_of(' '));
    lblPortType->SetCaption(type);
    if (s.DemoMode) {
      lblConnectedPort->SetCaption(kDemoText);
      lblPortType->SetCaption(kDemoText);
    }
  };
  Command1->onClick = [this] { form.Unload(); };
}

void ShowPortInformation(forms::Application& app, const ProgramState& state) {
  PortInfoDialog li(app, state);
  li.form.Load();
  li.form.ShowModal();
}

}  // namespace vornix::ui

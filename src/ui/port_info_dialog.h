// Form LI, the Parallel Port Information dialog (Ctrl+P): the three LPT base
// addresses, the port the Vornix is on and its type.
#pragma once

#include <string>

#include "core/program_state.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

struct PortInfoDialog {
  PortInfoDialog(forms::Application& app, const ProgramState& state);
  forms::Form form;  // LI
  forms::Label *Label2, *Label3, *Label4, *lblLPT1Address, *lblLPT2Address, *lblLPT3Address;
  forms::Label *Label1, *lblConnectedPort, *Label5, *lblPortType;
  forms::CommandButton* Command1;
};

// A base address as LI shows it: "378 (HEX)", or "NOT INSTALLED" for 0.
std::string PortAddressText(std::uint16_t base);

// ShowPortInformation: loads LI and shows it modally until OK.
void ShowPortInformation(forms::Application& app, const ProgramState& state);

}  // namespace vornix::ui

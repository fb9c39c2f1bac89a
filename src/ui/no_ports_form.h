// Form NP: start-up found no parallel port at all. DEMO goes on without a
// programmer; EXIT (or closing the form) ends the program.
#pragma once

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

struct NoPortsForm {
  explicit NoPortsForm(forms::Application& app);
  forms::Form form;  // NP
  forms::Label* Label1;
  forms::CommandButton *cmdDEMO, *cmdEXIT;
  bool demoChosen = false;  // DemoMode, for the caller to set
};

// Loads NP and shows it modally; true when DEMO was pressed.
bool ShowNoPortsForm(forms::Application& app);

}  // namespace vornix::ui

// Form LN: the port asked for on the command line is not installed (or is
// above LPT3). Its EXIT ends the program.
#pragma once

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

struct NonExistentPortForm {
  explicit NonExistentPortForm(forms::Application& app);
  forms::Form form;  // LN
  forms::Label* Label1;
  forms::CommandButton* Command2;
};

// Loads LN and shows it modally until EXIT.
void ShowNonExistentPortForm(forms::Application& app);

}  // namespace vornix::ui

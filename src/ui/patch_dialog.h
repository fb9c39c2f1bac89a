// The patch-programming form PA: the part is not blank; programming goes on
// only when the person chooses OK.
#pragma once

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class PatchDialog {
 public:
  explicit PatchDialog(forms::Application& app);
  PatchDialog(const PatchDialog&) = delete;
  PatchDialog& operator=(const PatchDialog&) = delete;

  // Shows the form modally; true for OK, false for CANCEL (the default, Esc).
  bool Show();

  forms::Form form;                                 // PA
  forms::Label *Label1, *Label2, *Label3, *Label4;  // warning, heading, explanation, question
  forms::CommandButton *cmdYES, *Command1;

 private:
  bool confirmed_ = false;
};

}  // namespace vornix::ui

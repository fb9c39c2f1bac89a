// The code-protected form SE: a protected part that cannot be unlocked here
// is not programmed.
#pragma once

#include <string>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class ProtectedDialog {
 public:
  // `line` is the "PIC... IS CODE-PROTECTED" line with its leading blanks.
  ProtectedDialog(forms::Application& app, const std::string& line);
  ProtectedDialog(const ProtectedDialog&) = delete;
  ProtectedDialog& operator=(const ProtectedDialog&) = delete;

  // Shows the form modally until ABORT (Enter, Esc) closes it.
  void Show();

  forms::Form form;                        // SE
  forms::Label *Label1, *Label2, *Label3;  // warning, device line, advice
  forms::CommandButton* Command1;          // ABORT
};

}  // namespace vornix::ui

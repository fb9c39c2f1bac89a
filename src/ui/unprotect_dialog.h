// The code-protection form BC: unlocking the part clears all its EEPROM
// areas, so it asks first.
#pragma once

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class UnprotectDialog {
 public:
  explicit UnprotectDialog(forms::Application& app);
  UnprotectDialog(const UnprotectDialog&) = delete;
  UnprotectDialog& operator=(const UnprotectDialog&) = delete;

  // Shows the form modally; true for OK (disable the protection), false for
  // CANCEL (the default, Esc).
  bool Show();

  forms::Form form;                        // BC
  forms::Label *Label1, *Label2, *Label3;  // heading, consequence, question
  forms::CommandButton *cmdOK, *cmdCancel;

 private:
  bool confirmed_ = false;
};

}  // namespace vornix::ui

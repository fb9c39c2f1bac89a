// The About box AB.
#pragma once

#include "base/version.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

inline constexpr const char* kVersionText = kVersion;

struct AboutDialog {
  explicit AboutDialog(forms::Application& app);
  forms::Form form;  // AB
  forms::PictureBox* Picture1;
  forms::Label *Label1, *Label3, *Label11, *Label4, *lblVer;
  forms::CommandButton* Command1;
};

// Loads the box and shows it modally; it unloads itself on OK, Enter or Esc.
void ShowAboutBox(forms::Application& app);

}  // namespace vornix::ui

// Form LD, the splash: the program's name and version and the port type
// that start-up detected. PROCEED or the first tick of its 4-second timer
// closes it.
#pragma once

#include <string>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

inline constexpr int kSplashInterval = 4000;  // ms

struct SplashForm {
  SplashForm(forms::Application& app, std::string portTypeText);
  forms::Form form;  // LD
  forms::PictureBox *Picture1, *Picture2;
  forms::Label *Label1, *Label3, *Label7, *Label4, *lblVerNum, *Label8, *Label9;
  forms::CommandButton* Command1;
  forms::Timer* Timer1;
};

// Loads LD and shows it modally until PROCEED or the timer closes it.
void ShowSplashForm(forms::Application& app, const std::string& portTypeText);

}  // namespace vornix::ui

// The Configuration Memory view RS: the eight words at 0x2000..0x2007, of the
// buffer and of the part side by side.
#pragma once

#include <array>

#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class MainWindow;

inline constexpr const char* kNotAvailable = " N/A";

struct ConfigMemoryDialog {
  explicit ConfigMemoryDialog(MainWindow& mf);
  // ShowConfigMemory: the buffer column always, the part's when it can be read.
  void Fill();

  MainWindow& mf;
  forms::Form form;  // RS
  forms::PictureBox* Picture1;
  std::array<forms::Label*, 8> bufferLabels{};  // lblID0buff .. lblCnfgbuff
  std::array<forms::Label*, 8> deviceLabels{};  // lblI0 .. lblCnfg
  forms::CommandButton *Command2, *Command1;    // READ, CANCEL
};

void ShowConfigMemory(MainWindow& mf);

}  // namespace vornix::ui

// The serial numbers dialog SR: the program's and the programmer's numbers.
#pragma once

#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class MainWindow;

struct SerialNumbersDialog {
  explicit SerialNumbersDialog(MainWindow& mf);
  forms::Form form;  // SR
  forms::PictureBox* Picture1;
  forms::Label *label1, *lblSoftNum, *Label2, *lblFirmNum, *lblVersion, *Label3;
  forms::CommandButton* Command1;
};

void ShowSerialNumbers(MainWindow& mf);

}  // namespace vornix::ui

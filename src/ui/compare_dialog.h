// The compare view CM: the buffer and the part side by side, sixteen lines at
// a time, either every address or only those that differ; a differing line
// ends with a highlighted marker. The buffer is never changed. What the
// texts, the lines and the scroll bar's maximum are is
// operations/compare_view.h; this unit puts them on the form.
#pragma once

#include <array>

#include "forms/controls.h"
#include "forms/form.h"
#include "operations/compare_view.h"
#include "operations/operations.h"

namespace vornix::ui {

class MainWindow;

class CompareDialog {
 public:
  // Compares the memory that the window's page shows.
  CompareDialog(MainWindow& mf, Operator& op);
  CompareDialog(const CompareDialog&) = delete;
  CompareDialog& operator=(const CompareDialog&) = delete;

  // Shows the view modally until CANCEL (Esc) closes it.
  void Show();

  forms::Form form;  // CM
  forms::PictureBox *Picture1, *Picture2;
  forms::Label *Label20, *Label17, *Label19;         // area heading, column heading, status
  std::array<forms::Label*, kCompareLines> lines{};  // Label1 .. Label16
  forms::VScrollBar* VScroll1;
  forms::CheckBox* Check1;  // errors only
  forms::CommandButton *cmdRead, *cmdCancel;

 private:
  void Compare();
  void Redraw();

  MainWindow& mf_;
  Operator& op_;
  Memory memory_;
  bool drawing_ = false;
};

}  // namespace vornix::ui

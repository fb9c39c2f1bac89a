// The compare view CM: the buffer and the part side by side, sixteen lines at
// a time, either every address or only those that differ; a differing line
// ends with a highlighted marker. The buffer is never changed.
#pragma once

#include <array>
#include <string>

#include "forms/forms.h"
#include "operations/operations.h"

namespace vornix::ui {

class MainWindow;

// A blank, then the access-key mark and the small square, so that the
// square shows in the access-key colour.
inline constexpr const char* kCompareMarker = " &\u25A0";

// The scroll bar's maximum in the errors-only view: a page step of 15 lines
// keeps one line of the old page in view.
int ErrorsOnlyMaximum(int mismatchCount);

// One listing line: address, buffer value and device value (four hex digits
// for program memory, two for the data EEPROM), with the marker when marked.
std::string CompareLine(Memory memory, int address, int bufferValue, int deviceValue, bool marked);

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
  forms::Label *Label20, *Label17, *Label19;  // area heading, column heading, status
  std::array<forms::Label*, 16> lines{};      // Label1 .. Label16
  forms::VScrollBar* VScroll1;
  forms::CheckBox* Check1;  // errors only
  forms::CommandButton *cmdRead, *cmdCancel;

  int MismatchCount() const { return mismatchCount_; }

 private:
  void Compare();
  void Redraw();
  bool Differs(int address) const;

  MainWindow& mf_;
  Operator& op_;
  Memory memory_;
  int mismatchCount_ = 0;
  bool drawing_ = false;
};

}  // namespace vornix::ui

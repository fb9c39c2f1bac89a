#include "ui/compare_dialog.h"

#include <algorithm>

#include <fmt/format.h>

#include "ui/dialog_controls.h"
#include "ui/main_window.h"

namespace vornix::ui {

namespace key = forms::key;

namespace {
constexpr int kLines = 16;
constexpr int kPageStep = 15;
// Provisional maxima set on opening, before the first drawing sets the real one.
constexpr int kOpeningMaxProgram = 496;
constexpr int kOpeningMaxEeprom = 4;
}  // namespace

int ErrorsOnlyMaximum(int mismatchCount) {
  const int max = mismatchCount % kPageStep != 0 ? mismatchCount - kLines : mismatchCount - kPageStep;
  return std::max(0, max);
}

std::string CompareLine(Memory memory, int address, int bufferValue, int deviceValue, bool marked) {
  std::string line =
      memory == Memory::Program
          ? fmt::format(" {:04X}:    {:04X}    {:04X}", address & 0xFFFF, bufferValue & 0xFFFF, deviceValue & 0xFFFF)
          : fmt::format(" {:04X}:     {:02X}      {:02X}", address & 0xFFFF, bufferValue & 0xFF, deviceValue & 0xFF);
  if (marked) line += kCompareMarker;
  return line;
}

CompareDialog::CompareDialog(MainWindow& mf, Operator& op)
    : form(mf.app, "CM", 0, 12, 23, 55), mf_(mf), op_(op), memory_(mf.ShownMemory()) {
  form.SetCaption("Buffer Memory vs Device Memory Compare");
  form.SetColours(7, 1);
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 0, 1, 21, 33);
  Picture1->SetColours(7, 0);
  Picture1->SetTabStop(false);
  Label20 = &AddLabel(form, "Label20", "", 0, 1, 18, Picture1);
  Label20->SetForeColor(14);
  Label17 = &AddLabel(form, "Label17", "ADDRESS  BUFFER  DEVICE", 1, 1, 23, Picture1);
  for (int i = 0; i < kLines; ++i) {
    lines[static_cast<std::size_t>(i)] = &AddLabel(form, fmt::format("Label{}", i + 1), "", 2 + i, 0, 31, Picture1);
    lines[static_cast<std::size_t>(i)]->SetForeColor(3);
  }
  VScroll1 = &form.Add<forms::VScrollBar>("VScroll1", 0, 34, 21, 1);
  VScroll1->SetMin(0);
  VScroll1->SetSmallChange(1);
  VScroll1->SetLargeChange(kPageStep);
  Picture2 = &form.Add<forms::PictureBox>("Picture2", 0, 36, 5, 16);
  Picture2->SetColours(7, 0);
  Picture2->SetTabStop(false);
  Label19 = &AddLabel(form, "Label19", "", 1, 2, 10, Picture2);
  Check1 = &form.Add<forms::CheckBox>("Check1", 7, 37, 1, 16);
  Check1->SetCaption("&ERRORS ONLY");
  cmdRead = &AddButton(form, "cmdRead", "READ", 10, 38, 12);
  cmdRead->SetDefault(true);
  cmdCancel = &AddButton(form, "cmdCancel", "CANCEL", 14, 38, 12);
  cmdCancel->SetCancel(true);

  form.onLoad = [this] {
    const bool eeprom = memory_ == Memory::DataEeprom;
    VScroll1->SetMax(eeprom ? kOpeningMaxEeprom : kOpeningMaxProgram);
    Compare();
    Label20->SetCaption(eeprom ? "Data EEPROM Memory" : "  Program Memory");
    Redraw();
    VScroll1->SetFocus();
  };
  VScroll1->onChange = VScroll1->onGotFocus = [this] { Redraw(); };
  cmdRead->onClick = [this] {
    Compare();
    Redraw();
  };
  Check1->onClick = [this] {
    VScroll1->SetValue(0);
    Redraw();
    VScroll1->SetFocus();
  };
  Picture1->onGotFocus = Picture2->onGotFocus = [this] { VScroll1->SetFocus(); };
  // The page keys scroll only on the scroll bar: on a button they take the
  // focus there, and the next one scrolls.
  cmdRead->onKeyDown = cmdCancel->onKeyDown = [this](int& keyCode, int) {
    if (keyCode < key::PageUp || keyCode > key::Home) return;
    keyCode = 0;
    VScroll1->SetFocus();
  };
  cmdCancel->onClick = [this] { form.Unload(); };
}

void CompareDialog::Show() {
  form.Load();
  form.ShowModal();
}

void CompareDialog::Compare() {
  Session& s = mf_.session;
  Label19->SetCaption(memory_ == Memory::Program ? CompareProgramMemory(s, op_) : CompareEeprom(s, op_));
}

bool CompareDialog::Differs(int address) const {
  const Buffer& b = mf_.session.buffer;
  const auto* first = memory_ == Memory::Program ? b.programMismatch.data() : b.eepromMismatch.data();
  return std::binary_search(first, first + mismatchCount_, static_cast<std::int16_t>(address));
}

void CompareDialog::Redraw() {
  // Setting the maximum may move the value, whose change would draw again.
  if (drawing_) return;
  drawing_ = true;
  Session& s = mf_.session;
  const Buffer& b = s.buffer;
  mismatchCount_ = BuildMismatchList(s, memory_);
  const bool errorsOnly = Check1->Value() == 1;
  const bool program = memory_ == Memory::Program;
  const int allMax = program ? b.programTop - (kLines - 1) : b.eepromSize - kLines;
  VScroll1->SetMax(errorsOnly ? ErrorsOnlyMaximum(mismatchCount_) : allMax);
  drawing_ = false;
  const std::int16_t* list = program ? b.programMismatch.data() : b.eepromMismatch.data();
  for (int i = 0; i < kLines; ++i) {
    const int entry = VScroll1->Value() + i;
    int address = entry;
    if (errorsOnly) {
      // Past the last difference the list holds only its end mark.
      if (entry >= mismatchCount_) {
        lines[static_cast<std::size_t>(i)]->SetCaption("");
        continue;
      }
      address = list[entry];
    }
    const auto a = static_cast<std::size_t>(address);
    const int bufferValue = program ? b.program[a] : b.eeprom[a];
    const int deviceValue = program ? b.deviceProgram[a] : b.deviceEeprom[a];
    lines[static_cast<std::size_t>(i)]->SetCaption(
        CompareLine(memory_, address, bufferValue, deviceValue, errorsOnly || Differs(address)));
  }
}

}  // namespace vornix::ui

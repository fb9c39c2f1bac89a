/*
 * Compares the buffer with the device for the memory the main window shows, and lists the result
 * in a scrolling page. Compare runs the comparison through the operator and sets the status text;
 * Redraw rebuilds the mismatch list, the scroll range and the visible lines from the session.
 * Loading and READ do both in that order, while scrolling and the ERRORS ONLY box only redraw.
 */
#include "ui/compare_dialog.h"

#include <fmt/format.h>

#include "ui/dialog_controls.h"
#include "ui/main_window.h"

namespace vornix::ui {

namespace key = forms::key;

namespace {
constexpr int kPageStep = 15;
}  // namespace

// memory_ is taken once, here, so the dialog stays with one memory for its whole life.
CompareDialog::CompareDialog(MainWindow& mf, Operator& op)
    : form(mf.app, "CM", 0, 12, 23, 55), mf_(mf), op_(op), memory_(mf.ShownMemory()) {
  form.SetCaption("Buffer Memory vs Device Memory Compare");
  form.SetColours(7, 1);
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 0, 1, 21, 33);
  Picture1->SetColours(7, 0);
  Picture1->SetTabStop(false);
  Label20 = &AddLabel(form, "Label20", "", 0, 1, 18, Picture1);
  Label20->SetForeColor(14);
  Label17 = &AddLabel(form, "Label17", std::string(kCompareColumns), 1, 1, 23, Picture1);
  // The lines start at row 2, below the heading at row 0 and the column titles at row 1.
  for (int i = 0; i < kCompareLines; ++i) {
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
    VScroll1->SetMax(CompareOpeningMax(memory_));
    Compare();
    Label20->SetCaption(std::string(CompareHeading(memory_)));
    Redraw();
    VScroll1->SetFocus();
  };
  VScroll1->onChange = VScroll1->onGotFocus = [this] { Redraw(); };
  cmdRead->onClick = [this] {
    Compare();
    Redraw();
  };
  Check1->onClick = [this] {
    // The two modes have their own scroll ranges, so the list starts again at the top. The Redraw
    // that follows does not count on SetValue reporting a change, as when the bar already stands
    // at 0.
    VScroll1->SetValue(0);
    Redraw();
    VScroll1->SetFocus();
  };
  // The picture boxes are no tab stops; focus that reaches one all the same goes on to the scroll
  // bar.
  Picture1->onGotFocus = Picture2->onGotFocus = [this] { VScroll1->SetFocus(); };
  // The page keys scroll only on the scroll bar: on a button they take the
  // focus there, and the next one scrolls.
  cmdRead->onKeyDown = cmdCancel->onKeyDown = [this](int& keyCode, int) {
    if (keyCode < key::PageUp || keyCode > key::Home) return;
    // Zeroing the code keeps the key from being handled further by the button.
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
  Label19->SetCaption(
      std::string(CompareStatus(memory_ == Memory::Program ? CompareProgramMemory(s, op_) : CompareEeprom(s, op_))));
}

void CompareDialog::Redraw() {
  // Setting the maximum may move the value, whose change would draw again.
  if (drawing_) return;
  drawing_ = true;
  Session& s = mf_.session;
  // Built before the scroll maximum, which needs the count.
  const int mismatchCount = BuildMismatchList(s, memory_);
  const bool errorsOnly = Check1->Value() == 1;
  VScroll1->SetMax(CompareScrollMax(s.buffer, memory_, errorsOnly, mismatchCount));
  drawing_ = false;
  // The value is read only now, since SetMax may have moved it into the new range.
  const auto texts = CompareLines(s.buffer, memory_, errorsOnly, VScroll1->Value());
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->SetCaption(texts[i]);
}

}  // namespace vornix::ui

/*
 * Lays out the erase buttons from a table, adds CANCEL, and passes the chosen erase to the
 * callback given at construction. The erase handlers leave the form loaded, so several erases can
 * follow one another until CANCEL unloads it.
 */
#include "ui/bulk_erase_dialog.h"

#include "ui/dialog_controls.h"

namespace vornix::ui {

namespace {
constexpr int kButtonWidth = 22;
}  // namespace

BulkEraseDialog::BulkEraseDialog(forms::Application& app, Erase erase)
    : form(app, "BU", 2, 23, 19, 32), erase_(std::move(erase)) {
  form.SetCaption("Bulk Erase EEPROM Memory");
  form.SetColours(7, 0);
  const int col = (InsideWidth(form) - kButtonWidth) / 2;
  struct Choice {
    forms::CommandButton** button;
    const char* name;
    const char* caption;
    BulkEraseChoice choice;
  };
  const Choice choices[] = {
      {&cmdEntire, "cmdEntire", "&ENTIRE Device", BulkEraseChoice::Entire},
      {&cmdProgData, "cmdProgData", "PROGRAM &and DATA", BulkEraseChoice::ProgramAndData},
      {&cmdProg, "cmdProg", "&PROGRAM area only", BulkEraseChoice::ProgramOnly},
      {&cmdData, "cmdData", "&DATA area only", BulkEraseChoice::DataOnly},
  };
  int row = 1;
  // Each handler copies its choice, because the table is gone once the constructor returns.
  for (const Choice& c : choices) {
    *c.button = &AddButton(form, c.name, c.caption, row, col, kButtonWidth);
    (*c.button)->onClick = [this, choice = c.choice] {
      // Calling an empty std::function would throw, so without a callback the press does nothing.
      if (erase_) erase_(choice);
    };
    row += 3;
  }
  // After buttons at rows 1, 4, 7 and 10 the loop leaves row at 13, so CANCEL goes to row 14, one
  // row further off.
  cmdCancel = &AddButton(form, "cmdCancel", "CANCEL", row + 1, col, kButtonWidth);
  cmdCancel->SetCancel(true);
  cmdCancel->onClick = [this] { form.Unload(); };
}

void BulkEraseDialog::Show() {
  form.Load();
  form.ShowModal();
}

}  // namespace vornix::ui

/*
 * Writes one value over an address range, or clears or zeroes a whole area, in program memory or
 * data EEPROM. The choice of memory is fixed in eepromPage at construction and used for limits,
 * defaults and writes alike. The operations change session.buffer first, then pass the resulting
 * BufferRefresh to the main window and unload the form. A range that CheckFill refuses changes
 * nothing and keeps the form open.
 */
#include "ui/fill_dialog.h"

#include "buffer/buffer_ops.h"
#include "buffer/editor.h"
#include "buffer/id_editor.h"
#include "ui/dialog_controls.h"
#include "ui/main_window.h"

namespace vornix::ui {

// Replaces any key, change and focus handlers the field already had. They hold references to app
// and field, so both must outlive their use.
void MakeHexField(forms::Application& app, forms::TextBox& field) {
  field.SetMaxLength(static_cast<int>(kHexFieldLength));
  field.onKeyPress = [&app, &field](int& ch) {
    KeyContext context;
    // Counts code points, not bytes, so a character that takes several bytes in UTF-8 counts once.
    context.textLength = forms::Utf32(field.Text()).size();
    context.cursor = static_cast<std::size_t>(field.CaretPos());
    context.hasSelection = field.SelLength() > 0;
    context.insertMode = app.InsertMode();
    ch = HexKeyFilter(ch, context);
  };
  field.onChange = [&field] {
    // Setting the text may raise the change again; the box is then empty, the test fails and it
    // ends there.
    if (field.Text() == " ") field.SetText("");
  };
  field.onGotFocus = [&app, &field] {
    if (!app.LeftButtonDown()) field.SelectAll();
  };
}

FillDialog::FillDialog(MainWindow& mainWindow)
    : mf(mainWindow), eepromPage(mainWindow.EepromPageShown()), form(mainWindow.app, "FI", 3, 9, 16, 60) {
  form.SetCaption("Buffer Memory Fill");
  form.SetColours(7, 0);
  Label1 = &AddLabel(form, "Label1", "START Address:", 2, 3, 14);
  txtStart = &form.Add<forms::TextBox>("txtStart", 1, 18, 3, 7);
  Label2 = &AddLabel(form, "Label2", "END Address:", 5, 5, 12);
  txtEnd = &form.Add<forms::TextBox>("txtEnd", 4, 18, 3, 7);
  Label7 = &AddLabel(form, "Label7", "MAX:", 4, 26, 4);
  lblMaxEnd = &AddLabel(form, "lblMaxEnd", "", 5, 26, 4);
  Label3 = &AddLabel(form, "Label3", "DATA Value:", 8, 6, 11);
  txtData = &form.Add<forms::TextBox>("txtData", 7, 18, 3, 7);
  Frame1 = &form.Add<forms::PictureBox>("Frame1", 1, 34, 9, 21);
  Frame1->SetCaption("BULK FILL:");
  Frame1->SetTabStop(false);
  cmd3FFF = &AddButton(form, "cmd3FFF", "&Clear ALL", 1, 2, 15, Frame1);
  cmd0000 = &AddButton(form, "cmd0000", "&Zero ALL", 4, 2, 15, Frame1);
  cmdOK = &AddButton(form, "cmdOK", "OK", 11, 18, 10);
  cmdOK->SetDefault(true);
  cmdCancel = &AddButton(form, "cmdCancel", "CANCEL", 11, 30, 10);
  cmdCancel->SetCancel(true);
  for (forms::TextBox* t : {txtStart, txtEnd, txtData}) MakeHexField(mf.app, *t);

  // Worked out at each call, so the load and a click on MAX both show the top address as the
  // buffer stands then.
  const auto topText = [this] { return Hex4(EditTop(mf.session.buffer, eepromPage)); };
  form.onLoad = [this, topText] {
    txtStart->SetText("0000");
    txtEnd->SetText("0000");
    txtData->SetText(eepromPage ? "FF" : "3FFF");
    lblMaxEnd->SetCaption(topText());
    txtStart->SetFocus();
    txtStart->SelectAll();
  };
  // Makes the top address the end of the range and goes on to the data field, so a fill up to the
  // end needs no typed END address.
  Label7->onClick = [this, topText] {
    lblMaxEnd->SetCaption(topText());
    txtEnd->SetText(lblMaxEnd->Caption());
    txtData->SetFocus();
  };
  cmdOK->onClick = [this] { Ok(); };
  cmd3FFF->onClick = [this] { ClearAll(); };
  cmd0000->onClick = [this] { ZeroAll(); };
  cmdCancel->onClick = [this] { form.Unload(); };
}

void FillDialog::Ok() {
  const auto range = CheckFill(txtStart->Text(), txtEnd->Text(), txtData->Text(), mf.session.buffer, eepromPage);
  if (!range.ok()) {
    const FillRefusal& refusal = range.error();
    mf.app.Beep();
    mf.app.MessageBox(refusal.notice.text, forms::MsgButtons::Ok, refusal.notice.title);
    // Leads the user to the field that was refused, with its text selected so that the next key
    // replaces it.
    forms::TextBox* field = refusal.field == FillField::Start ? txtStart
                            : refusal.field == FillField::End ? txtEnd
                                                              : txtData;
    field->SetFocus();
    field->SelectAll();
    return;
  }
  Buffer& buffer = mf.session.buffer;
  // CheckFill was given the same eepromPage, so the range was judged against the memory written
  // here.
  if (eepromPage)
    mf.ApplyRefresh(FillEeprom(buffer, range->start, range->end, range->value));
  else
    mf.ApplyRefresh(FillProgram(buffer, range->start, range->end, range->value));
  form.Unload();
}

// Ignores the three entry fields and asks no question before erasing.
void FillDialog::ClearAll() {
  Buffer& buffer = mf.session.buffer;
  BufferRefresh r;
  if (eepromPage) {
    // The assignment replaces r as a whole, so flags of its own can only be added after it.
    r = EraseEeprom(buffer);
    r.eepromPage = true;
  } else {
    // As Clear Buffer: the file the buffer came from is no longer what it holds.
    r = EraseProgram(buffer);
    r.scrollToTop = true;
    r.programPage = true;
    r.forgetFile = true;
  }
  mf.ApplyRefresh(r);
  form.Unload();
}

void FillDialog::ZeroAll() {
  Buffer& buffer = mf.session.buffer;
  BufferRefresh r;
  if (eepromPage) {
    r = ZeroEeprom(buffer);
    r.eepromPage = true;
  } else {
    // Unlike ClearAll, this adds no scrollToTop, so that flag stays as ZeroProgram returned it.
    r = ZeroProgram(buffer);
    r.forgetFile = true;
    r.programPage = true;
  }
  mf.ApplyRefresh(r);
  form.Unload();
}

void ShowFillDialog(MainWindow& mf) {
  // The handlers refer to this local object, which is sound because the modal call returns before
  // it is destroyed.
  FillDialog dialog(mf);
  dialog.form.Load();
  dialog.form.ShowModal();
}

}  // namespace vornix::ui

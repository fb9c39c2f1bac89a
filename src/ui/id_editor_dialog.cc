/*
 * Edits the buffer's device ID in a modal form that starts from the ID and checksum the main
 * window shows. The ID is then typed and checked, taken from the checksum, or cleared. Each of
 * these changes the buffer, marks the program side unsaved, brings the window's display up to date
 * and unloads the form. CANCEL and refused entries leave the buffer alone.
 */
#include "ui/id_editor_dialog.h"

#include "buffer/buffer_ops.h"
#include "buffer/checksum.h"
#include "buffer/id_editor.h"
#include "ui/dialog_controls.h"
#include "ui/main_window.h"

namespace vornix::ui {

IdEditorDialog::IdEditorDialog(MainWindow& mainWindow) : mf(mainWindow), form(mainWindow.app, "ED", 3, 20, 15, 38) {
  form.SetCaption(" Edit Device ID ");
  form.SetColours(7, 0);
  Label1 = &form.Add<forms::Label>("Label1", 2, 2, 1, 10);
  Label1->SetCaption("Device ID:");
  Text1 = &form.Add<forms::TextBox>("Text1", 1, 13, 3, 11);
  Label2 = &form.Add<forms::Label>("Label2", 5, 11, 1, 11);
  Label2->SetCaption("Checksum = ");
  lblChecksum = &form.Add<forms::Label>("lblChecksum", 5, 22, 1, 4);
  cmdChecksum = &AddButton(form, "cmdChecksum", "CHECKSUM", 7, 5, 12);
  cmdClearID = &AddButton(form, "cmdClearID", "CLEAR ID", 7, 19, 12);
  cmdOK = &AddButton(form, "cmdOK", "OK", 10, 5, 12);
  cmdOK->SetDefault(true);
  cmdCancel = &AddButton(form, "cmdCancel", "CANCEL", 10, 19, 12);
  cmdCancel->SetCancel(true);

  form.onLoad = [this] {
    Text1->SetText(mf.lblID->Caption());
    lblChecksum->SetCaption(mf.window.checksumText);
  };
  Text1->onGotFocus = [this] {
    if (!mf.app.LeftButtonDown()) Text1->SelectAll();
  };
  Text1->onKeyPress = [this](int& ch) {
    KeyContext context;
    context.textLength = Utf32Length(Text1->Text());
    context.cursor = static_cast<std::size_t>(Text1->CaretPos());
    context.hasSelection = Text1->SelLength() > 0;
    context.insertMode = mf.app.InsertMode();
    // The length limit is passed explicitly, since an ID is longer than the entries the filter's
    // default serves.
    ch = HexKeyFilter(ch, context, kIdTextLength);
  };
  Text1->onChange = [this] {
    const std::string text = Text1->Text();
    const std::string emptied = EmptyIfSingleBlank(text);
    // Text is set only when it differs; setting it each time could make this handler call itself
    // without end.
    if (emptied != text) Text1->SetText(emptied);
  };
  cmdOK->onClick = [this] { Ok(); };
  cmdChecksum->onClick = [this] { TakeChecksum(); };
  cmdClearID->onClick = [this] { ClearIdAndClose(); };
  cmdCancel->onClick = [this] { form.Unload(); };
}

std::size_t IdEditorDialog::Utf32Length(const std::string& text) { return forms::Utf32(text).size(); }

void IdEditorDialog::Ok() {
  const IdEntry entry = CheckIdEntry(Text1->Text());
  switch (entry.verdict) {
    case IdEntryVerdict::Accepted:
      SetId(mf.session.buffer, entry.ids);
      // Adds to the areas already marked, so an unsaved EEPROM stays marked.
      mf.state.unsavedAreas |= stored::kProgramSide;
      mf.ShowId();
      form.Unload();
      return;
    // The text is kept unselected, so missing digits can be added to it; the case below selects it
    // all, so the next key replaces it.
    case IdEntryVerdict::WrongLength:
      mf.app.Beep();
      Text1->SetFocus();
      return;
    case IdEntryVerdict::TooLarge:
      mf.app.Beep();
      mf.app.MessageBox(kIdTooLargeMessage, forms::MsgButtons::Ok, kIdTooLargeTitle);
      Text1->SetFocus();
      Text1->SelectAll();
      return;
  }
}

// Works from the checksum text the window holds and disregards whatever was typed in Text1.
void IdEditorDialog::TakeChecksum() {
  TrackChecksum(mf.session.buffer, mf.window.checksumText);
  mf.state.unsavedAreas |= stored::kProgramSide;
  mf.ShowId();
  form.Unload();
}

void IdEditorDialog::ClearIdAndClose() {
  // ClearId changes the buffer and returns what needs redrawing, so this path uses ApplyRefresh
  // where the others call ShowId.
  mf.ApplyRefresh(ClearId(mf.session.buffer, mf.session.trackChecksum));
  mf.state.unsavedAreas |= stored::kProgramSide;
  form.Unload();
}

void ShowIdEditor(MainWindow& mf) {
  IdEditorDialog dialog(mf);
  dialog.form.Load();
  dialog.form.ShowModal();
}

}  // namespace vornix::ui

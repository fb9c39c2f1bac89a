#include "ui/main_window.h"

#include <fmt/format.h>

#include "buffer/checksum.h"
#include "buffer/editor.h"
#include "core/start_up.h"
#include "ui/dialog_controls.h"
#include "ui/memory_pages.h"

namespace vornix::ui {

using forms::Align;
using forms::CheckBox;
using forms::CommandButton;
using forms::Control;
using forms::Label;
using forms::OptionButton;
using forms::PictureBox;
using forms::TextBox;
using forms::VScrollBar;

namespace {

PictureBox& AddPanel(forms::Form& f, const char* name, int row, int col, int height, int width, int fg, int bg,
                     Control* parent = nullptr) {
  PictureBox& p = f.Add<PictureBox>(name, row, col, height, width, parent);
  p.SetColours(fg, bg);
  // A framed panel passes the focus on; Tab does not stop on it.
  p.SetTabStop(false);
  return p;
}

}  // namespace

MainWindow::MainWindow(forms::Application& application, ProgramState& programState)
    : app(application), state(programState), session(programState.session), form(application, "MF", 0, 0, 25, 80) {
  form.SetBorder(forms::BorderStyle::None);
  form.SetColours(7, 6);
  BuildMenu();
  BuildControls();
  WireDispatch();
  WireKeysAndFocus();
  WireEditor();
}

void MainWindow::BuildControls() {
  forms::Form& f = form;
  // Status row.
  // clang-format off
  static constexpr ControlRow<MainWindow> kStatusRow[] = {
      //        member                                 name                        caption      row col width fg bg
      LabelRow( &MainWindow::Label12,                  "Label12",                  "DEVICE:",   0,  50, 8,    7, 1),
      LabelRow( &MainWindow::label49,                  "label49",                  "",          1,  2,  8,    7, 5),
      LabelRow( &MainWindow::Label32,                  "Label32",                  "N:",        1,  13, 3,    7, 1),
      LabelRow( &MainWindow::lblProgrammingIterationN, "lblProgrammingIterationN", "--",        1,  16, 3,    7, 15),
      LabelRow( &MainWindow::Label11,                  "Label11",                  "ID:",       1,  20, 4,    7, 1),
      LabelRow( &MainWindow::lblID,                    "lblID",                    "********",  1,  24, 8,    7, 15),
      LabelRow( &MainWindow::Label31,                  "Label31",                  "Checksum:", 1,  34, 9,    7, 1),
      LabelRow( &MainWindow::lblChecksum,              "lblChecksum",              "XXXX",      1,  44, 5,    7, 15),
      LabelRow( &MainWindow::lblDevice,                "lblDevice",                "16CXXX",    1,  51, 6,    7, 15),
  };
  // clang-format on
  AddRows(f, *this, kStatusRow);

  // Program-memory page.
  Picture4 = &AddPanel(f, "Picture4", 2, 1, 18, 56, 3, 14);
  for (int i = 0; i < kProgramPageLines; ++i) {
    const std::string name = fmt::format("Label{}", 15 + i);
    programLines[static_cast<std::size_t>(i)] = &AddColouredLabel(f, name.c_str(), "", i, 0, 54, 3, 1, Picture4);
  }
  programEditCell = &AddColouredLabel(f, "programEditCell", "", 0, 0, 4, 1, 3, Picture4);
  programEditCell->SetVisible(false);
  VScroll1 = &f.Add<VScrollBar>("VScroll1", 2, 57, 18, 1);
  VScroll1->SetMin(0);
  VScroll1->SetMax(496);
  VScroll1->SetSmallChange(1);
  VScroll1->SetLargeChange(15);
  // The wheel over the listing scrolls it as over its scroll bar.
  Picture4->onWheel = [this](int lines) {
    if (VScroll1->EffectivelyEnabled()) VScroll1->SetValue(VScroll1->Value() + lines * VScroll1->SmallChange());
  };

  // Key hints over the buttons, then the buttons.
  // clang-format off
  static constexpr ControlRow<MainWindow> kCommandRows[] = {
      //        member                   name          caption    row col width fg bg
      LabelRow( &MainWindow::Label2,     "Label2",     "Alt-X",   20, 4,  6,    7, 4),
      LabelRow( &MainWindow::Label1,     "Label1",     "F1",      20, 16, 3,    7, 4),
      LabelRow( &MainWindow::Label3,     "Label3",     "F4",      20, 27, 3,    7, 4),
      LabelRow( &MainWindow::lblProgram, "lblProgram", "F5",      20, 39, 3,    7, 4),
      LabelRow( &MainWindow::lblVerify,  "lblVerify",  "F6",      20, 50, 3,    7, 4),
      LabelRow( &MainWindow::lblBlank,   "lblBlank",   "F7",      20, 62, 3,    7, 4),
      LabelRow( &MainWindow::lblRead,    "lblRead",    "F8",      20, 73, 3,    7, 4),
      ButtonRow(&MainWindow::cmdExit,    "cmdExit",    "EXIT",    21, 1,  10),
      ButtonRow(&MainWindow::cmdDevice,  "cmdDevice",  "DEVICE",  21, 12, 10),
      ButtonRow(&MainWindow::cmdEdit,    "cmdEdit",    "EDIT",    21, 23, 10),
      ButtonRow(&MainWindow::cmdProgram, "cmdProgram", "PROGRAM", 21, 34, 11),
      ButtonRow(&MainWindow::cmdVerify,  "cmdVerify",  "VERIFY",  21, 46, 10),
      ButtonRow(&MainWindow::cmdBlank,   "cmdBlank",   "BLANK",   21, 57, 11),
      ButtonRow(&MainWindow::cmdRead,    "cmdRead",    "READ",    21, 69, 10),
  };
  // clang-format on
  AddRows(f, *this, kCommandRows);

  BuildConfigPanels();
  BuildEepromPage();
  BuildEditorPanel();

  // The scroll bar is where the keys work: it comes first in the tab order.
  VScroll1->SetTabIndex(-1);
}

void MainWindow::BuildConfigPanels() {
  forms::Form& f = form;
  Picture3 = &AddPanel(f, "Picture3", 0, 59, 7, 20, 7, 0);
  Label9 = &AddColouredLabel(f, "Label9", "OSCILLATOR TYPE", 0, 1, 16, 7, 1, Picture3);
  optRC = &f.Add<OptionButton>("optRC", 1, 1, 1, 6, Picture3);
  optRC->SetCaption("&RC");
  optLP = &f.Add<OptionButton>("optLP", 2, 1, 1, 6, Picture3);
  optLP->SetCaption("&LP");
  optXT = &f.Add<OptionButton>("optXT", 3, 1, 1, 6, Picture3);
  optXT->SetCaption("X&T");
  optHS = &f.Add<OptionButton>("optHS", 4, 1, 1, 6, Picture3);
  optHS->SetCaption("&HS");
  optINT = &f.Add<OptionButton>("optINT", 4, 10, 1, 7, Picture3);
  optINT->SetCaption("&INT");
  optINT->SetValue(true);
  optINT->SetEnabled(false);

  Picture2 = &AddPanel(f, "Picture2", 7, 59, 6, 20, 7, 0);
  Label10 = &AddColouredLabel(f, "Label10", "TIMERS / BOD", 0, 3, 13, 7, 1, Picture2);
  chkWDT = &f.Add<CheckBox>("chkWDT", 1, 6, 1, 7, Picture2);
  chkWDT->SetCaption("&WDT");
  chkPUT = &f.Add<CheckBox>("chkPUT", 2, 6, 1, 7, Picture2);
  chkPUT->SetCaption("P&UT");
  chkBOD = &f.Add<CheckBox>("chkBOD", 3, 6, 1, 8, Picture2);
  chkBOD->SetCaption("&BOD");

  Picture1 = &AddPanel(f, "Picture1", 13, 59, 7, 20, 7, 2);
  Label13 = &AddColouredLabel(f, "Label13", "CODE/DATA PROTECT", 0, 0, 18, 7, 1, Picture1);
  optCodeProtectOff = &f.Add<OptionButton>("optCodeProtectOff", 1, 1, 1, 7, Picture1);
  optCodeProtectOff->SetCaption("OFF");
  optCodeProtectOneHalf = &f.Add<OptionButton>("optCodeProtectOneHalf", 2, 1, 1, 7, Picture1);
  optCodeProtectOneHalf->SetCaption("1/2");
  optCodeProtectThreeFourths = &f.Add<OptionButton>("optCodeProtectThreeFourths", 3, 1, 1, 7, Picture1);
  optCodeProtectThreeFourths->SetCaption("3/4");
  optCodeProtectAll = &f.Add<OptionButton>("optCodeProtectAll", 4, 1, 1, 7, Picture1);
  optCodeProtectAll->SetCaption("ALL");
  optCodeProtectAll->SetValue(true);
  chkCPP = &f.Add<CheckBox>("chkCPP", 1, 10, 1, 7, Picture1);
  chkCPP->SetCaption("CPP");
  chkCPP->SetEnabled(false);
  chkCPU = &f.Add<CheckBox>("chkCPU", 2, 10, 1, 7, Picture1);
  chkCPU->SetCaption("CPU");
  chkCPU->SetEnabled(false);
  chkCPC = &f.Add<CheckBox>("chkCPC", 3, 10, 1, 7, Picture1);
  chkCPC->SetCaption("CPC");
  chkCPC->SetEnabled(false);
  chkDP = &f.Add<CheckBox>("chkDP", 4, 10, 1, 6, Picture1);
  chkDP->SetCaption("DP");
}

void MainWindow::BuildEepromPage() {
  forms::Form& f = form;
  picEEdata = &f.Add<PictureBox>("picEEdata", 0, 1, 20, 57);
  picEEdata->SetColours(7, 0);
  picEEdata->SetVisible(false);
  // Like the other panels, these take the focus only from code or a click:
  // as tab stops they would hold an invisible focus, and picEEdata, which
  // hands the focus to the open editor, would close the Tab cycle before
  // the page's buttons.
  picEEdata->SetTabStop(false);
  Picture5 = &f.Add<PictureBox>("Picture5", 0, 1, 18, 40, picEEdata);
  Picture5->SetColours(3, 0);
  Picture5->SetTabStop(false);
  static const char* const kNames[] = {"lblone",  "lbltwo", "lblthree", "lblfour",
                                       "lblfive", "lblsix", "lblseven", "lbleight"};
  for (int i = 0; i < kEepromPageLines; ++i)
    eepromLines[static_cast<std::size_t>(i)] = &AddColouredLabel(f, kNames[i], "", i, 0, 42, 3, 1, Picture5);
  eepromEditCell = &AddColouredLabel(f, "eepromEditCell", "", 0, 0, 2, 1, 3, Picture5);
  eepromEditCell->SetVisible(false);
  VScroll2 = &f.Add<VScrollBar>("VScroll2", 0, 41, 18, 1, picEEdata);
  VScroll2->SetEnabled(false);
  // The column beside the listing.
  // clang-format off
  static constexpr ControlRow<MainWindow> kEepromColumn[] = {
      //        member                     name            caption         row col width fg bg
      LabelRow( &MainWindow::Label8,       "Label8",       "DATA EEPROM ", 0,  43, 11,   7, 1),
      LabelRow( &MainWindow::Label14,      "Label14",      "MEMORY AREA",  1,  43, 11,   7, 1),
      LabelRow( &MainWindow::Label36,      "Label36",      "PIC16C8X",     2,  43, 11,   7, 15),
      ButtonRow(&MainWindow::Command3,     "Command3",     "&CLEAR",       4,  43, 11),
      ButtonRow(&MainWindow::Command2,     "Command2",     "F&ILL",        7,  43, 11),
      LabelRow( &MainWindow::Label33,      "Label33",      " DATA EE ",    11, 44, 9,    0, 12),
      ButtonRow(&MainWindow::cmdEraseData, "cmdEraseData", "E&RASE",       12, 43, 11),
      ButtonRow(&MainWindow::Command1,     "Command1",     "EXIT &BACK",   15, 43, 11),
  };
  // clang-format on
  AddRows(f, *this, kEepromColumn, picEEdata);
  Label36->SetAlignment(Align::Centre);
}

void MainWindow::BuildEditorPanel() {
  forms::Form& f = form;
  picEditMem = &f.Add<PictureBox>("picEditMem", 0, 59, 20, 20);
  picEditMem->SetColours(7, 4);
  picEditMem->SetVisible(false);
  picEditMem->SetTabStop(false);
  Label6 = &AddColouredLabel(f, "Label6", "EDIT MEMORY", 0, 2, 16, 7, 5, picEditMem);
  Label6->SetAlignment(Align::Centre);
  cmdINC = &AddButton(f, "cmdINC", "INC&+", 1, 11, 6, picEditMem);
  Label4 = &AddColouredLabel(f, "Label4", "ADDRESS:", 2, 2, 8, 7, 1, picEditMem);
  txtAddress = &f.Add<TextBox>("txtAddress", 3, 2, 3, 7, picEditMem);
  txtAddress->SetText("0000");
  cmdDEC = &AddButton(f, "cmdDEC", "DEC&-", 4, 11, 6, picEditMem);
  Label5 = &AddColouredLabel(f, "Label5", "DATA:", 7, 2, 5, 7, 1, picEditMem);
  txtData = &f.Add<TextBox>("txtData", 8, 2, 3, 7, picEditMem);
  txtData->SetText("3FFF");
  Label7 = &AddColouredLabel(f, "Label7", "ASCII:", 8, 11, 6, -1, -1, picEditMem);
  lblEditAscii = &AddColouredLabel(f, "lblEditAscii", "", 9, 12, 3, 1, 15, picEditMem);
  lblEditAscii->SetAlignment(Align::Centre);
  chkASCIIMode = &f.Add<CheckBox>("chkASCIIMode", 11, 2, 1, 14, picEditMem);
  chkASCIIMode->SetCaption("&ASCII Mode");
  cmdEditOK = &AddButton(f, "cmdEditOK", "OK", 12, 4, 10, picEditMem);
  cmdEditOK->SetDefault(true);
  cmdEditExit = &AddButton(f, "cmdEditExit", "CANCEL", 15, 4, 10, picEditMem);
  cmdEditExit->SetCancel(true);
}

// --- Display helpers ---

void MainWindow::DrawProgramPage() {
  if (drawingPage_) return;
  drawingPage_ = true;
  // Setting the maximum may move the value, whose change would draw again.
  VScroll1->SetMax(ProgramPageMaximum(session.buffer.programTop));
  drawingPage_ = false;
  const int first = VScroll1->Value() * kWordsPerLine;
  for (int i = 0; i < kProgramPageLines; ++i)
    programLines[static_cast<std::size_t>(i)]->SetCaption(ProgramPageLine(session.buffer, first + kWordsPerLine * i));
  UpdateEditHighlight();
}

void MainWindow::DrawEepromPage() {
  for (int i = 0; i < kEepromPageLines; ++i)
    eepromLines[static_cast<std::size_t>(i)]->SetCaption(EepromPageLine(session.buffer, kWordsPerLine * i));
  UpdateEditHighlight();
}

void MainWindow::ShowId() { lblID->SetCaption(JoinedIdText(session.buffer)); }

void MainWindow::UpdateChecksum() {
  const bool idChanged = vornix::UpdateChecksum(session.buffer, Device(), session.protectChoice, session.trackChecksum,
                                                window.checksumText);
  lblChecksum->SetCaption(window.checksumText);
  if (idChanged) ShowId();
}

void MainWindow::ConfigToControls() {
  const ConfigControls c = vornix::ConfigToControls(session.buffer.config, Device());
  switch (c.oscillator) {
    case Oscillator::LP: optLP->SetValue(true); break;
    case Oscillator::XT: optXT->SetValue(true); break;
    case Oscillator::HS: optHS->SetValue(true); break;
    case Oscillator::RC: optRC->SetValue(true); break;
  }
  chkWDT->SetValue(c.wdt ? 1 : 0);
  chkPUT->SetValue(c.put ? 1 : 0);
  if (c.bod) chkBOD->SetValue(*c.bod ? 1 : 0);
  if (c.dp) chkDP->SetValue(*c.dp ? 1 : 0);
  switch (c.protect) {
    case ProtectChoice::Off: optCodeProtectOff->SetValue(true); break;
    case ProtectChoice::ThreeFourths: optCodeProtectThreeFourths->SetValue(true); break;
    case ProtectChoice::OneHalf: optCodeProtectOneHalf->SetValue(true); break;
    case ProtectChoice::All: optCodeProtectAll->SetValue(true); break;
  }
  session.protectChoice = c.protect;
}

void MainWindow::ApplyDeviceControls(const DeviceControls& c) {
  mnuProgIDOnly->SetEnabled(c.mnuProgIDOnly);
  mnueditID->SetEnabled(c.mnueditID);
  mnuclearID->SetEnabled(c.mnuclearID);
  mnuVerID->SetEnabled(c.mnuVerID);
  mnuTrackChecksum->SetEnabled(c.mnuTrackChecksum);
  mnuReadID->SetEnabled(c.mnuReadID);
  mnuEEoptions->SetEnabled(c.mnuEEoptions);
  mnuBulkErase->SetEnabled(c.mnuBulkErase);
  mnuautopgm->SetEnabled(c.mnuautopgm);
  chkBOD->SetEnabled(c.chkBODEnabled);
  chkBOD->SetValue(c.chkBODValue ? 1 : 0);
  chkDP->SetEnabled(c.chkDPEnabled);
  ApplyDeviceToBuffer(session.buffer, c);
  txtAddress->SetText(c.txtAddress);
  lblProgrammingIterationN->SetCaption(c.lblProgrammingIterationN);
}

void MainWindow::ApplyProtectEnables(const ProtectEnables& e) {
  optCodeProtectThreeFourths->SetEnabled(e.threeFourths);
  optCodeProtectOneHalf->SetEnabled(e.oneHalf);
}

void MainWindow::ForgetFile() {
  state.hexFileName.clear();
  window.shortName.clear();
  label49->SetCaption("");
}

void MainWindow::ApplyRefresh(const BufferRefresh& r) {
  if (r.configControls) ConfigToControls();
  if (r.untickDp) chkDP->SetValue(0);
  if (r.checksum) UpdateChecksum();
  if (r.lblId) ShowId();
  if (r.enableProgIdOnly) mnuProgIDOnly->SetEnabled(true);
  if (r.scrollToTop) VScroll1->SetValue(0);
  if (r.programPage) DrawProgramPage();
  if (r.eepromPage) DrawEepromPage();
  if (r.forgetFile) ForgetFile();
  if (r.editorFields) RefreshEditor();
  if (r.editorData) {
    txtData->SetText(Hex4(session.buffer.editValue));
    ShowEditChar();
  }
  switch (r.focus) {
    case BufferRefresh::Focus::Unchanged: break;
    case BufferRefresh::Focus::EepromPage: picEEdata->SetFocus(); break;
    case BufferRefresh::Focus::ProgramScroll: VScroll1->SetFocus(); break;
  }
}

void MainWindow::HighlightKeyHint(KeyHint button, bool on) {
  Label* hint = button == KeyHint::Program  ? lblProgram
                : button == KeyHint::Verify ? lblVerify
                : button == KeyHint::Blank  ? lblBlank
                                            : lblRead;
  hint->SetBackColor(on ? 14 : 4);
  // The window is not repainted while an operation runs: show it now, and
  // only it.
  app.PaintOver(*hint);
}

void MainWindow::HomeFocus() {
  if (EepromPageShown())
    picEEdata->SetFocus();
  else
    VScroll1->SetFocus();
}

void MainWindow::ShowEditChar() { lblEditAscii->SetCaption(CharacterOfValue(session.buffer.editValue)); }

void MainWindow::RefreshEditor() {
  if (!EditorOpen()) return;
  txtAddress->SetText(Hex4(session.buffer.editAddress));
  if (EepromPageShown())
    ReadEepromCell(session.buffer);
  else
    ReadProgramCell(session.buffer);
  txtData->SetText(Hex4(session.buffer.editValue));
  ShowEditChar();
  txtData->SetFocus();
  txtData->SelectAll();
  UpdateEditHighlight();
}

void MainWindow::SelectCell(int address) {
  session.buffer.editAddress = address;
  RefreshEditor();
}

// --- Start-up ---

void MainWindow::StartUp() {
  form.Load();
  const DeviceSelection sel = StartUpDevice(state);
  lblDevice->SetCaption(sel.lblDevice);
  ApplyProtectEnables(sel.protect);
  ApplyDeviceControls(sel.controls);
  ShowId();
  ConfigToControls();
  DrawProgramPage();
  UpdateChecksum();
}

}  // namespace vornix::ui

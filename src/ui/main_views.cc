// The main window's keys, focus rules and view changes: the program page or
// the data EEPROM page, each with or without the memory editor panel.
#include <fmt/format.h>

#include "ui/main_window.h"
#include "ui/memory_pages.h"

namespace vornix::ui {

namespace key = forms::key;

namespace {
constexpr int kToneHz = 2000;
constexpr double kToneTicks = 0.5;
}  // namespace

void MainWindow::WireKeysAndFocus() {
  auto forward = [this](int& keyCode, int shift) { GlobalKeys(keyCode, shift); };
  for (forms::Control* c : std::initializer_list<forms::Control*>{VScroll1, VScroll2, picEEdata, Picture5, picEditMem,
                                                                  cmdEditOK, cmdEditExit, txtAddress, txtData})
    c->onKeyDown = forward;
  auto panel = [this](int& keyCode, int shift) { PanelKeys(keyCode, shift); };
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           optRC, optLP, optXT, optHS, optINT, chkWDT, chkPUT, chkBOD, chkDP, chkCPP, chkCPU, chkCPC, optCodeProtectOff,
           optCodeProtectOneHalf, optCodeProtectThreeFourths, optCodeProtectAll})
    c->onKeyDown = panel;

  // A framed panel never keeps the focus.
  for (forms::Control* p : std::initializer_list<forms::Control*>{Picture1, Picture2, Picture3, Picture4})
    p->onGotFocus = [this] {
      if (VScroll1->Visible()) VScroll1->SetFocus();
    };
  // Coming back to the memory view always shows current data.
  VScroll1->onGotFocus = [this] { DrawProgramPage(); };
  picEEdata->onGotFocus = [this] {
    if (!EditorOpen()) return;
    txtData->SetFocus();
    txtData->SelectAll();
  };
}

void MainWindow::GlobalKeys(int& keyCode, int shift) {
  if ((shift & forms::kAlt) == 0) return;
  const int code = keyCode;
  auto guarded = [this](void (DeviceCommands::*op)()) {
    if (!session.DemoMode) (deviceCommands().*op)();
  };
  switch (code) {
    case 'X':
      keyCode = 0;
      ExitProgram();
      break;
    case key::F5:
      keyCode = 0;
      guarded(&DeviceCommands::ProgramConfigBits);
      break;
    case key::F6:
      keyCode = 0;
      guarded(&DeviceCommands::VerifyConfigBits);
      break;
    case key::F8:
      keyCode = 0;
      guarded(&DeviceCommands::ReadConfigBits);
      break;
    default: break;
  }
}

void MainWindow::PanelKeys(int& keyCode, int shift) {
  if (keyCode >= key::PageUp && keyCode <= key::Home && Picture4->Visible()) {
    // The key only moves the focus; the next one scrolls.
    keyCode = 0;
    VScroll1->SetFocus();
    return;
  }
  GlobalKeys(keyCode, shift);
}

void MainWindow::OptionToggle(forms::MenuItem& item) {
  item.SetChecked(!item.Checked());
  app.Tone(kToneHz, kToneTicks);
}

void MainWindow::ShowEepromPage() {
  const bool wasShown = EepromPageShown();
  VScroll1->SetVisible(false);
  Picture4->SetVisible(false);
  picEEdata->SetVisible(true);
  cmdEditExit->SetEnabled(false);
  Label36->SetCaption(session.deviceName);
  if (!wasShown) {
    window.savedHexFileName = state.hexFileName;
    window.savedShortName = window.shortName;
    if (!state.hexFileName.empty()) ForgetFile();
  }
  cmdDevice->SetEnabled(false);
  DrawEepromPage();
  OpenEditorPanel();
  txtAddress->SetFocus();
  if (EditorOpen()) {
    session.buffer.editAddress = 0;
    txtAddress->SetText("0000");
    ReadEepromCell(session.buffer);
    txtData->SetText(fmt::format("{:04X}", session.buffer.editValue & 0xFFFF));
    txtAddress->SetFocus();
    txtAddress->SelectAll();
    ShowEditChar();
  }
  UpdateEditHighlight();
}

void MainWindow::LeaveEepromPage() {
  Picture4->SetVisible(true);
  VScroll1->SetVisible(true);
  cmdEditExit->SetEnabled(true);
  picEEdata->SetVisible(false);
  cmdDevice->SetEnabled(true);
  picEditMem->SetVisible(false);
  Picture1->SetVisible(true);
  Picture2->SetVisible(true);
  Picture3->SetVisible(true);
  session.buffer.editAddress = 0;
  RefreshEditor();
  VScroll1->SetFocus();
  window.shortName = window.savedShortName;
  state.hexFileName = window.savedHexFileName;
  label49->SetCaption(DoubleAmpersands(window.shortName));
  UpdateEditHighlight();
}

void MainWindow::OpenEditorPanel() {
  if (EditorOpen()) {
    txtAddress->SetFocus();
    return;
  }
  Picture1->SetVisible(false);
  Picture2->SetVisible(false);
  Picture3->SetVisible(false);
  picEditMem->SetVisible(true);
  session.buffer.editAddress = 0;
  txtAddress->SetText("0000");
  if (EepromPageShown())
    ReadEepromCell(session.buffer);
  else
    ReadProgramCell(session.buffer);
  txtData->SetText(fmt::format("{:04X}", session.buffer.editValue & 0xFFFF));
  txtAddress->SetFocus();
  ShowEditChar();
  UpdateEditHighlight();
}

void MainWindow::CloseEditorPanel() {
  picEditMem->SetVisible(false);
  Picture1->SetVisible(true);
  Picture2->SetVisible(true);
  Picture3->SetVisible(true);
  if (EepromPageShown())
    picEEdata->SetFocus();
  else
    VScroll1->SetFocus();  // the hidden panel's fields cannot keep it
  chkASCIIMode->SetValue(0);
  window.asciiMode = false;
  UpdateEditHighlight();
}

void MainWindow::New() {
  ApplyRefresh(NewBuffer(session.buffer, session.trackChecksum));
  // A fresh buffer asked for holds nothing to lose.
  state.unsavedAreas = 0;
  // The name put aside by the data EEPROM page goes too: leaving the page
  // must not show a file whose contents were just erased, or Save would write
  // the erased buffer over it.
  window.savedHexFileName.clear();
  window.savedShortName.clear();
  if (Picture4->Visible()) VScroll1->SetFocus();
  if (EditorOpen()) {
    picEditMem->SetVisible(false);
    Picture1->SetVisible(true);
    Picture2->SetVisible(true);
    Picture3->SetVisible(true);
    if (EepromPageShown()) picEEdata->SetFocus();
  }
  UpdateEditHighlight();
}

}  // namespace vornix::ui

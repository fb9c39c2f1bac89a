// The main window's event dispatch: each event to its operation. Handlers
// stay thin; the rules live in buffer/, device/ and the dialogs' units.
#include <cstdlib>

#include <fmt/format.h>

#include "ui/about_dialog.h"
#include "ui/config_memory_dialog.h"
#include "ui/device_dialog.h"
#include "ui/id_editor_dialog.h"
#include "ui/main_window.h"
#include "ui/memory_pages.h"
#include "ui/serial_numbers_dialog.h"

namespace vornix::ui {

namespace {

// The line's address: the first four characters of its caption.
int LineAddress(const forms::Label& line) {
  // Parsed as hexadecimal: a caption starting "01F8" gives 504. A caption without leading hex
  // digits gives 0.
  return static_cast<int>(std::strtol(line.Caption().substr(0, 4).c_str(), nullptr, 16));
}

}  // namespace

// Needs all the controls to exist already, since it assigns to their handlers. The command sets
// are looked up when an event arrives, not here, so InstallCommands may follow this call.
void MainWindow::WireDispatch() {
  form.onLoad = [this] {
    forms::ColourRoles& roles = app.Colours();
    roles.titleBarText = 15;
    roles.titleBarBackground = 5;
    roles.activeTitleBarText = 1;
    roles.scrollBarForeground = 1;
    roles.scrollBarBackground = 3;
    roles.selectedMenuItemText = 0;
    roles.selectedMenuItemBackground = 2;
    roles.accessKey = 4;
    roles.commandButtonText = 0;
  };

  // The chained assignment gives the button and its menu item the same handler, so both ways in
  // obey the same guards and focus rules.
  cmdProgram->onClick = mnuprog->onClick = [this] { ProgramCommand(); };
  cmdVerify->onClick = mnuverify->onClick = [this] { VerifyCommand(); };
  cmdBlank->onClick = mnublankcheck->onClick = [this] { BlankCommand(); };
  cmdRead->onClick = mnuread->onClick = [this] { ReadCommand(); };
  cmdDevice->onClick = mnumicrocontrollers->onClick = lblDevice->onClick =
      Label12->onClick = [this] { ShowDeviceDialog(); };
  cmdEdit->onClick = mnueditbuffer->onClick = [this] { OpenEditorPanel(); };
  cmdExit->onClick = mnuexit->onClick = [this] { ExitProgram(); };
  lblID->onClick = Label11->onClick = mnueditID->onClick = [this] { ShowIdEditor(*this); };
  mnuclearID->onClick = [this] { ClearIdCommand(); };
  mnuNew->onClick = [this] { New(); };

  mnuopenfile->onClick = [this] { fileCommands().OpenFile(); };
  mnusaveas->onClick = [this] { fileCommands().SaveAs(); };
  mnusavefile->onClick = [this] { fileCommands().SaveFile(); };
  mnushell->onClick = [this] { programCommands().DosShell(); };
  // The index is copied into the handler at wiring time, because the loop variable is gone when
  // the click comes.
  for (forms::MenuItem* item : mnuTopFiles)
    item->onClick = [this, i = item->Index()] { fileCommands().OpenRecentFile(i); };

  mnuclearbuffer->onClick = [this] { ClearBufferCommand(); };
  mnuclearfuses->onClick = [this] { ClearConfigCommand(); };
  mnufillbuffer->onClick = [this] {
    fileCommands().FillBuffer();
    state.unsavedAreas |= ShownAreas();  // also after a fill given up: one question too many loses nothing
    RefreshEditor();
  };
  mnuEEoptions->onClick = [this] { ShowEepromPage(); };

  // A device command without a programmer does nothing at all.
  auto guarded = [this](void (DeviceCommands::*op)()) {
    // DemoMode is tested at the click, not at wiring, so a programmer found or lost later is
    // respected. The pointer to a virtual member still calls the installed object's override.
    return [this, op] {
      if (!session.DemoMode) (deviceCommands().*op)();
    };
  };
  mnuprogramfuses->onClick = guarded(&DeviceCommands::ProgramConfigBits);
  mnuverifyfuses->onClick = guarded(&DeviceCommands::VerifyConfigBits);
  mnuReadConfig->onClick = guarded(&DeviceCommands::ReadConfigBits);
  mnuProgIDOnly->onClick = guarded(&DeviceCommands::ProgramIdOnly);
  mnuVerID->onClick = guarded(&DeviceCommands::VerifyIdOnly);
  mnuReadID->onClick = guarded(&DeviceCommands::ReadIdOnly);
  mnuBulkErase->onClick = [this] { deviceCommands().BulkErase(); };
  mnucompare->onClick = [this] { deviceCommands().CompareView(); };
  mnulptinfo->onClick = [this] { deviceCommands().PortInformation(); };

  // The toggle comes first and the session then copies the new tick; the other way round it would
  // lag one click behind. The three options below keep the same order.
  mnuautopgm->onClick = [this] {
    OptionToggle(*mnuautopgm);
    session.autoProgramEeprom = mnuautopgm->Checked();
  };
  mnuSmart_Vornix->onClick = [this] {
    OptionToggle(*mnuSmart_Vornix);
    session.smartAlgorithm = mnuSmart_Vornix->Checked();
  };
  mnuTrackChecksum->onClick = [this] {
    OptionToggle(*mnuTrackChecksum);
    session.trackChecksum = mnuTrackChecksum->Checked();
    // Switching tracking on brings the checksum up to date at once instead of waiting for the next
    // change to the buffer.
    if (session.trackChecksum) UpdateChecksum();
  };
  mnuTopFileOptions->onClick = [this] {
    OptionToggle(*mnuTopFileOptions);
    state.topFileOptions = mnuTopFileOptions->Checked();
    // Follows the assignment to state, so the menu is rebuilt from the new setting.
    fileCommands().RefreshRecentMenu();
  };

  mnureservedarea->onClick = [this] { ShowConfigMemory(*this); };
  mnuSerialNumbers->onClick = [this] { ShowSerialNumbers(*this); };
  mnuaboutvornix->onClick = mnuinfoAbout->onClick = [this] { ShowAboutBox(app); };

  // Configuration controls: each click rewrites its bits.
  optRC->onClick = [this] { ConfigClicked(ConfigControl::RC, true); };
  optLP->onClick = [this] { ConfigClicked(ConfigControl::LP, true); };
  optXT->onClick = [this] { ConfigClicked(ConfigControl::XT, true); };
  optHS->onClick = [this] { ConfigClicked(ConfigControl::HS, true); };
  chkWDT->onClick = [this] { ConfigClicked(ConfigControl::WDT, chkWDT->Value() == 1); };
  chkPUT->onClick = [this] { ConfigClicked(ConfigControl::PUT, chkPUT->Value() == 1); };
  chkBOD->onClick = [this] { ConfigClicked(ConfigControl::BOD, chkBOD->Value() == 1); };
  chkDP->onClick = [this] { ConfigClicked(ConfigControl::DP, chkDP->Value() == 1); };
  optCodeProtectOff->onClick = [this] { ProtectClicked(ProtectChoice::Off); };
  optCodeProtectOneHalf->onClick = [this] { ProtectClicked(ProtectChoice::OneHalf); };
  optCodeProtectThreeFourths->onClick = [this] { ProtectClicked(ProtectChoice::ThreeFourths); };
  optCodeProtectAll->onClick = [this] { ProtectClicked(ProtectChoice::All); };

  VScroll1->onChange = [this] { DrawProgramPage(); };

  // A click on a listed value moves the editor to that cell.
  for (forms::Label* line : programLines)
    line->onMouseDown = [this, line](int, int, int col, int) {
      const auto k = ProgramCellAtColumn(col);
      if (!k) return;
      // The cell's offset is added to the line's address: offset 3 on the line "0010" selects
      // 0013. A click on a column that holds no value has already returned.
      SelectCell(LineAddress(*line) + *k);
    };
  for (forms::Label* line : eepromLines)
    line->onMouseDown = [this, line](int, int, int col, int) {
      const auto k = EepromCellAtColumn(col);
      if (!k) return;
      SelectCell(LineAddress(*line) + *k);
    };

  // The data EEPROM page's buttons.
  Command1->onClick = [this] { LeaveEepromPage(); };
  Command2->onClick = [this] {
    fileCommands().FillBuffer();
    // The area is named outright instead of taken from ShownAreas(), as this button belongs to the
    // EEPROM page.
    state.unsavedAreas |= stored::kEeprom;
    RefreshEditor();
    picEEdata->SetFocus();
  };
  Command3->onClick = [this] {
    // Empties the buffer's copy only; cmdEraseData below is the one that goes to the device.
    vornix::EraseEeprom(session.buffer);
    state.unsavedAreas |= stored::kEeprom;
    DrawEepromPage();
    RefreshEditor();
    picEEdata->SetFocus();
  };
  cmdEraseData->onClick = [this] { EraseDataCommand(); };
  cmdEditExit->onClick = [this] { CloseEditorPanel(); };
}

// Only the addresses are kept. The caller owns the three objects, which must live as long as the
// window can use them; a second call replaces the first set.
void MainWindow::InstallCommands(DeviceCommands& device, FileCommands& files, ProgramCommands& program) {
  deviceCommands_ = &device;
  fileCommands_ = &files;
  programCommands_ = &program;
}

namespace {
template <class T>
T& Installed(T* commands) {
  // Stops the first use of a missing command set with a message that names the cause, where a null
  // reference would be undefined behaviour.
  if (commands == nullptr) throw std::logic_error("main window: its commands were never installed");
  return *commands;
}
}  // namespace

// The getters are const yet return a mutable reference, because constness here covers the stored
// pointer and not the object it points to.
DeviceCommands& MainWindow::deviceCommands() const { return Installed(deviceCommands_); }
FileCommands& MainWindow::fileCommands() const { return Installed(fileCommands_); }
ProgramCommands& MainWindow::programCommands() const { return Installed(programCommands_); }

void MainWindow::ExitProgram() { programCommands().ExitProgram(); }

// Does nothing on the EEPROM page or before a device dialog exists, so all the controls wired to
// it can call it unconditionally.
void MainWindow::ShowDeviceDialog() {
  // The device cannot change under the data EEPROM view.
  if (EepromPageShown() || deviceDialog == nullptr) return;
  VScroll1->SetFocus();
  deviceDialog->Open();
}

Memory MainWindow::ShownMemory() const { return EepromPageShown() ? Memory::DataEeprom : Memory::Program; }

void MainWindow::ProgramCommand() {
  if (session.DemoMode) return;
  // Taken once before the command runs, so the focus afterwards goes to the view the command
  // started from.
  const Memory memory = ShownMemory();
  deviceCommands().Program(memory);
  if (memory == Memory::DataEeprom)
    picEEdata->SetFocus();
  else
    VScroll1->SetFocus();
}

// On the EEPROM page the focus moves after the check, on the program page before it; the latter
// gets no focus call afterwards.
void MainWindow::VerifyCommand() {
  if (session.DemoMode) return;
  const Memory memory = ShownMemory();
  // The program memory's verify starts on the memory view.
  if (memory == Memory::Program) VScroll1->SetFocus();
  deviceCommands().Verify(memory);
  if (memory == Memory::DataEeprom) picEEdata->SetFocus();
}

void MainWindow::BlankCommand() {
  if (session.DemoMode) return;
  const Memory memory = ShownMemory();
  if (memory == Memory::Program) VScroll1->SetFocus();
  deviceCommands().BlankCheck(memory);
  // An open editor gets the focus back with its value selected, ready to be typed over. With it
  // closed, the focus is not moved again.
  if (EditorOpen()) {
    txtData->SetFocus();
    txtData->SelectAll();
  }
}

void MainWindow::ReadCommand() {
  if (session.DemoMode) return;
  const Memory memory = ShownMemory();
  // Read returns no result, so the areas are marked unsaved below whether or not the device was
  // read.
  deviceCommands().Read(memory);
  // Program memory's READ reads the data EEPROM too.
  state.unsavedAreas |= memory == Memory::DataEeprom ? stored::kEeprom : stored::kProgramSide | stored::kEeprom;
  if (memory == Memory::DataEeprom) {
    picEEdata->SetFocus();
  } else {
    // Drawn explicitly: setting the scroll bar to 0 need not raise a change when it is there
    // already, and the page would go on showing the old words.
    DrawProgramPage();
    UpdateChecksum();
    VScroll1->SetValue(0);
    VScroll1->SetFocus();
  }
}

void MainWindow::EraseDataCommand() {
  deviceCommands().EraseData();
  // A protected part got the unlocking form instead, and the focus stays.
  if (!session.results.deviceProtected) picEEdata->SetFocus();
}

void MainWindow::ClearBufferCommand() {
  // The inner call changes the buffer and returns a description of what to redraw; ApplyRefresh
  // then carries that out. The clear commands below work in the same two steps.
  ApplyRefresh(ClearBuffer(session.buffer, EepromPageShown()));
  state.unsavedAreas |= ShownAreas();
}

void MainWindow::ClearConfigCommand() {
  ApplyRefresh(ClearConfig(session.buffer, EepromPageShown()));
  // The configuration word counts as part of the program side, so this area is marked even when
  // the EEPROM page is showing.
  state.unsavedAreas |= stored::kProgramSide;
  HomeFocus();
}

void MainWindow::ClearIdCommand() {
  ApplyRefresh(ClearId(session.buffer, session.trackChecksum));
  state.unsavedAreas |= stored::kProgramSide;
}

// The index must be valid for DeviceAt and fit in 16 bits, as the session stores it that narrow.
void MainWindow::ConfirmDevice(int index) {
  const DeviceInfo& device = DeviceAt(index);
  lblDevice->SetCaption(std::string(device.name));
  // Stored before the steps below, so whatever consults the session while the window is updated
  // finds the new device.
  session.deviceIndex = static_cast<std::int16_t>(index);
  DeviceControls controls;
  // The qualified name is needed, because inside this member the plain one would find
  // MainWindow::ConfirmDevice. The call also fills controls, so they can be applied only after it.
  const BufferRefresh refresh = vornix::ConfirmDevice(session.buffer, device, session.trackChecksum, controls);
  ApplyDeviceControls(controls);
  ApplyRefresh(refresh);
  ApplyProtectEnables(SetProtectChoices(device));
  session.deviceName = RefreshDeviceName(session.deviceIndex);
  // Assigned last and not or-ed in: should setting the controls above raise their clicks,
  // ConfigClicked would mark the program side, and this removes the mark.
  state.unsavedAreas = 0;  // the buffer starts afresh for the new device
}

void MainWindow::ConfigClicked(ConfigControl control, bool ticked) {
  // The new word is worked out from the present one, so repeated clicks on different controls
  // build on each other.
  session.buffer.config = ConfigClick(session.buffer.config, Device(), control, ticked);
  state.unsavedAreas |= stored::kProgramSide;
  UpdateChecksum();
}

void MainWindow::ProtectClicked(ProtectChoice choice) {
  // The chosen button, not the word, decides the checksum row.
  session.protectChoice = choice;
  session.buffer.config = ProtectClick(session.buffer.config, Device(), choice);
  state.unsavedAreas |= stored::kProgramSide;
  // Comes last, when both the choice and the word are in place; called earlier, it would work from
  // the previous configuration.
  UpdateChecksum();
}

}  // namespace vornix::ui

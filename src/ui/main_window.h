// The main window MF: every control, the menu tree, the view changes and the
// handlers that glue the buffer and device rules to the controls.
//
// The unit is split by concern: main_window.cc builds the controls and holds
// the display helpers, main_menu.cc the menu tree, main_dispatch.cc the event
// handlers, main_views.cc the keys, focus rules and the four view states.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "buffer/buffer_ops.h"
#include "core/program_state.h"
#include "device/config_word.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "operations/operator.h"
#include "ui/main_commands.h"
#include "ui/window_state.h"

namespace vornix::ui {

class DeviceDialog;

// KeyHint comes from operations/operator.h.

class MainWindow {
 public:
  MainWindow(forms::Application& app, ProgramState& state);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  forms::Application& app;
  ProgramState& state;
  Session& session;    // the programmer the window drives (state.session)
  WindowState window;  // the window's own state
  // The commands other units provide; installed once before the window runs.
  void InstallCommands(DeviceCommands& device, FileCommands& files, ProgramCommands& program);
  DeviceCommands& deviceCommands() const;
  FileCommands& fileCommands() const;
  ProgramCommands& programCommands() const;
  DeviceDialog* deviceDialog = nullptr;  // DE, loaded for the whole run

  forms::Form form;  // MF

  // Status row and memory display.
  forms::Label* Label12;                   // "DEVICE:", over lblDevice
  forms::Label* label49;                   // the current file's short name
  forms::Label* Label32;                   // "N:", before lblProgrammingIterationN
  forms::Label* lblProgrammingIterationN;  // N: the last programming's highest iteration, or "--"
  forms::Label* Label11;                   // "ID:", before lblID
  forms::Label* lblID;
  forms::Label* Label31;  // "Checksum:", before lblChecksum
  forms::Label* lblChecksum;
  forms::Label* lblDevice;                       // the device in force
  forms::PictureBox* Picture4;                   // the program-memory page
  std::array<forms::Label*, 16> programLines{};  // Label15, Label16 .. Label30: the page's lines
  forms::VScrollBar* VScroll1;                   // scrolls the program-memory page
  // Key hints and command buttons.
  forms::Label* Label2;                                       // "Alt-X", over cmdExit
  forms::Label* Label1;                                       // "F1", over cmdDevice
  forms::Label* Label3;                                       // "F4", over cmdEdit
  forms::Label *lblProgram, *lblVerify, *lblBlank, *lblRead;  // "F5" .. "F8", lit while their command runs
  forms::CommandButton *cmdExit, *cmdDevice, *cmdEdit, *cmdProgram, *cmdVerify, *cmdBlank, *cmdRead;
  // Configuration panels.
  forms::PictureBox* Picture3;  // the oscillator panel
  forms::Label* Label9;         // its title, "OSCILLATOR TYPE"
  forms::OptionButton *optRC, *optLP, *optXT, *optHS, *optINT;
  forms::PictureBox* Picture2;  // the timers and brown-out panel
  forms::Label* Label10;        // its title, "TIMERS / BOD"
  forms::CheckBox *chkWDT, *chkPUT, *chkBOD;
  forms::PictureBox* Picture1;  // the code and data protection panel
  forms::Label* Label13;        // its title, "CODE/DATA PROTECT"
  forms::OptionButton *optCodeProtectOff, *optCodeProtectOneHalf, *optCodeProtectThreeFourths, *optCodeProtectAll;
  forms::CheckBox *chkCPP, *chkCPU, *chkCPC, *chkDP;
  // The data EEPROM page.
  forms::PictureBox* picEEdata;                // the whole page, in place of the program-memory one
  forms::PictureBox* Picture5;                 // its listing
  std::array<forms::Label*, 8> eepromLines{};  // lblone .. lbleight: the listing's lines
  forms::VScrollBar* VScroll2;                 // the listing's scroll bar, always disabled
  forms::Label* Label8;                        // "DATA EEPROM "
  forms::Label* Label14;                       // "MEMORY AREA"
  forms::Label* Label36;                       // the device's name
  forms::Label* Label33;                       // " DATA EE ", over cmdEraseData
  forms::CommandButton* Command3;              // CLEAR: clears the data EEPROM
  forms::CommandButton* Command2;              // FILL: the fill dialog, for the data EEPROM
  forms::CommandButton* cmdEraseData;
  forms::CommandButton* Command1;  // EXIT BACK: back to the program-memory page
  // The memory editor panel.
  forms::PictureBox* picEditMem;
  forms::Label* Label6;        // its title, "EDIT MEMORY"
  forms::Label* Label4;        // "ADDRESS:", over txtAddress
  forms::Label* Label5;        // "DATA:", over txtData
  forms::Label* Label7;        // "ASCII:", before lblEditAscii
  forms::Label* lblEditAscii;  // the word's characters
  forms::CommandButton *cmdINC, *cmdDEC, *cmdEditOK, *cmdEditExit;
  forms::TextBox *txtAddress, *txtData;
  forms::CheckBox* chkASCIIMode;
  // Over the page lines: the word the editor is on.
  forms::Label *programEditCell, *eepromEditCell;

  // Menus.
  forms::MenuItem* mnuabout;  // the "≡" menu
  forms::MenuItem* mnuaboutvornix;
  forms::MenuItem *mnuFile, *mnuNew, *mnuopenfile, *mnusavefile, *mnusaveas, *mnushell, *mnuexit;
  forms::MenuItem* mnusep1;  // File: the separator above the shell
  forms::MenuItem* separ67;  // File: the separator above the recent files, hidden until there is one
  std::array<forms::MenuItem*, 10> mnuTopFiles{};  // the recent files
  forms::MenuItem *mnuEdit, *mnueditbuffer, *mnufillbuffer, *mnuclearbuffer, *mnuclearfuses, *mnuEEoptions, *mnueditID,
      *mnuclearID;
  forms::MenuItem* mnusep2;  // Edit: the separator above the data EEPROM page
  forms::MenuItem* mnus4;    // Edit: the separator above the ID items
  forms::MenuItem *mnuprogram, *mnuprog, *mnuprogramfuses, *mnuProgIDOnly, *mnuBulkErase, *mnuverify, *mnuverifyfuses,
      *mnuVerID, *mnublankcheck, *mnuread, *mnuReadConfig, *mnuReadID;
  forms::MenuItem* mnusep7;  // Program: the separator above bulk erase
  forms::MenuItem* mnusep4;  // Program: the separator above verify
  forms::MenuItem* septver;  // Program: the separator above blank check
  forms::MenuItem* sept23;   // Program: the separator above read
  forms::MenuItem *mnuDevice, *mnumicrocontrollers;
  forms::MenuItem *mnuoptions, *mnuautopgm, *mnuSmart_Vornix, *mnuTrackChecksum, *mnuTopFileOptions;
  forms::MenuItem* mnumiscinfo;  // the View menu
  forms::MenuItem *mnucompare, *mnureservedarea, *mnulptinfo, *mnuSerialNumbers, *mnuinfoAbout;

  // View state.
  bool EepromPageShown() const { return picEEdata->Visible(); }
  // The stored:: part of the buffer the page shown edits.
  unsigned ShownAreas() const { return EepromPageShown() ? stored::kEeprom : stored::kProgramSide; }
  bool EditorOpen() const { return picEditMem->Visible(); }
  // Which memory the device buttons act on: the data EEPROM while its page shows.
  Memory ShownMemory() const;

  // Display helpers.
  const DeviceInfo& Device() const { return session.CurrentDevice(); }
  void DrawProgramPage();
  void DrawEepromPage();
  void UpdateChecksum();  // recompute, show, and let the ID follow when tracking
  void ConfigToControls();
  void ApplyDeviceControls(const DeviceControls& controls);
  void ApplyProtectEnables(const ProtectEnables& enables);
  void ApplyRefresh(const BufferRefresh& refresh);
  void ShowId();  // lblID := the four ID texts
  void ForgetFile();
  void HighlightKeyHint(KeyHint button, bool on);
  void HomeFocus();
  void SelectCell(int address);  // a click on a page line picked this cell
  void ShowEditChar();
  void RefreshEditor();

  // The memory editor (main_editor.cc). typedChar: the character typed in
  // ASCII mode; none when OK itself was pressed.
  void EditorCommit(std::optional<int> typedChar = std::nullopt);
  void EditorNext();
  void EditorPrevious();
  // The word at editAddress shown highlighted on the page while the editor is open.
  void UpdateEditHighlight();

  // View changes, New and the keys (main_views.cc).
  void ShowEepromPage();
  void LeaveEepromPage();
  void OpenEditorPanel();
  void CloseEditorPanel();
  void New();
  // The global Alt keys of the forwarding controls.
  void GlobalKeys(int& keyCode, int shift);
  // The page keys of the configuration panels, then the Alt keys.
  void PanelKeys(int& keyCode, int shift);
  void OptionToggle(forms::MenuItem& item);

  // Commands (main_dispatch.cc).
  void ExitProgram();
  void ShowDeviceDialog();
  void ProgramCommand();
  void VerifyCommand();
  void BlankCommand();
  void ReadCommand();
  void EraseDataCommand();  // the data EEPROM page's ERASE
  void ClearBufferCommand();
  void ClearConfigCommand();
  void ClearIdCommand();
  // The device dialog's OK from step 1 on, for the pending choice.
  void ConfirmDevice(int index);
  void ConfigClicked(ConfigControl control, bool ticked);
  void ProtectClicked(ProtectChoice choice);

  // Minimal start-up: device in force, ID shown, buffer erased, first page drawn.
  void StartUp();

 private:
  void BuildControls();
  void BuildConfigPanels();
  void BuildEepromPage();
  void BuildEditorPanel();
  void BuildMenu();         // main_menu.cc
  void WireDispatch();      // main_dispatch.cc
  void WireKeysAndFocus();  // main_views.cc
  void WireEditor();        // main_editor.cc
  // Scrolls the program page so that editAddress shows.
  void FollowEditCell();
  bool drawingPage_ = false;
  DeviceCommands* deviceCommands_ = nullptr;
  FileCommands* fileCommands_ = nullptr;
  ProgramCommands* programCommands_ = nullptr;
};

}  // namespace vornix::ui

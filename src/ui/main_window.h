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
#include <stdexcept>
#include <optional>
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
  forms::Label *Label12, *label49, *Label32, *lblProgrammingIterationN, *Label11, *lblID, *Label31,
      *lblChecksum, *lblDevice;
  forms::PictureBox* Picture4;
  std::array<forms::Label*, 16> programLines{};  // Label15, Label16 .. Label30
  forms::VScrollBar* VScroll1;
  // Key hints and command buttons.
  forms::Label *Label2, *Label1, *Label3, *lblProgram, *lblVerify, *lblBlank, *lblRead;
  forms::CommandButton *cmdExit, *cmdDevice, *cmdEdit, *cmdProgram, *cmdVerify, *cmdBlank, *cmdRead;
  // Configuration panels.
  forms::PictureBox* Picture3;
  forms::Label* Label9;
  forms::OptionButton *optRC, *optLP, *optXT, *optHS, *optINT;
  forms::PictureBox* Picture2;
  forms::Label* Label10;
  forms::CheckBox *chkWDT, *chkPUT, *chkBOD;
  forms::PictureBox* Picture1;
  forms::Label* Label13;
  forms::OptionButton *optCodeProtectOff, *optCodeProtectOneHalf, *optCodeProtectThreeFourths,
      *optCodeProtectAll;
  forms::CheckBox *chkCPP, *chkCPU, *chkCPC, *chkDP;
  // The data EEPROM page.
  forms::PictureBox* picEEdata;
  forms::PictureBox* Picture5;
  std::array<forms::Label*, 8> eepromLines{};  // lblone .. lbleight
  forms::VScrollBar* VScroll2;
  forms::Label *Label8, *Label14, *Label36, *Label33;
  forms::CommandButton *Command3, *Command2, *cmdEraseData, *Command1;
  // The memory editor panel.
  forms::PictureBox* picEditMem;
  forms::Label *Label6, *Label4, *Label5, *Label7, *lblEditAscii;
  forms::CommandButton *cmdINC, *cmdDEC, *cmdEditOK, *cmdEditExit;
  forms::TextBox *txtAddress, *txtData;
  forms::CheckBox* chkASCIIMode;
  // Over the page lines: the word the editor is on.
  forms::Label *programEditCell, *eepromEditCell;

  // Menus.
  forms::MenuItem *mnuabout, *mnuaboutvornix;
  forms::MenuItem *mnuFile, *mnuNew, *mnuopenfile, *mnusavefile, *mnusaveas, *mnusep1, *mnushell,
      *mnuexit, *separ67;
  std::array<forms::MenuItem*, 10> mnuTopFiles{};
  forms::MenuItem *mnuEdit, *mnueditbuffer, *mnufillbuffer, *mnuclearbuffer, *mnuclearfuses, *mnusep2,
      *mnuEEoptions, *mnus4, *mnueditID, *mnuclearID;
  forms::MenuItem *mnuprogram, *mnuprog, *mnuprogramfuses, *mnuProgIDOnly, *mnusep7, *mnuBulkErase,
      *mnusep4, *mnuverify, *mnuverifyfuses, *mnuVerID, *septver, *mnublankcheck, *sept23, *mnuread,
      *mnuReadConfig, *mnuReadID;
  forms::MenuItem *mnuDevice, *mnumicrocontrollers;
  forms::MenuItem *mnuoptions, *mnuautopgm, *mnuSmart_Vornix, *mnuTrackChecksum, *mnuTopFileOptions;
  forms::MenuItem *mnumiscinfo, *mnucompare, *mnureservedarea, *mnulptinfo, *mnuSerialNumbers,
      *mnuinfoAbout;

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
  void BuildMenu();       // main_menu.cc
  void WireDispatch();    // main_dispatch.cc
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

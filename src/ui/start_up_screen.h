// Start-up as the person sees it: the window's side of StartUp (core/
// start_up.h) with the real forms, NP, LN, LE and LD, the console and the
// main window.
#pragma once

#include <functional>

#include "core/start_up.h"

namespace vornix::ui {

class MainWindow;
class DeviceDialog;

class WindowStartUp final : public StartUpScreen {
 public:
  WindowStartUp(MainWindow& mf, DeviceDialog& de);

  void LoadForms() override;
  void ClearScreen() override;
  void Beep() override;
  bool NoPortsForm() override;
  void IllegalFileName() override;
  void ShowDevice(const DeviceSelection& selection) override;
  void ShowOptions(bool idGiven) override;
  void LoadRecentFiles() override;
  void NonExistentPortForm() override;
  CommunicationErrorChoice CommunicationErrorForm(const std::string& whyNot) override;
  void SplashForm() override;
  void ShowId() override;
  void ConfigToControls() override;
  void LoadHexFile() override;
  void DrawProgramPage() override;
  void UpdateChecksum() override;
  void ShowMainWindow() override;
  void RestoreScreen() override;

  // LoadRecentFiles(state) before the recent menu is refreshed. Unset, the
  // list stays as the state holds it.
  std::function<void()> loadRecentFiles;
  // The HEX reader on state.hexFileName with everything the window does
  // after a load. Unset, LoadHexFileIntoWindow below.
  std::function<void()> loadHexFile;

 private:
  MainWindow& mf_;
  DeviceDialog& de_;
};

// The start-up load of state.hexFileName: the file found case-blind, the
// HEX reader's result applied in its order (name, configuration controls,
// messages, run-time error, page, checksum, ID label, tone, damaged-record
// warning). The recent-files list and the file-name label are the file
// commands' own.
void LoadHexFileIntoWindow(MainWindow& mf);

}  // namespace vornix::ui

// The main window's file commands: Open, Save, Save As, the recent files of
// the File menu and the fill dialog, with the HEX reader's and writer's
// results applied to the window.
//
// The current file is the one label49 names (on the data EEPROM page, the
// one put aside for it). A load or save that does not make its file current
// (refused, cancelled or failed) leaves hexFileName naming the current file
// again, so that Save never writes to a file the person did not see become
// current; a load abandoned after it changed the buffer forgets the current
// file, since the buffer then holds neither file.
#pragma once

#include <string>

#include "platform/files.h"
#include "ui/main_commands.h"
#include "ui/window_state.h"

namespace vornix::ui {

class MainWindow;

class MainFileCommands final : public FileCommands {
 public:
  // Files are replaced through `writeOps` (tests make them fail).
  explicit MainFileCommands(MainWindow& mf, FileWriteOps& writeOps = RealFileWriteOps());

  void OpenFile() override;
  void SaveFile() override;
  void SaveAs() override;
  void FillBuffer() override;
  void OpenRecentFile(int index) override;
  void RefreshRecentMenu() override;
  bool LoadHexFile() override;
  bool SaveHexFile() override;
  void LoadRecentFiles() override;
  void SaveRecentFiles() override;

  // After a load or save made hexFileName current: it goes on top of the
  // recent files unless it is there already.
  void PushRecentFile();

 private:
  enum class LoadEnd { Current, NotLoaded, BufferChanged };
  LoadEnd RunLoad();
  // The file dialog in its mode; true when it accepted a file.
  bool ShowFileDialog(FileDialogMode mode);
  // hexFileName back to `previous` unless the file became current.
  void LoadNamed(const std::string& previous);
  void MakeCurrent();

  MainWindow& mf_;
  FileWriteOps* writeOps_;
};

}  // namespace vornix::ui

// Commands whose units have not landed yet: each does nothing, as the window
// did before they existed. Every class here goes away when its unit lands.
#pragma once

#include "ui/main_commands.h"

namespace vornix::ui {

class PendingFileCommands final : public FileCommands {
 public:
  void OpenFile() override {}
  void SaveFile() override {}
  void SaveAs() override {}
  void FillBuffer() override {}
  void OpenRecentFile(int) override {}
  void RefreshRecentMenu() override {}
};

class PendingProgramCommands final : public ProgramCommands {
 public:
  void DosShell() override {}
  void BeforeExit() override {}
};

}  // namespace vornix::ui

// Commands whose units have not landed yet: each does nothing, as the window
// did before they existed. Every class here goes away when its unit lands.
#pragma once

#include "ui/main_commands.h"

namespace vornix::ui {

// Until the exit lands, leaving the program only writes the recent files.
class PendingProgramCommands final : public ProgramCommands {
 public:
  explicit PendingProgramCommands(FileCommands& files) : files_(files) {}
  void DosShell() override {}
  void BeforeExit() override { files_.SaveRecentFiles(); }

 private:
  FileCommands& files_;
};

}  // namespace vornix::ui

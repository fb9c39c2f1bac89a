// The objects of one run of the program: the forms application on a backend,
// the shared program state, the main window and the device dialog.
#pragma once

#include <string>

#include "core/program_state.h"
#include "forms/forms.h"
#include "ui/device_commands.h"
#include "ui/device_dialog.h"
#include "ui/file_commands.h"
#include "ui/main_window.h"
#include "ui/pending_commands.h"

namespace vornix::ui {

class VornixApp {
 public:
  explicit VornixApp(forms::Backend& backend);
  VornixApp(const VornixApp&) = delete;
  VornixApp& operator=(const VornixApp&) = delete;

  // The minimal start-up: the device asked for in force, the erased buffer,
  // the cleared ID shown, the first page drawn and the checksum computed;
  // the recent files read from the start directory.
  void StartUp();
  // Shows MF modally; returns when the program is to end.
  void Run();
  // A message for the person once the main window first shows (why the
  // program runs without a programmer, say): beep, then the message box.
  void ShowNoticeWhenShown(std::string title, std::string text);

  forms::Application app;
  ProgramState state;
  MainWindow mf;
  DeviceDialog de;
  WindowDeviceCommands deviceCommands{mf};
  MainFileCommands fileCommands{mf};
  PendingProgramCommands programCommands{fileCommands};

 private:
  std::string noticeTitle_, noticeText_;
};

}  // namespace vornix::ui

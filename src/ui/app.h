// The objects of one run of the program: the forms application on a backend,
// the shared program state, the main window and the device dialog.
#pragma once

#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/start_up.h"
#include "forms/application.h"
#include "ui/device_dialog.h"
#include "ui/file_commands.h"
#include "ui/main_window.h"
#include "ui/program_commands.h"
#include "ui/start_up_screen.h"
#include "ui/window_device_commands.h"

namespace vornix::ui {

class VornixApp {
 public:
  explicit VornixApp(forms::Backend& backend);
  VornixApp(const VornixApp&) = delete;
  VornixApp& operator=(const VornixApp&) = delete;

  // The program's start-up, every step with its forms, then MF modally
  // until the program ends. Returns the exit code: 0 after the main window
  // closed, 1 when start-up ended the program. Asked to end from outside
  // (base/end_request.h) at any point of it, it runs the exit steps of
  // EndOnRequest and returns 128 + the signal (0 when the person asked);
  // endNotes then holds what to tell once the terminal is given back.
  int StartUp(const StartUpInput& input);

  // For tests that begin at the main window: the forms loaded, the device
  // asked for in force, the erased buffer, the cleared ID shown, the first
  // page drawn and the checksum computed; no console, ports or forms.
  void StartUp();
  // Shows MF modally; returns when the program is to end.
  void Run();

  forms::Application app;
  ProgramState state;
  MainWindow mf;
  DeviceDialog de;
  WindowDeviceCommands deviceCommands{mf};
  MainFileCommands fileCommands{mf};
  VornixProgramCommands programCommands;
  WindowStartUp startUpScreen;
  // Whether the recent files were read from the start directory (saving
  // them before would empty the file).
  bool recentFilesLoaded = false;
  std::vector<std::string> endNotes;
};

}  // namespace vornix::ui

// StartUp: the program's start, once, in a fixed order: the buffer and the
// state at their start values, the forms loaded, the ports read, the command
// line and (when asked for) the settings file applied, the recent files
// loaded, the programmer found on its port (or demonstration mode), the
// buffer reset for the device in force, the start-up HEX file loaded, the
// first page drawn, then the main window shown until the program ends.
//
// What the person sees goes through StartUpScreen: the window implements it
// with its forms, tests with a recorder.
#pragma once

#include <string>

#include "core/program_state.h"
#include "device/config_word.h"
#include "link/port_discovery.h"

namespace vornix {

class StartUpScreen {
 public:
  virtual ~StartUpScreen() = default;
  // The device form DE and the main form MF loaded (their load handlers
  // run), neither shown.
  virtual void LoadForms() = 0;
  virtual void ClearScreen() = 0;
  virtual void Beep() = 0;
  // Form NP (no parallel port at all); true after DEMO.
  virtual bool NoPortsForm() = 0;
  // "Illegal file name." on the console, a beep, a one-second pause that a
  // key ends early.
  virtual void IllegalFileName() = 0;
  // The device put into force by the command line or the settings file:
  // its option chosen on DE, lblDevice, the code-protection enables and the
  // device's menu items and controls.
  virtual void ShowDevice(const DeviceSelection& selection) = 0;
  // The end of the command line or the settings file: the options' check
  // marks from the state, lblID when an ID was given, the configuration
  // controls from ConfigBuffer, then the checksum.
  virtual void ShowOptions(bool idGiven) = 0;
  // LoadRecentFiles from state.startDirectory, then RefreshRecentMenu.
  virtual void LoadRecentFiles() = 0;
  // Form LN (the port asked for does not exist).
  virtual void NonExistentPortForm() = 0;
  // Form LE; `whyNot` is why a port could not be opened, "" when every port
  // opened.
  virtual CommunicationErrorChoice CommunicationErrorForm(const std::string& whyNot) = 0;
  // Form LD with state.portTypeText.
  virtual void SplashForm() = 0;
  // lblID := the four ID texts.
  virtual void ShowId() = 0;
  // The configuration controls from ConfigBuffer.
  virtual void ConfigToControls() = 0;
  // The HEX file state.hexFileName through the HEX reader, with its
  // messages, the file-name label and the recent-files list.
  virtual void LoadHexFile() = 0;
  virtual void DrawProgramPage() = 0;
  virtual void UpdateChecksum() = 0;
  // MF shown modally; returns when the program is to end.
  virtual void ShowMainWindow() = 0;
  // The console handed back clean for the command line.
  virtual void RestoreScreen() = 0;
};

struct StartUpInput {
  std::string commandLine;          // the classic options as typed, joined by blanks
  std::string currentDirectory;     // becomes startDirectory; may hold the settings file
  UserDirectories userDirectories;  // where the program's own files are otherwise
  // --file=PATH: the start-up HEX file whatever the command line and the
  // settings file name, the path as it stands (a "-" does not end it).
  std::optional<std::string> hexFile;
  PortTable ports;               // LPT1..LPT3, the BIOS-table equivalent
  PortOpener* opener = nullptr;  // opens the ports of `ports`
  LinkClock* clock = nullptr;    // the link's clock; nullptr for the system clock
};

enum class StartUpEnd {
  WindowClosed,  // the main window ran and closed: a normal end
  Ended,         // start-up ended the program: no port and EXIT, no such port, EXIT on LE
};

StartUpEnd StartUp(ProgramState& state, const StartUpInput& input, StartUpScreen& screen);

// The process's exit code for how start-up ended.
inline int ExitCodeOf(StartUpEnd end) { return end == StartUpEnd::WindowClosed ? 0 : 1; }

// The buffer and device steps of start-up in one, for a window started
// without the rest (tests of the window): the reserved words, the device
// asked for put into force, the ID cleared for the label and erased for the
// part unless the settings gave one, the buffer erased.
DeviceSelection StartUpDevice(ProgramState& state);

}  // namespace vornix

// The classic command line: the text typed after the program name (once the
// "--" options are taken out), read as one upper-cased text in which every
// option is found as a substring, wherever it stands. ParseCommandLine is pure:
// it says what the options ask for; ApplyCommandLine puts that into the
// program state, and the window then shows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "core/start_options.h"
#include "device/config_word.h"

namespace vornix {

// The start options it holds: hexFileName is the name ending in ".HEX" as
// typed, in its own case; id is that of "ID:"; autoProgramEeprom and
// trackChecksum are set only where the device enables their menu items.
struct CommandLineResult : StartOptions {
  // Leading blanks removed, a..z upper-cased; "USE INI" when it held "INI".
  std::string commandLine;
  std::int16_t portChoice = 0;  // 0 auto-detect, 1..3, kNoSuchPort
  // A ".HEX" with no name before it: "Illegal file name." on the console,
  // a beep and a one-second pause; no file.
  bool illegalFileName = false;
};

// The whole reading of the command line, step for step; never fails.
CommandLineResult ParseCommandLine(std::string_view argumentText);

// Whether start-up reads the settings file after this command line: an
// empty one (trailing blanks aside) or one that asked for "INI".
bool ReadsSettingsFile(std::string_view commandLine);

// The ID digits after a key ("ID:" on the command line, "ID=" in the
// settings file): for k = 0..3 the character at `first` + k (none past the
// end) gives word k its hexadecimal value, or 0 for any character up to "F"
// that is not a hexadecimal digit; a character above "F" leaves 0x3F7F.
std::array<std::int16_t, 4> IdDigitsAt(std::string_view text, std::size_t first);

// Puts the result into the state: the command line, port, HEX name,
// configuration word, status byte and switches, the ID, and the device in
// force (SelectRequestedDevice, RefreshDeviceName, the device's sizes on the
// buffer). Returns the device selection for the window to show. The console
// message of an illegal name is the caller's, before this.
DeviceSelection ApplyCommandLine(ProgramState& state, const CommandLineResult& result);

// SelectRequestedDevice and RefreshDeviceName on the session for
// state.requestedDevice (already a selectable device).
DeviceSelection PutRequestedDeviceInForce(ProgramState& state);

}  // namespace vornix

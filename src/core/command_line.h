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
#include "device/config_word.h"

namespace vornix {

struct CommandLineResult {
  // Leading blanks removed, a..z upper-cased; "USE INI" when it held "INI".
  std::string commandLine;
  std::int16_t portChoice = 0;  // 0 auto-detect, 1..3, kNoSuchPort
  // The name ending in ".HEX" as typed, in its own case, "" for none.
  std::string hexFileName;
  // A ".HEX" with no name before it: "Illegal file name." on the console,
  // a beep and a one-second pause; no file.
  bool illegalFileName = false;
  // The device asked for; one that cannot be chosen in the device dialog
  // has already become 16C64.
  std::int16_t requestedDevice = kDefaultDeviceIndex;
  std::uint32_t config = 0x3FFF;
  // The four ID words of "ID:" (idFromSettings then becomes true).
  std::optional<std::array<std::int16_t, 4>> id;
  bool statusEnabled = true;
  // Each true one switches its option on; false leaves it as it is.
  bool bypassSplash = false;
  bool forcedStandard = false;  // portMode := ForcedStandard
  bool autoProgramEeprom = false;  // mnuautopgm checked (only where it is enabled)
  bool smartAlgorithm = false;     // mnuSmart_Vornix checked
  bool trackChecksum = false;      // mnuTrackChecksum checked (only where it is enabled)
  bool topFileOptions = false;     // mnuTopFileOptions checked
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

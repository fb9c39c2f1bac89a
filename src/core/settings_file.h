// The settings file VORNIXPG.INI in the start directory: lines of keys that
// fix the start-up choices, read (never written) when the command line is
// empty or asks for "INI". Keys are found as substrings of the upper-cased
// line; the values are taken from fixed columns, so a key with a value must
// start in column 1. ReadSettingsFile is pure; ApplySettingsFile puts its
// result into the program state.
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

inline constexpr const char* kSettingsFileName = "VORNIXPG.INI";

// The start options it holds. The file resets the configuration word, the
// HEX name ("HEX FILE=" from column 10, trailing blanks kept), the status
// byte and the requested device (the one named last) whatever it holds. The
// switches are "STANDARD MODE=ON", "SCREEN=ON", "EE DATA=ON" (enabled or
// not), "ALGORITHM=ON", "CHECKSUM=ON" and "10 FILES=ON"; the ID is "ID=".
struct SettingsResult : StartOptions {
  // Whether a line other than a comment put the device into force; a file
  // of comments only (or an empty one) leaves the device of the command line
  // in force although requestedDevice is back at 16C64.
  bool deviceSelected = false;
};

// The file's text, lines ended by CR LF or LF.
SettingsResult ReadSettingsFile(std::string_view text);

// The text of the settings file at `path` (file_locations.h finds it);
// nullopt when there is no such file, it cannot be read, or it is not a
// regular file (a FIFO would block the start).
std::optional<std::string> ReadSettingsText(std::string_view path);

// Puts the result into the state, replacing what the command line set for
// the configuration word, HEX name, status byte and device (the port choice
// stays). Returns the device selection for the window when the device was
// put into force.
std::optional<DeviceSelection> ApplySettingsFile(ProgramState& state, const SettingsResult& result);

}  // namespace vornix

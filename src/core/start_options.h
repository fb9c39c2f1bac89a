// What the command line and the settings file both decide at start-up: the
// configuration word, the HEX file, the status byte, the device asked for,
// the ID and the switches. Each source reads its own keys into these; one
// function puts them into the program state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/program_state.h"

namespace vornix {

struct StartOptions {
  std::uint32_t config = 0x3FFF;
  std::string hexFileName;  // "" for none
  bool statusEnabled = true;
  // The device asked for; one that cannot be chosen in the device dialog
  // has already become 16C64.
  std::int16_t requestedDevice = kDefaultDeviceIndex;
  // The four ID words (idFromSettings then becomes true).
  std::optional<std::array<std::int16_t, 4>> id;
  // Each true one switches its option on; false leaves it as it is.
  bool forcedStandard = false;     // portMode := ForcedStandard
  bool bypassSplash = false;       // no splash
  bool autoProgramEeprom = false;  // mnuautopgm checked
  bool smartAlgorithm = false;     // mnuSmart_Vornix checked
  bool trackChecksum = false;      // mnuTrackChecksum checked
  bool topFileOptions = false;     // mnuTopFileOptions checked
};

// Replaces the configuration word, HEX name, status byte and requested
// device of the state with the options', sets the ID when they hold one,
// and switches on what they switch on. Putting the requested device into
// force is the caller's (PutRequestedDeviceInForce).
void ApplyStartOptions(ProgramState& state, const StartOptions& options);

}  // namespace vornix

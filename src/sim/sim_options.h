// The --simulate[=OPTIONS] argument: what the simulated programmer holds and
// how it misbehaves. Parsing is a pure function; building the simulator from
// the result is sim_machine.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "sim/simulated_programmer.h"

namespace vornix::sim {

inline constexpr std::string_view kDefaultPart = "16C84";

struct SimOptions {
  std::string part{kDefaultPart};      // a catalogue name, upper case
  std::optional<std::string> image;    // HEX file with the starting contents
  std::optional<std::string> state;    // file that keeps the part between runs
  std::optional<std::string> logFile;  // file that gets the whole wire log
  bool protect = false;                // start with all of program memory code-protected
  bool erased = false;                 // start erased even when the state file holds a part
  PortType port = PortType::Bidirectional;
  int lpt = 1;                  // the programmer's LPT number
  std::array<bool, 3> ports{};  // LPT1..LPT3 installed; from ports= or just lpt
  std::uint16_t serialNumber = kDefaultSerialNumber;
  bool noPower = false;
  std::optional<std::uint64_t> pullAfter;      // cable pulled after this many transfers
  std::optional<std::uint64_t> powerOffAfter;  // power lost after this many transfers
  std::optional<std::uint32_t> replug;         // back after the host gave up this many times
  std::optional<int> stuck;                    // program-memory address that will not program
  std::optional<int> eepromStuck;              // data EEPROM address that will not write
  bool programStatus236 = false;               // program-memory writes answer 236 though they read back equal
  bool configStatus236 = false;                // configuration word writes answer 236
  std::uint32_t slow = 0;
  std::uint8_t iterations = 1;  // highest programming iteration reported after a program-memory write

  bool operator==(const SimOptions&) const = default;
};

// `text` is what follows "--simulate=" (empty for a bare --simulate): a
// comma-separated list of options. Names are not case-sensitive; a later
// option overrides an earlier one of the same name.
// Fails with one line a user can act on, beginning "--simulate: ".
Result<SimOptions> ParseSimOptions(std::string_view text);

// The paragraph --help prints about --simulate.
std::string_view SimHelpText();

}  // namespace vornix::sim

// The program's own Linux options (those that begin with "--"), taken out of
// the command line before the rest becomes the classic command tail.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "ports/port_factory.h"

namespace vornix {

struct ProgramOptions {
  bool help = false;
  bool version = false;
  std::optional<std::string> simulate;         // what follows "--simulate=", "" for a bare --simulate
  PortBackend port = kDefaultPortBackend;      // --port=ppdev|direct
  std::array<std::uint16_t, 3> directBases{};  // --port=direct:ADDR,...; 0: not given
  std::optional<std::string> file;             // --file=PATH: the start-up HEX file, as it stands
  // The other arguments joined by blanks, as typed (the command line is
  // read upper-cased, but a HEX name keeps its case).
  std::string commandLine;
};

// Fails with a message for the user (exit code 2), beginning "vornix: ".
Result<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

}  // namespace vornix

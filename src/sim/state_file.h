// The state file (state=FILE): the part in the socket, kept between runs.
//
// A text file, one fact per line, numbers in upper-case hex:
//   VORNIX SIMULATED PART 1
//   part 16C84
//   config 3FFF                  the word as the part reads it
//   id 3FFF 3FFF 3FFF 3FFF
//   reserved 3FFF 3FFF 3FFF
//   program 0000 3FFF 3FFF ...   an address and up to 16 words
//   eeprom 0000 FF FF ...        an address and up to 16 bytes
//   end
// Lines starting with '#' are comments. Cells that no line covers are erased.
// The file is written whole to a temporary file beside it and renamed over
// it, so a crash leaves either the old or the new state, never half of one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "sim/part_model.h"

namespace vornix::sim {

std::string FormatState(const PartModel& part);

// Reads a state for `device`; an error names the line and what is wrong, and a
// state of another part is an error too.
Result<PartModel, std::string> ParseState(std::string_view text, const DeviceInfo& device);

// No state file is larger than this; reading stops past it.
inline constexpr std::size_t kMaxStateFileBytes = 1 << 20;

// The part the file at `path` holds, or nothing when there is no such file
// (the caller creates it). Only a regular file is read (a FIFO or a device is
// refused before it is opened), and no more of it than kMaxStateFileBytes. A
// file that cannot be read or does not parse is a failure naming the file and
// saying how to start afresh.
Result<std::optional<PartModel>, std::string> LoadStateFile(const std::string& path, const DeviceInfo& device);

// Writes the file whole (see above); a failure names the file and the reason.
Result<void, std::string> SaveStateFile(const std::string& path, const PartModel& part);

}  // namespace vornix::sim

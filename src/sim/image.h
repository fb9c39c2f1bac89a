// Starting contents from a HEX file (image=FILE.HEX).
#pragma once

#include <optional>
#include <string>

#include "sim/part_model.h"

namespace vornix::sim {

// Puts the words of the HEX file at `path` into `part` (erased first): program
// memory, the ID locations and configuration word when the file has their
// records, and the data EEPROM. Cells keep 14 bits (EEPROM 8). Returns a
// sentence for the user when the file cannot be read, is not a .HEX file, is
// damaged or runs past the part's memory.
std::optional<std::string> LoadImage(const std::string& path, PartModel& part);

}  // namespace vornix::sim

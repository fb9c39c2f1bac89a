// Starting contents from a HEX file (image=FILE.HEX).
#pragma once

#include <string>

#include "base/result.h"
#include "sim/part_model.h"

namespace vornix::sim {

// Puts the words of the HEX file at `path` into `part` (erased first): program
// memory, the ID locations and configuration word when the file has their
// records, and the data EEPROM. Cells keep 14 bits (EEPROM 8). Fails with a
// sentence for the user when the file cannot be read, is not a .HEX file, is
// damaged or runs past the part's memory; the part is then left as it was.
Result<void, std::string> LoadImage(const std::string& path, PartModel& part);

}  // namespace vornix::sim

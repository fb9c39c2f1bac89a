// The report of a failed verify or programming: the part read back where the
// operation left no image of it, compared area by area with the buffer, as
// console lines and as JSON.
#pragma once

#include <vector>

#include "cli/console.h"
#include "cli/differences.h"
#include "cli/json.h"
#include "operations/session.h"

namespace vornix::cli {

// Reads the areas asked for with the program's own exchanges, showing the
// read's progress on `slot`. Throws CommunicationFailure when the
// programmer stops answering.
PartImage ReadPartImage(Session& session, Console& console, int slot, bool program, bool config, bool eeprom);

// [{"area": "Program Memory", "words": 3, "compared": 1024, "bits_to_rise": 2,
//   "bits_to_fall": 1, "differences": [...]}]; the differences themselves
// only with `verbose`.
Json DifferencesJson(const std::vector<AreaDifference>& areas, bool verbose);

// {"area": ..., "address": "0004", "buffer": "1683", "part": "3FFF"}, or null.
Json FirstDifferenceJson(const std::vector<AreaDifference>& areas);

}  // namespace vornix::cli

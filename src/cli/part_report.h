// The report of a failed verify or programming as JSON: the areas the
// operation's deciding compare found failing, as it saw them.
#pragma once

#include "cli/differences.h"
#include "cli/json.h"

namespace vornix::cli {

// [{"area": "Program Memory", "words": 3, "compared": 1024, "bits_to_rise": 2,
//   "bits_to_fall": 1, "differences": [...]}]; the differences themselves
// only with `verbose`. Areas that name no words are left out.
Json DifferencesJson(const Outcome& outcome, bool verbose);

// {"area": ..., "address": "0004", "buffer": "1683", "part": "3FFF"}, or null.
Json FirstDifferenceJson(const Outcome& outcome);

}  // namespace vornix::cli

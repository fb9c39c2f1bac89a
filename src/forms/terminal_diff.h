// Which cells of the screen must be written to go from one grid to the next.
#pragma once

#include <vector>

#include "forms/backend.h"

namespace vornix::forms {

// A row's stretch of consecutive changed cells.
struct CellRun {
  int row = 0;
  int col = 0;
  int length = 0;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The changed stretches, top to bottom and left to right. Stretches of a row
// with at most `joinGap` unchanged cells between them come as one: writing a
// few unchanged cells costs less than starting another stretch.
std::vector<CellRun> ChangedRuns(const ScreenGrid& before, const ScreenGrid& after, int joinGap = 0);

}  // namespace vornix::forms

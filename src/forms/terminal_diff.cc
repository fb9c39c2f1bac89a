/*
 * Compares two screen grids and lists the horizontal stretches of cells that differ, in row order
 * and left to right. Nearby stretches of one row are merged, so a run may include unchanged cells.
 */
#include "forms/terminal_diff.h"

#include <cstring>

namespace vornix::forms {

std::vector<CellRun> ChangedRuns(const ScreenGrid& before, const ScreenGrid& after, int joinGap) {
  std::vector<CellRun> runs;
  for (int row = 0; row < kScreenRows; ++row) {
    const auto& a = before.cells[static_cast<std::size_t>(row)];
    const auto& b = after.cells[static_cast<std::size_t>(row)];
    // Most rows have not changed: compared as memory first.
    if (std::memcmp(a.data(), b.data(), sizeof a) == 0) continue;
    int col = 0;
    while (col < kScreenCols) {
      if (a[static_cast<std::size_t>(col)] == b[static_cast<std::size_t>(col)]) {
        ++col;
        continue;
      }
      const int start = col;
      while (col < kScreenCols && !(a[static_cast<std::size_t>(col)] == b[static_cast<std::size_t>(col)])) ++col;
      // With joinGap 2, changes at columns 3 to 4 and at 7 leave a gap of 7 - 5 = 2 and become one
      // run from 3, length 5.
      if (!runs.empty() && runs.back().row == row && start - (runs.back().col + runs.back().length) <= joinGap) {
        runs.back().length = col - runs.back().col;
      } else {
        runs.push_back({row, start, col - start});
      }
    }
  }
  return runs;
}

}  // namespace vornix::forms

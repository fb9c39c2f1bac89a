/*
 * Checks how ChangedRuns compares two screen grids and lists the stretches to redraw as {row,
 * first column, length}, ordered by row and then column. Each test builds its own grids.
 */
#include "forms/terminal_diff.h"

#include <gtest/gtest.h>

namespace vornix::forms {
namespace {

void Write(ScreenGrid& g, int row, int col, std::u32string_view text, std::uint8_t fg = 7, std::uint8_t bg = 0) {
  for (std::size_t i = 0; i < text.size(); ++i) g.at(row, col + static_cast<int>(i)) = Cell{text[i], fg, bg};
}

TEST(ChangedRuns, IdenticalGridsWriteNothing) {
  ScreenGrid a;
  Write(a, 3, 5, U"PROGRAM");
  EXPECT_TRUE(ChangedRuns(a, a).empty());
}

TEST(ChangedRuns, OnlyTheChangedStretchesOfEachRow) {
  ScreenGrid before;
  Write(before, 2, 10, U"0000 3FFF 3FFF");
  ScreenGrid after = before;
  Write(after, 2, 10, U"0001");  // one digit changes: one cell
  Write(after, 2, 20, U"00");    // "3FFF" -> "00FF": two cells
  Write(after, 24, 78, U"╝╝");   // the bottom-right corner
  after.at(0, 0).bg = 4;         // a colour alone is a change
  // Columns 14 to 19 of row 2 are unchanged, a gap of six that the default limit must not bridge,
  // so columns 13 and 20 start separate runs.
  const std::vector<CellRun> expected = {{0, 0, 1}, {2, 13, 1}, {2, 20, 2}, {24, 78, 2}};
  EXPECT_EQ(ChangedRuns(before, after), expected);
}

TEST(ChangedRuns, SmallGapsJoinStretches) {
  ScreenGrid before;
  ScreenGrid after;
  Write(after, 4, 0, U"x");
  Write(after, 4, 3, U"y");   // gap of 2 after column 0
  Write(after, 4, 10, U"z");  // gap of 6 after column 3
  Write(after, 5, 0, U"w");   // another row never joins
  // The limit is inclusive, and a joined run covers the unchanged cells too: with 2, columns 0 to
  // 3 make one run of 4; with 1 they split; with 6, columns 0 to 10 make one run of 11.
  EXPECT_EQ(ChangedRuns(before, after, 2), (std::vector<CellRun>{{4, 0, 4}, {4, 10, 1}, {5, 0, 1}}));
  EXPECT_EQ(ChangedRuns(before, after, 1), (std::vector<CellRun>{{4, 0, 1}, {4, 3, 1}, {4, 10, 1}, {5, 0, 1}}));
  EXPECT_EQ(ChangedRuns(before, after, 6), (std::vector<CellRun>{{4, 0, 11}, {5, 0, 1}}));
}

TEST(ChangedRuns, WholeRowChange) {
  ScreenGrid before;
  ScreenGrid after;
  for (int col = 0; col < kScreenCols; ++col) after.at(7, col).ch = U'═';
  const std::vector<CellRun> expected = {{7, 0, kScreenCols}};
  EXPECT_EQ(ChangedRuns(before, after), expected);
}

}  // namespace
}  // namespace vornix::forms

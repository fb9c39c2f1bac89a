// The screen grid as text, for tests and diagnostics.
#pragma once

#include <string>
#include <vector>

#include "forms/backend.h"

namespace vornix::forms {

// 25 lines of 80 characters (UTF-8), trailing blanks kept.
std::vector<std::string> ScreenLines(const ScreenGrid& grid);
// One line; `col`/`width` cut a piece of it.
std::string ScreenLine(const ScreenGrid& grid, int row, int col = 0, int width = kScreenCols);
// The whole screen as one string, lines joined by "\n", trailing blanks removed
// from every line (for failure messages).
std::string ScreenDump(const ScreenGrid& grid);
// Colours: per cell the foreground and background as two hex digits ("70"
// is light grey on black); a line of 160 characters or a piece of it.
std::string ColourLine(const ScreenGrid& grid, int row, int col = 0, int width = kScreenCols);
std::string ColourAt(const ScreenGrid& grid, int row, int col);
// Finds the first cell where `text` starts; {-1, -1} when absent.
std::pair<int, int> FindText(const ScreenGrid& grid, const std::string& text);

}  // namespace vornix::forms

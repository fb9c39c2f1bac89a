/*
 * Reads the screen grid back as UTF-8 text, colour digits or a text position, without changing it.
 * ScreenLine does the conversion for whole-screen lists and dumps, and ColourLine builds on
 * ColourAt in the same way.
 */
#include "forms/screen_text.h"

#include <fmt/format.h>

#include "forms/caption.h"

namespace vornix::forms {

std::string ScreenLine(const ScreenGrid& grid, int row, int col, int width) {
  std::u32string s;
  // A piece reaching past the right edge is cut there, so the result can be shorter than asked.
  for (int c = col; c < col + width && c < kScreenCols; ++c) s.push_back(grid.at(row, c).ch);
  return Utf8(s);
}

std::vector<std::string> ScreenLines(const ScreenGrid& grid) {
  std::vector<std::string> out;
  for (int r = 0; r < kScreenRows; ++r) out.push_back(ScreenLine(grid, r));
  return out;
}

std::string ScreenDump(const ScreenGrid& grid) {
  std::string out;
  for (int r = 0; r < kScreenRows; ++r) {
    std::string line = ScreenLine(grid, r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += fmt::format("{:2}|{}\n", r, line);
  }
  return out;
}

std::string ColourAt(const ScreenGrid& grid, int row, int col) {
  const Cell& c = grid.at(row, col);
  return fmt::format("{:X}{:X}", c.fg, c.bg);
}

std::string ColourLine(const ScreenGrid& grid, int row, int col, int width) {
  std::string out;
  for (int c = col; c < col + width && c < kScreenCols; ++c) out += ColourAt(grid, row, c);
  return out;
}

std::pair<int, int> FindText(const ScreenGrid& grid, const std::string& text) {
  std::u32string t = Utf32(text);
  // An empty text would otherwise match at the first cell.
  if (t.empty()) return {-1, -1};
  // Rows are searched top down, each from the left; a text that runs over a row's end is not
  // found.
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c + static_cast<int>(t.size()) <= kScreenCols; ++c) {
      bool ok = true;
      for (std::size_t k = 0; k < t.size() && ok; ++k) ok = grid.at(r, c + static_cast<int>(k)).ch == t[k];
      if (ok) return {r, c};
    }
  return {-1, -1};
}

}  // namespace vornix::forms

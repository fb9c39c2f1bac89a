/*
 * Translates local coordinates into screen cells and writes those that fall inside a clip
 * rectangle. Text, captions and frames go cell by cell through Put, while Fill and Highlight apply
 * the clip themselves. Sub derives a painter for a nested area, whose clip can shrink but never
 * grow. The painters share one grid by pointer, so the grid must outlive them.
 */
#include "forms/painter.h"

#include <algorithm>

namespace vornix::forms {

Rect Rect::Intersect(const Rect& o) const {
  int r0 = std::max(row, o.row), c0 = std::max(col, o.col);
  int r1 = std::min(row + height, o.row + o.height), c1 = std::min(col + width, o.col + o.width);
  // Rectangles that don't meet would give a negative extent: rows 0 to 4 against rows 8 to 9 give
  // 5 - 8 = -3. Clamped to 0, the result contains no cell.
  return Rect{r0, c0, std::max(0, r1 - r0), std::max(0, c1 - c0)};
}

// Cutting the clip to the screen here is what keeps later grid accesses in range, whatever
// rectangle the caller passes.
Painter::Painter(ScreenGrid& grid, int originRow, int originCol, Rect clip)
    : grid_(&grid),
      originRow_(originRow),
      originCol_(originCol),
      clip_(clip.Intersect(Rect{0, 0, kScreenRows, kScreenCols})) {}

void Painter::Put(int row, int col, char32_t ch, int fg, int bg) const {
  int r = originRow_ + row, c = originCol_ + col;
  if (!clip_.Contains(r, c)) return;
  Cell& cell = grid_->at(r, c);
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg & 15);
  cell.bg = static_cast<std::uint8_t>(bg & 15);
  cell.highlight = false;
}

void Painter::Highlight(int row, int col, int height, int width) const {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (clip_.Contains(originRow_ + row + r, originCol_ + col + c))
        grid_->at(originRow_ + row + r, originCol_ + col + c).highlight = true;
}

void Painter::Text(int row, int col, std::u32string_view text, int fg, int bg) const {
  for (std::size_t i = 0; i < text.size(); ++i) Put(row, col + static_cast<int>(i), text[i], fg, bg);
}

int Painter::Caption(int row, int col, const AccessCaption& c, int fg, int bg, int accessFg) const {
  for (std::size_t i = 0; i < c.text.size(); ++i)
    Put(row, col + static_cast<int>(i), c.text[i], static_cast<int>(i) == c.accessPos ? accessFg : fg, bg);
  // The full length, even when part of the caption was clipped away.
  return static_cast<int>(c.text.size());
}

void Painter::Fill(int row, int col, int height, int width, char32_t ch, int fg, int bg) const {
  // Clipped once, then row by row: every repaint fills the whole screen.
  const Rect area = clip_.Intersect(Rect{originRow_ + row, originCol_ + col, height, width});
  if (area.height <= 0 || area.width <= 0) return;
  Cell cell;
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg & 15);
  cell.bg = static_cast<std::uint8_t>(bg & 15);
  for (int r = area.row; r < area.row + area.height; ++r) {
    // Filling through a pointer relies on the cells of a row lying next to each other.
    Cell* first = &grid_->at(r, area.col);
    std::fill(first, first + area.width, cell);
  }
}

void Painter::Frame(int row, int col, int height, int width, BorderStyle style, int fg, int bg) const {
  if (style == BorderStyle::None || height < 2 || width < 2) return;
  bool dbl = style == BorderStyle::Double;
  char32_t h = dbl ? U'═' : U'─', v = dbl ? U'║' : U'│';
  // The edges leave out the corners, which are drawn last; a 2x2 frame is corners only.
  for (int c = 1; c < width - 1; ++c) {
    Put(row, col + c, h, fg, bg);
    Put(row + height - 1, col + c, h, fg, bg);
  }
  for (int r = 1; r < height - 1; ++r) {
    Put(row + r, col, v, fg, bg);
    Put(row + r, col + width - 1, v, fg, bg);
  }
  Put(row, col, dbl ? U'╔' : U'┌', fg, bg);
  Put(row, col + width - 1, dbl ? U'╗' : U'┐', fg, bg);
  Put(row + height - 1, col, dbl ? U'╚' : U'└', fg, bg);
  Put(row + height - 1, col + width - 1, dbl ? U'╝' : U'┘', fg, bg);
}

Painter Painter::Sub(int row, int col, int height, int width) const {
  Rect r{originRow_ + row, originCol_ + col, height, width};
  // The origin stays at the unclipped corner, so local (0, 0) keeps its place even when that
  // corner is cut off.
  return Painter(*grid_, r.row, r.col, clip_.Intersect(r));
}

}  // namespace vornix::forms

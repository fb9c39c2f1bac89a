// Rectangles and the painter that draws controls into the screen grid.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/backend.h"
#include "forms/caption.h"

namespace vornix::forms {

enum class BorderStyle : std::uint8_t { None, Single, Double };

struct Rect {
  int row = 0, col = 0, height = 0, width = 0;
  bool Contains(int r, int c) const { return r >= row && r < row + height && c >= col && c < col + width; }
  Rect Intersect(const Rect& o) const;
};

// Draws into the screen grid in local coordinates, clipped.
class Painter {
 public:
  Painter(ScreenGrid& grid, int originRow, int originCol, Rect clip);
  void Put(int row, int col, char32_t ch, int fg, int bg) const;
  void Text(int row, int col, std::u32string_view text, int fg, int bg) const;
  // A caption with its access letter in `accessFg`; returns the columns used.
  int Caption(int row, int col, const AccessCaption& c, int fg, int bg, int accessFg) const;
  void Fill(int row, int col, int height, int width, char32_t ch, int fg, int bg) const;
  void Frame(int row, int col, int height, int width, BorderStyle style, int fg, int bg) const;
  // Marks cells already drawn as highlighted (Cell::highlight); drawing a
  // cell again clears its mark.
  void Highlight(int row, int col, int height, int width) const;
  Painter Sub(int row, int col, int height, int width) const;
  int OriginRow() const { return originRow_; }
  int OriginCol() const { return originCol_; }

 private:
  ScreenGrid* grid_;
  int originRow_, originCol_;
  Rect clip_;  // screen coordinates
};

}  // namespace vornix::forms

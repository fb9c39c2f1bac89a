// The output side of the terminal backend: cells to the bytes of the
// terminal's own description, without curses' update. Every string it needs
// (colours, attributes, the line-drawing set and its characters, cursor
// visibility) is looked up once when it starts; an attribute is sent only
// where it changes, and a frame goes out in one write. Curses keeps the
// terminal's modes, its input and the notice of a terminal too small.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/backend.h"

namespace vornix::forms {

// A string capability of the current terminal (curses' cur_term) as bytes to
// write ourselves: without its padding ("$<50>" in vt100's clear), which only
// tputs knows to turn into a delay. Empty when the terminal lacks it.
std::string TerminfoString(const char* name);

class TerminalWriter {
 public:
  // Looks up the capabilities of the current terminal. `colours` is curses'
  // COLORS (0: none, and the highlight shows in reverse video).
  TerminalWriter(bool utf8, int colours);

  // Where the terminal's last cell is: writing it must not scroll.
  void SetSize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
  }
  // What the terminal shows is not known any more (curses drew, or the
  // terminal was handed over): the next attribute and move go out in full.
  void Forget();

  void Clear();  // the whole terminal, before a full frame over other text
  // Cells of `grid`'s row `row`, columns col..col+length-1, at terminal line
  // `line`.
  void Cells(const ScreenGrid& grid, int row, int col, int length, int line);
  void Cursor(bool visible, int line, int col);
  // Ends the frame with the attributes off, and writes it out on `fd`.
  void Flush(int fd);

 private:
  struct Style {
    int fg = -1, bg = -1;  // terminal colours; -1: the terminal's default
    bool bold = false, reverse = false, acs = false;
    friend bool operator==(const Style&, const Style&) = default;
  };
  const Style& StyleOf(std::size_t key, const Cell& cell, bool acs);
  void SetStyle(const Style& s);
  void MoveTo(int line, int col);
  // How a character goes out: as itself, or as a stand-in (a character of
  // the line-drawing set, or ASCII). The last ones are kept by their low byte.
  struct Glyph {
    char32_t ch = 0;
    bool known = false;
    bool acs = false;
    std::uint8_t length = 0;
    char bytes[4] = {};  // what goes out
  };
  const Glyph& GlyphOf(char32_t ch);

  bool utf8_;
  int colours_;
  int rows_ = kScreenRows, cols_ = kScreenCols;
  std::string out_;
  // Looked up once.
  std::array<std::string, 16> setaf_, setab_;
  std::string sgr0_, bold_, rev_, smacs_, rmacs_, civis_, cnorm_, clear_, cup_, rmam_, smam_;
  bool sgr0EndsAcs_ = false;
  bool ansiCup_ = false;  // cup is CSI line;col H, which is written without tparm
  bool autoMargins_ = false, eatsNewline_ = false;
  std::array<char, 128> acsMap_{};  // VT100 letter -> the terminal's character, 0: none
  std::array<Glyph, 256> glyphs_{};
  // By foreground, background, highlight and line-drawing set.
  std::array<Style, 16 * 16 * 2 * 2> styles_{};
  std::array<bool, 16 * 16 * 2 * 2> styleReady_{};
  // What the terminal has now.
  Style current_;
  bool styleKnown_ = false;
  std::size_t currentKey_ = SIZE_MAX;  // the style cache's key of current_, when it is one
  int line_ = -1, col_ = -1;           // the cursor; -1: not known
  int cursorShown_ = -1;
};

}  // namespace vornix::forms

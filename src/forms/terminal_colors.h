// The DOS text-mode palette on a curses terminal. DOS numbers its colours
// blue=1, red=4 (RGB bit order); curses and ANSI use red=1, blue=4, so blue,
// cyan, red and brown swap places. Terminals with only eight colours show the
// bright foregrounds in bold and the bright backgrounds as their dark twins
// (text of that same dark colour then goes black, to stay readable).
#pragma once

#include <array>

namespace vornix::forms {

// DOS colour 0..7 -> curses colour 0..7.
inline constexpr std::array<short, 8> kDosToCursesColor = {0, 4, 2, 6, 1, 5, 3, 7};

struct TerminalColors {
  short fg = 7;
  short bg = 0;
  bool bold = false;  // bright foreground on an eight-colour terminal
  friend bool operator==(const TerminalColors&, const TerminalColors&) = default;
};

// Maps a DOS foreground/background pair (0..15 each) for a terminal with
// `terminalColors` colours (curses' COLORS).
TerminalColors MapDosColors(int fg, int bg, int terminalColors);

}  // namespace vornix::forms

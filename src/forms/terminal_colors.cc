#include "forms/terminal_colors.h"

namespace vornix::forms {

TerminalColors MapDosColors(int fg, int bg, int terminalColors) {
  const short fgBase = kDosToCursesColor[static_cast<unsigned>(fg) & 7u];
  const short bgBase = kDosToCursesColor[static_cast<unsigned>(bg) & 7u];
  const bool fgBright = (fg & 8) != 0;
  const bool bgBright = (bg & 8) != 0;
  if (terminalColors >= 16) {
    return {static_cast<short>(fgBase + (fgBright ? 8 : 0)), static_cast<short>(bgBase + (bgBright ? 8 : 0)), false};
  }
  // Text on a bright background of its own colour is the darker of the two,
  // and would vanish once the background is darkened: it goes black (dark
  // grey on black).
  if (fgBase == bgBase && !fgBright && bgBright) {
    return fgBase == 0 ? TerminalColors{0, 0, true} : TerminalColors{0, bgBase, false};
  }
  return {fgBase, bgBase, fgBright};
}

}  // namespace vornix::forms

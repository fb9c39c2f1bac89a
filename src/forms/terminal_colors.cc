#include "forms/terminal_colors.h"

namespace vornix::forms {

TerminalColors MapDosColors(int fg, int bg, int terminalColors) {
  const short fgBase = kDosToCursesColor[static_cast<unsigned>(fg) & 7u];
  const short bgBase = kDosToCursesColor[static_cast<unsigned>(bg) & 7u];
  const bool fgBright = (fg & 8) != 0;
  const bool bgBright = (bg & 8) != 0;
  if (terminalColors >= 16) {
    return {static_cast<short>(fgBase + (fgBright ? 8 : 0)), static_cast<short>(bgBase + (bgBright ? 8 : 0)),
            false};
  }
  return {fgBase, bgBase, fgBright};
}

}  // namespace vornix::forms

// The terminal backend's curses objects, for its input and output units
// alone: curses' macros stay out of every other file.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include "forms/terminal_backend.h"

namespace vornix::forms {

struct TerminalBackend::Screen {
  SCREEN* screen = nullptr;
  // Input is read through a pad: reading a window would have curses
  // refresh it first, over what the writer drew.
  WINDOW* input = nullptr;
};

}  // namespace vornix::forms

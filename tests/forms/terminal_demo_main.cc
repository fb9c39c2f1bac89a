// A test program for the terminal backend alone: draws a frame and colour
// swatches, and writes every event it receives as a line of text, so that a
// test driving it through a pseudo-terminal can read back what arrived.
//   q  quits normally    !  throws through the backend    s  suspends and resumes
//   b  beeps
// Asked to end (SIGTERM, SIGHUP, SIGINT, the terminal gone, Ctrl+C or Alt+X
// on the small-screen notice), it leaves with 128 + the signal (0 for a key).
#include <cstdio>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "base/end_request.h"
#include "forms/terminal_backend.h"

using namespace vornix::forms;

namespace {

void Text(ScreenGrid& g, int row, int col, const std::string& text, std::uint8_t fg, std::uint8_t bg) {
  for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) < kScreenCols - 1; ++i) {
    g.at(row, col + static_cast<int>(i)) = Cell{static_cast<char32_t>(text[i]), fg, bg};
  }
}

ScreenGrid Frame() {
  ScreenGrid g;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      char32_t ch = U' ';
      const bool top = r == 0, bottom = r == kScreenRows - 1, left = c == 0, right = c == kScreenCols - 1;
      if ((top || bottom) && (left || right)) {
        ch = top ? (left ? U'╔' : U'╗') : (left ? U'╚' : U'╝');
      } else if (top || bottom) {
        ch = U'═';
      } else if (left || right) {
        ch = U'║';
      }
      g.at(r, c) = Cell{ch, 15, 1};
    }
  }
  Text(g, 1, 2, "TERMINAL DEMO", 14, 1);
  Text(g, 2, 2, "RED", 15, 4);
  Text(g, 2, 8, "CYAN", 0, 3);
  Text(g, 2, 14, "BROWN", 15, 6);
  Text(g, 2, 22, "YELLOW", 0, 14);
  Text(g, 2, 30, "GREY", 8, 7);
  Text(g, 3, 2, "READY", 7, 1);
  // Glyphs outside ASCII that the forms draw, for a terminal without UTF-8
  // to stand in for.
  const std::u32string glyphs = U"≡ ■ ░ ▒ ▓ ▲ ▼ ◄ ► • √ · ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ ═ ║ ╔ ╗ ╚ ╝ ╠ ╣ ╦ ╩ ╬ é ° ±";
  for (std::size_t i = 0; i < glyphs.size(); ++i) g.at(23, 2 + static_cast<int>(i)) = Cell{glyphs[i], 7, 1};
  return g;
}

std::string Describe(int n, const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Key:
      return fmt::format("#{} key {} shift {} ch {}", n, e.keyCode, e.shift, static_cast<unsigned>(e.ch));
    case InputEvent::Type::MouseDown: return fmt::format("#{} down r{} c{} b{}", n, e.row, e.col, e.button);
    case InputEvent::Type::MouseUp: return fmt::format("#{} up r{} c{} b{}", n, e.row, e.col, e.button);
    case InputEvent::Type::MouseMove: return fmt::format("#{} move r{} c{} b{}", n, e.row, e.col, e.button);
    case InputEvent::Type::Wheel: return fmt::format("#{} wheel r{} c{} b{}", n, e.row, e.col, e.button);
    case InputEvent::Type::Resize: return fmt::format("#{} resize", n);
  }
  return "?";
}

int Run() {
  TerminalBackend backend;
  ScreenGrid grid = Frame();
  CursorState cursor;
  backend.Present(grid, cursor);
  int n = 0;
  while (true) {
    auto ev = backend.WaitEvent(std::nullopt);
    if (const int reason = vornix::EndRequested()) return vornix::ExitCodeForEnd(reason);
    if (!ev) continue;
    ++n;
    const int row = 5 + (n - 1) % 18;
    Text(grid, row, 2, std::string(60, ' '), 7, 1);
    Text(grid, row, 2, Describe(n, *ev), 7, 1);
    Text(grid, 3, 10, fmt::format("left button {}", backend.LeftButtonDown() ? "down" : "up  "), 7, 1);
    backend.Present(grid, cursor);
    if (ev->type == InputEvent::Type::Key && (ev->shift & (kCtrl | kAlt)) == 0) {
      if (ev->ch == 'q') return 0;
      if (ev->ch == '!') throw std::runtime_error("thrown on request");
      if (ev->ch == 'b') backend.Beep();
      if (ev->ch == 's') {
        backend.Suspend();
        std::fputs("shell here\r\n", stdout);
        std::fflush(stdout);
        backend.Resume();
      }
    }
  }
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo: %s\n", e.what());
    return 3;
  }
}

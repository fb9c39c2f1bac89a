// The boundary between the forms facility and a screen: the facility renders
// into an 80x25 grid of cells and asks a backend for input. The terminal
// backend (ncursesw) and the headless backend for tests both implement it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace vornix::forms {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One character cell: a Unicode character (code page 437 glyphs are stored as
// their Unicode equivalents) and a DOS palette foreground/background (0..15).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  // Part of the focused control's mark or of the highlighted menu item or
  // list line. Colours show it already; a terminal without colours shows it
  // in reverse video.
  bool highlight = false;
  // Fills the cell out to eight bytes without padding, so that rows compare
  // as memory.
  std::uint8_t unused = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(std::has_unique_object_representations_v<Cell>);

struct ScreenGrid {
  std::array<std::array<Cell, kScreenCols>, kScreenRows> cells{};
  Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; }
  const Cell& at(int row, int col) const { return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; }
};

struct CursorState {
  bool visible = false;
  int row = 0;
  int col = 0;
  // The rows a terminal one line shorter than the screen must show whole
  // (the focused control, a form over the window); none when keepBottom <
  // keepTop.
  int keepTop = 0;
  int keepBottom = -1;
};

// Shift state bits of key events, as the classic forms model has them.
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

// Classic key codes.
namespace key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
inline constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36;
inline constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr int Insert = 45, Delete = 46;
inline constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117;
inline constexpr int F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
// Letters are 'A'..'Z' (65..90), digits '0'..'9' (48..57).
// A key that types a character but has no classic code of its own
// (punctuation such as "+", "-", "."): keyCode CharOnly, the character in ch.
inline constexpr int CharOnly = 255;
}  // namespace key

struct InputEvent {
  enum class Type : std::uint8_t {
    Key,        // keyCode + shift; ch is the character it types, 0 for none
    MouseDown,  // row, col (screen cells), button 1 left, 2 right, 3 middle
    MouseUp,
    MouseMove,  // motion with a button held
    Wheel,      // row, col; button 4 turned away (up), 5 towards (down)
    Resize,     // the screen must be redrawn in full
  };
  Type type = Type::Key;
  int keyCode = 0;
  int shift = 0;
  char32_t ch = 0;
  int row = 0;
  int col = 0;
  int button = 0;
};

class Backend {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~Backend() = default;

  // Shows the grid; a backend writes only the cells that changed since the
  // last call (or everything after a resize).
  virtual void Present(const ScreenGrid& grid, const CursorState& cursor) = 0;

  // Waits for the next input event for at most `timeout` (nullopt: no limit).
  // Returns nullopt when the time ran out (a backend may also return nullopt
  // early, e.g. after a resize or a test's idle callback: the loop redraws
  // and waits again). The headless backend advances its
  // virtual clock instead of waiting, and fails the test when asked to wait
  // without limit on an empty queue.
  virtual std::optional<InputEvent> WaitEvent(std::optional<std::chrono::milliseconds> timeout) = 0;

  // The backend's clock: real time, or the headless backend's virtual clock.
  virtual Clock::time_point Now() = 0;

  virtual void Beep() = 0;
  // A tone on the PC speaker; ticks of the PC timer (18.2 a second).
  virtual void Tone(int frequencyHz, double ticks) = 0;

  // Whether the left mouse button is held down right now.
  virtual bool LeftButtonDown() const = 0;

  // Hands the terminal back (for the shell) and takes it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  // Called by the event loop just before WaitEvent with what it is waiting
  // for ("input for the modal form AB"); the headless backend names it when a
  // test did not queue that input. Backends may ignore it.
  virtual void WaitingFor(const std::string& what) { (void)what; }
};

}  // namespace vornix::forms

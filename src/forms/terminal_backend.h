// The forms facility on a real terminal: ncursesw for the terminal's
// description, its modes and its keys (terminal_input.cc), a writer of our
// own for the screen (terminal_output.h). Raw keyboard input (Ctrl+C, Ctrl+S
// and Ctrl+Q arrive as keys), xterm modifyOtherKeys where the terminal (or
// tmux) has it, mouse press/release/drag and the wheel, the DOS palette (reverse video
// for the highlight where there are no colours), code page 437 glyphs as
// Unicode (or the line-drawing set and ASCII outside UTF-8), and only the
// changed cells written. The terminal is given back on destruction, at
// exit() and on fatal signals (then handed on to the previous handler); a
// terminal without an alternate screen is cleared then. A stop signal gives
// it back too, and continuing repaints everything. In raw mode Ctrl+Z is a
// key like the others. SIGTERM, SIGHUP and SIGINT only ask the program to
// end (terminal_restore.h): WaitEvent then returns at once, and so does it
// when the terminal goes away. One instance at a time; it sets LC_CTYPE from
// the environment to learn whether the locale is UTF-8.
//
// Idle, it sleeps in poll() until a key, a signal or the next deadline (a
// timer, the rest of an escape sequence): no periodic wake-ups.
//
// A terminal of 24 lines shows the screen's lines 1 to 24, or 2 to 25 while
// the focused control or a form over the window would be cut. One smaller
// than 80x24 shows a notice that fits it instead of the screen, and drops
// every key but Ctrl+C and Alt+X, which ask the program to end. An
// xterm-like terminal smaller than 80x25 is first asked to grow to 80x25, and
// gets its size back at the end if it still has the size it was given.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "forms/backend.h"
#include "forms/terminal_keys.h"

namespace vornix {
class Speaker;
}

namespace vornix::forms {

class TerminalWriter;

// Why the terminal type `term` cannot run a full-screen program, or nothing
// when it can: not set, unknown to terminfo, or unable to address the
// cursor (dumb, hard-copy and generic types). Looks the entry up only;
// nothing is written to the terminal.
std::optional<std::string> TerminalTypeProblem(const std::string& term);

// Thrown by the constructor for a TerminalTypeProblem; what() says it.
class TerminalTypeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalBackend final : public Backend {
 public:
  struct Options {
    std::FILE* out = nullptr;  // the terminal; stdout when null
    std::FILE* in = nullptr;   // its input; stdin when null
    std::string term;          // terminal type; $TERM when empty
    bool handleSignals = true;
  };

  // Takes over the terminal. Throws TerminalTypeRefused when the terminal
  // type has a TerminalTypeProblem (before anything is written), and
  // std::runtime_error when curses cannot start on it, or when another
  // TerminalBackend is alive.
  TerminalBackend();
  explicit TerminalBackend(Options options);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const ScreenGrid& grid, const CursorState& cursor) override;
  std::optional<InputEvent> WaitEvent(std::optional<std::chrono::milliseconds> timeout) override;
  Clock::time_point Now() override { return Clock::now(); }
  void Beep() override;
  void Tone(int frequencyHz, double ticks) override;
  bool LeftButtonDown() const override { return mouse_.HeldButton() == 1; }
  void Suspend() override;
  void Resume() override;

  bool Utf8() const { return utf8_; }
  int Colours() const { return colours_; }
  bool TooSmall() const { return tooSmall_; }

 private:
  static constexpr int kEscapeDelayMs = 25;
  struct Screen;  // the curses objects, kept out of this header
  class DeferredSignals;

  void SetUpKeys();
  void AskToGrow();     // an xterm-like terminal too small for the screen
  void GiveSizeBack();  // what AskToGrow asked, undone
  void WriteRaw(const std::string& bytes);
  void CheckSize();
  int ViewTopFor(const CursorState& cursor) const;  // the screen line the view starts at
  void DrawNotice();
  void Repaint(const ScreenGrid& grid, bool all);
  void TakeBack();  // after Suspend or a stop: curses back on, everything redrawn
  void Shutdown();

  Options options_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<TerminalWriter> writer_;
  bool utf8_ = false;
  int colours_ = 0;
  bool modifyOtherKeys_ = false;
  std::string enterExtras_;  // what we send beyond curses' own start-up
  std::string leaveExtras_;
  std::string clearAtEnd_;             // no alternate screen: the clear sent at the end
  int grownRows_ = 0, grownCols_ = 0;  // the size AskToGrow asked for
  std::string giveBack_;               // the request for the size from before
  bool tooSmall_ = false;
  int viewRows_ = kScreenRows;  // lines of the screen the terminal shows
  int viewTop_ = 0;             // the first of them
  bool fullRepaint_ = true;
  bool havePresented_ = false;
  bool suspended_ = false;
  bool cursesUp_ = false;  // curses has set the terminal up (its first refresh)
  ScreenGrid last_;
  CursorState lastCursor_;
  KeyDecoder keys_;
  MouseDecoder mouse_;
  std::deque<InputEvent> pending_;
  Clock::time_point escapeSince_{};
};

}  // namespace vornix::forms

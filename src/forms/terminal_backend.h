// The forms facility on a real terminal, through ncursesw: raw keyboard input
// (Ctrl+C, Ctrl+S and Ctrl+Q arrive as keys), xterm modifyOtherKeys where the
// terminal has it, mouse press/release/drag, the DOS palette, code page 437
// glyphs as Unicode (or the line-drawing set and ASCII outside UTF-8), and
// only the changed cells written. The terminal is given back on destruction,
// at exit() and on fatal signals (then handed on to the previous handler); a
// stop signal gives it back too, and continuing repaints everything. In raw
// mode Ctrl+Z is a key like the others. One instance at a time; it sets
// LC_CTYPE from the environment to learn whether the locale is UTF-8.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "forms/backend.h"
#include "forms/terminal_keys.h"

namespace vornix {
class Speaker;
}

namespace vornix::forms {

class TerminalBackend final : public Backend {
 public:
  struct Options {
    std::FILE* out = nullptr;  // the terminal; stdout when null
    std::FILE* in = nullptr;   // its input; stdin when null
    std::string term;          // terminal type; $TERM when empty
    bool handleSignals = true;
  };

  // Takes over the terminal. Throws std::runtime_error when curses cannot
  // start on it, or when another TerminalBackend is alive.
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
  struct Screen;

  void SetUpKeys();
  void WriteRaw(const std::string& bytes);
  void CheckSize();
  void DrawNotice();
  void Repaint(const ScreenGrid& grid, bool all);
  void WriteRun(const ScreenGrid& grid, int row, int col, int length);
  short PairFor(short fg, short bg);
  void TakeBack();  // after Suspend or a stop: curses back on, everything redrawn
  void Shutdown();

  Options options_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Speaker> speaker_;
  bool utf8_ = false;
  int colours_ = 0;
  bool modifyOtherKeys_ = false;
  std::string enterExtras_;  // what we send beyond curses' own start-up
  std::string leaveExtras_;
  bool tooSmall_ = false;
  bool fullRepaint_ = true;
  bool havePresented_ = false;
  bool suspended_ = false;
  int cursorShown_ = -1;
  ScreenGrid last_;
  CursorState lastCursor_;
  short pairs_[16][16];
  int nextPair_ = 1;
  KeyDecoder keys_;
  MouseDecoder mouse_;
  std::deque<InputEvent> pending_;
  Clock::time_point escapeSince_{};
};

}  // namespace vornix::forms

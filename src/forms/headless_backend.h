// A backend for tests: queued input, a virtual clock, the last presented grid,
// recorded beeps and tones, and a hard failure instead of a hang when the
// program waits for input the test did not queue.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/backend.h"

namespace vornix::forms {

// Thrown by WaitEvent when the event loop would wait for ever (or for more
// than the idle limit of virtual time) with nothing queued. The message names
// what the loop was waiting for.
class HeadlessInputExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // --- Input ---
  // A key; `ch` defaults to the character the key types (letters follow
  // kShift, Enter 13, Tab 9, Backspace 8, Esc 27, Space 32, none with Alt or
  // Ctrl except Ctrl+letter which types 1..26).
  void PressKey(int keyCode, int shift = 0);
  void PressKeyWithChar(int keyCode, int shift, char32_t ch);
  // One key per character (UTF-8): letters and digits with their codes,
  // punctuation as key::CharOnly, "\r" or "\n" as Enter, "\t" as Tab.
  void TypeText(std::string_view utf8);
  // Two Clicks queued one after the other are not a double click: the
  // virtual clock moves on by a second before a press on the cell pressed
  // last (unless DoubleClick queued it).
  void Click(int row, int col, int button = 1);
  void DoubleClick(int row, int col);
  void MouseDown(int row, int col, int button = 1);
  void MouseUp(int row, int col, int button = 1);
  void MouseMove(int row, int col, int button = 1);
  // The wheel turned one notch over a cell: button 4 up, 5 down.
  void Wheel(int row, int col, int button);
  void Push(const InputEvent& ev) { queue_.push_back({ev, false}); }
  std::size_t Pending() const { return queue_.size(); }
  // Runs `fn` the next time the loop waits with nothing queued (before the
  // clock moves); callbacks run one at a time in the order given.
  void WhenIdle(std::function<void()> fn) { idle_.push_back(std::move(fn)); }
  // Virtual time the loop may wait through with nothing queued (timers
  // ticking) before the test fails; default 10 minutes.
  void SetIdleLimit(std::chrono::milliseconds limit) { idleLimit_ = limit; }
  void SetLeftButtonDown(bool down) { leftDown_ = down; }

  // --- Output ---
  const ScreenGrid& Grid() const { return grid_; }
  const CursorState& Cursor() const { return cursor_; }
  int Presents() const { return presents_; }
  int Beeps() const { return beeps_; }
  const std::vector<std::pair<int, double>>& Tones() const { return tones_; }
  void ClearSounds() {
    beeps_ = 0;
    tones_.clear();
  }
  int Suspends() const { return suspends_; }
  const std::string& LastWaitingFor() const { return waitingFor_; }

  // --- Clock ---
  void Advance(std::chrono::milliseconds ms) { now_ += ms; }

  // --- Backend ---
  void Present(const ScreenGrid& grid, const CursorState& cursor) override;
  std::optional<InputEvent> WaitEvent(std::optional<std::chrono::milliseconds> timeout) override;
  Clock::time_point Now() override { return now_; }
  void Beep() override { ++beeps_; }
  void Tone(int frequencyHz, double ticks) override { tones_.emplace_back(frequencyHz, ticks); }
  bool LeftButtonDown() const override { return leftDown_; }
  void Suspend() override { ++suspends_; }
  void Resume() override {}
  void WaitingFor(const std::string& what) override { waitingFor_ = what; }

 private:
  struct Queued {
    InputEvent ev;
    bool secondOfDouble;
  };
  std::deque<Queued> queue_;
  int lastDownRow_ = -1, lastDownCol_ = -1;
  std::deque<std::function<void()>> idle_;
  ScreenGrid grid_{};
  CursorState cursor_{};
  Clock::time_point now_{};
  std::chrono::milliseconds idleLimit_{std::chrono::minutes(10)};
  std::chrono::milliseconds idleSpent_{0};
  int presents_ = 0, beeps_ = 0, suspends_ = 0;
  std::vector<std::pair<int, double>> tones_;
  bool leftDown_ = false;
  std::string waitingFor_;
};

}  // namespace vornix::forms

// Everything vornix-cli prints goes through one Console: report lines on
// standard output, notes and errors on standard error, and the progress of
// the long stages, which it keeps below the other lines when it draws bars on
// a terminal. Safe to use from several programmers' threads at once.
//
// No control character from outside (a file name, an option) reaches the
// terminal: every line is shown through Printable(). And no write to standard
// output fails unseen: the first failure is said on standard error at once,
// and outError() tells the program to end with kExitWriteError.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::cli {

enum class ProgressMode {
  None,   // --quiet
  Bar,    // standard error is a terminal: bars redrawn in place
  Lines,  // one line per finished stage
};

class Console {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `textOut` false (--json): Out() prints nothing, the JSON object is the
  // whole of standard output. `width` is the terminal's, for the bars.
  Console(std::FILE* out, std::FILE* err, ProgressMode mode, bool textOut, int width = 80, Clock clock = {});
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // One progress line per programmer, each with its label ("LPT2"); a single
  // programmer of a single command gets no label, and its finished stages
  // stay on the screen as lines of their own.
  void SetSlots(std::vector<std::string> labels, bool keepFinishedStages);

  void Out(std::string_view line);
  void Err(std::string_view line);
  // Text of our own making (the JSON object, --help) on standard output as
  // it is, checked as Out() is.
  void OutText(std::string_view text);
  // Flushes standard output; the errno of its first failed write, or 0.
  int outError();
  // A stage of programmer `slot` has moved words: done of total.
  void Progress(int slot, std::string_view stage, int done, int total);
  // Takes the bars off the screen (before the program ends).
  void EndProgress();

  bool textOut() const { return textOut_; }

 private:
  struct Slot {
    std::string label;
    std::string stage;
    int done = 0;
    int total = 0;
    std::chrono::steady_clock::time_point start{};
    bool shown = false;  // has a bar line in the block
  };
  void ClearBlockLocked();
  void WriteOutLocked(std::string_view text);
  void PaintLocked();
  std::chrono::steady_clock::time_point Now() const;

  std::FILE* out_;
  std::FILE* err_;
  ProgressMode mode_;
  bool textOut_;
  int width_;
  Clock clock_;
  std::mutex mutex_;
  std::vector<Slot> slots_;
  bool keepFinished_ = true;
  int drawn_ = 0;  // bar lines on the screen below the text
  std::chrono::steady_clock::time_point lastPaint_{};
  int outErrno_ = 0;
};

// Bars redrawn in place need a terminal that moves the cursor: not a pipe,
// and not TERM=dumb or no TERM at all (an editor's compile buffer), where the
// finished stages are shown as plain lines.
bool ProgressBarsFit(bool errIsTerminal, const char* term);

// The width of the terminal on `file`, or 80.
int TerminalWidth(std::FILE* file);

}  // namespace vornix::cli

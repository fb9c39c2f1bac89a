/*
 * Puts text lines and progress bars from several threads onto two stdio streams without mixing
 * them. The bars are a block of drawn_ lines at the bottom of the terminal, with the cursor on the
 * line below. Text is printed by erasing that block, writing, and in Out() and Err() painting it
 * again in Bar mode, so drawn_ must match what is on the screen. The methods whose names end in
 * Locked expect the caller to hold mutex_, which is not recursive.
 */
#include "cli/output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "base/printable.h"
#include "cli/progress.h"

namespace vornix::cli {

namespace {
// Bars are redrawn at most this often, whatever the rate of words.
constexpr auto kPaintInterval = std::chrono::milliseconds(50);
}  // namespace

int TerminalWidth(std::FILE* file) {
  winsize ws{};
  // A width of 20 or less, including a reported 0, gives the default of 80 instead.
  if (::ioctl(::fileno(file), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20) return ws.ws_col;
  return 80;
}

bool ProgressBarsFit(bool errIsTerminal, const char* term) {
  if (!errIsTerminal || term == nullptr) return false;
  const std::string_view t = term;
  return !t.empty() && t != "dumb";
}

Console::Console(std::FILE* out, std::FILE* err, ProgressMode mode, bool textOut, int width, Clock clock)
    : out_(out), err_(err), mode_(mode), textOut_(textOut), width_(width), clock_(std::move(clock)) {
  // One slot without a label exists from the start, so Progress() accepts slot 0 even before
  // SetSlots() is called.
  slots_.resize(1);
}

Console::~Console() { EndProgress(); }

std::chrono::steady_clock::time_point Console::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void Console::SetSlots(std::vector<std::string> labels, bool keepFinishedStages) {
  std::lock_guard lock(mutex_);
  ClearBlockLocked();
  slots_.clear();
  for (std::string& l : labels) {
    Slot slot;
    slot.label = std::move(l);
    slots_.push_back(std::move(slot));
  }
  if (slots_.empty()) slots_.resize(1);
  keepFinished_ = keepFinishedStages;
}

void Console::ClearBlockLocked() {
  if (drawn_ > 0) {
    // Up to the first bar line, and everything from there down cleared.
    std::fprintf(err_, "\x1b[%dF\x1b[J", drawn_);
    drawn_ = 0;
    std::fflush(err_);
  }
}

void Console::PaintLocked() {
  const int lineWidth = width_ - 1;  // never the last column: no automatic wrap
  int lines = 0;
  std::string text;
  // The count is tested first because terminals take a count of 0 in this sequence as 1 and would
  // move up over a line of text.
  if (drawn_ > 0) text += fmt::format("\x1b[{}F", drawn_);
  for (const Slot& s : slots_) {
    if (!s.shown) continue;
    text += "\x1b[2K";
    text += FormatProgressBar(s.label, s.stage, s.done, s.total, Now() - s.start, lineWidth);
    text += '\n';
    ++lines;
  }
  // When fewer bars are painted than before, old ones remain below: with 3 drawn and 2 painted
  // now, the third is erased here.
  if (lines < drawn_) text += "\x1b[J";
  std::fputs(text.c_str(), err_);
  std::fflush(err_);
  drawn_ = lines;
  lastPaint_ = Now();
}

void Console::WriteOutLocked(std::string_view text) {
  if (outErrno_ != 0) return;  // said once; the rest would be lost as well
  // Cleared so that an older errno is not reported for this write. If the stream is in error but
  // errno stays 0, EIO is stored below, which keeps outErrno_ nonzero and stops later writes.
  errno = 0;
  // An empty text only flushes (fwrite must not get the null of an empty view).
  const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), out_) == text.size();
  if (std::fflush(out_) == 0 && written && std::ferror(out_) == 0) return;
  outErrno_ = errno != 0 ? errno : EIO;
  std::fprintf(err_, "vornix-cli: write error: %s\n", std::strerror(outErrno_));
  std::fflush(err_);
}

void Console::Out(std::string_view line) {
  if (!textOut_) return;
  std::lock_guard lock(mutex_);
  ClearBlockLocked();
  WriteOutLocked(Printable(line) + '\n');
  if (mode_ == ProgressMode::Bar) PaintLocked();
}

void Console::OutText(std::string_view text) {
  std::lock_guard lock(mutex_);
  ClearBlockLocked();
  WriteOutLocked(text);
}

int Console::outError() {
  std::lock_guard lock(mutex_);
  // The empty write pushes out what stdio still buffers, so a failure that shows only at the flush
  // is found before the result is returned.
  if (outErrno_ == 0) WriteOutLocked({});
  return outErrno_;
}

void Console::Err(std::string_view line) {
  std::lock_guard lock(mutex_);
  ClearBlockLocked();
  const std::string text = Printable(line) + '\n';
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
  if (mode_ == ProgressMode::Bar) PaintLocked();
}

void Console::Progress(int slot, std::string_view stage, int done, int total) {
  if (mode_ == ProgressMode::None) return;
  std::lock_guard lock(mutex_);
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  const auto now = Now();
  // A new stage restarts the clock. It is recognised by another name, a count that goes back, a
  // hidden slot or a previous call that had reached its total. After 100 of 100, a call with 1 of
  // 100 under the same name starts again from zero time.
  const bool fresh = s.stage != stage || done < s.done || !s.shown || s.done >= s.total;
  if (fresh) {
    s.stage = std::string(stage);
    s.start = now;
  }
  s.done = done;
  s.total = total;
  s.shown = true;
  const bool finished = done >= total;

  if (mode_ == ProgressMode::Lines) {
    if (finished) {
      const std::string line = FormatStageLine(s.label, s.stage, total, now - s.start);
      std::fprintf(err_, "%s\n", line.c_str());
      std::fflush(err_);
      // Hiding the slot makes the next call count as fresh, so the next stage is timed from its
      // own start.
      s.shown = false;
    }
    return;
  }
  if (finished && keepFinished_) {
    // The finished stage becomes a line of its own above the bars.
    ClearBlockLocked();
    const std::string line = FormatProgressBar(s.label, s.stage, done, total, now - s.start, width_ - 1);
    std::fprintf(err_, "%s\n", line.c_str());
    // Hidden before painting, otherwise the finished stage would appear both as a line and as a
    // bar.
    s.shown = false;
    PaintLocked();
    return;
  }
  // The first and last state of a stage are painted whatever the interval, so the throttling
  // cannot leave a finished bar short of its total.
  if (fresh || finished || now - lastPaint_ >= kPaintInterval) PaintLocked();
}

void Console::EndProgress() {
  std::lock_guard lock(mutex_);
  if (mode_ != ProgressMode::Bar) return;
  ClearBlockLocked();
  for (Slot& s : slots_) s.shown = false;
}

}  // namespace vornix::cli

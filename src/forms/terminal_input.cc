// The input side of the terminal backend: the keys of the terminal's
// description taught to the decoder, and the wait for input, signals and
// deadlines.
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "base/end_request.h"
#include "forms/terminal_backend.h"
#include "forms/terminal_curses.h"
#include "forms/terminal_restore.h"

namespace vornix::forms {

namespace {

// Codes for the sequences we teach curses ourselves, clear of its own.
constexpr int kFirstOwnKeyCode = KEY_MAX + 1000;

// Keys that leave the program from the notice: the window cannot be seen,
// so no other key may act on it.
bool LeavesFromTheNotice(const InputEvent& e) {
  if (e.type != InputEvent::Type::Key) return false;
  if (e.keyCode == 'C' && e.shift == kCtrl) return true;
  return e.keyCode == 'X' && (e.shift & kAlt) != 0 && (e.shift & kCtrl) == 0;
}

}  // namespace

void TerminalBackend::SetUpKeys() {
  // Every key capability of the terminal's entry, standard and extended, as
  // term.h describes the entry (the CUR macro's view of cur_term): one
  // look-up per capability, where asking curses what each of its key codes is
  // bound to walks all its sequences for every code.
  const TERMTYPE& entry = *reinterpret_cast<const TERMTYPE*>(cur_term);
  const int total = entry.num_Strings;
  const int firstExtended = total - entry.ext_Strings;
  for (int i = 0; i < total; ++i) {
    const char* name = i < firstExtended ? (i < STRCOUNT ? strnames[i] : nullptr)
                                         : entry.ext_Names[i - firstExtended + entry.ext_Booleans + entry.ext_Numbers];
    if (name == nullptr || name[0] != 'k') continue;
    const char* seq = entry.Strings[i];
    if (seq == nullptr || seq == reinterpret_cast<const char*>(-1) || seq[0] == '\0') continue;
    const int code = key_defined(seq);
    if (code <= 0 || keys_.Knows(code)) continue;
    const std::string_view n(name);
    std::optional<InputEvent> e;
    if (n.size() >= 3 && n[1] == 'f' && n[2] >= '1' && n[2] <= '9') {
      // The terminal's own function-key strings say which modifiers they
      // carry (xterm's kf53 is "\E[15;3~": Alt+F5).
      e = DecodeEscapeSequence(seq);
    } else if (auto named = DecodeKeyName(n)) {
      // kUP5, kDC3: the name says the key and its modifiers, whatever the
      // sequence looks like (rxvt's kUP5 is "\EOa").
      e = named;
    } else if (!DecodeCursesKeyCode(code)) {
      // Codes with no fixed meaning (a VT220 entry's Find and Select, which
      // a PC keyboard's Home and End send; extended entries such as kcbt2)
      // mean what their strings say.
      e = DecodeEscapeSequence(seq);
    }
    if (e) keys_.SetKeyCode(code, *e);
  }
  // xterm-style modified keys that this terminal's entry lacks, so that curses
  // still takes them as one key.
  int code = kFirstOwnKeyCode;
  const auto extra = [&](const std::string& seq) {
    if (key_defined(seq.c_str()) != 0) return;
    auto e = DecodeEscapeSequence(seq);
    if (!e) return;
    define_key(seq.c_str(), code);
    keys_.SetKeyCode(code, *e);
    ++code;
  };
  for (char m = '2'; m <= '8'; ++m) {
    for (char c : std::string_view("PQRSABCDHF")) extra(std::string("\033[1;") + m + c);
    for (const char* n : {"2", "3", "5", "6", "15", "17", "18", "19", "20", "21", "23", "24"})
      extra(std::string("\033[") + n + ';' + m + '~');
  }
}

// Blocks the signals whose handlers only set a flag for as long as it lives;
// WaitEvent lets them in only inside ppoll().
class TerminalBackend::DeferredSignals {
 public:
  DeferredSignals() {
    sigset_t set;
    sigemptyset(&set);
    TerminalRestore::AddDeferredSignals(set);
    ::pthread_sigmask(SIG_BLOCK, &set, &outside_);
  }
  ~DeferredSignals() { ::pthread_sigmask(SIG_SETMASK, &outside_, nullptr); }
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;
  // The mask to wait with: the one from before, which lets them in.
  const sigset_t* Outside() const { return &outside_; }

 private:
  sigset_t outside_;
};

std::optional<InputEvent> TerminalBackend::WaitEvent(std::optional<std::chrono::milliseconds> timeout) {
  using std::chrono::milliseconds;
  const bool hasDeadline = timeout.has_value();
  const Clock::time_point deadlineAt = hasDeadline ? Now() + *timeout : Clock::time_point{};
  std::vector<InputEvent> decoded;
  if (suspended_) {
    // The shell has the terminal: reading now would take it back.
    std::this_thread::sleep_for(std::min<milliseconds>(timeout.value_or(milliseconds(100)), milliseconds(100)));
    return std::nullopt;
  }
  std::FILE* in = options_.in != nullptr ? options_.in : stdin;
  // A signal that only sets a flag (the end request, a continue after a
  // stop, a resize) is let in only while ppoll() waits, so that it cannot
  // arrive between the look at the flags and the wait and leave the wait
  // blind to it until the next key.
  const DeferredSignals deferred;
  bool inputGone = false;
  while (true) {
    if (!pending_.empty()) {
      InputEvent e = pending_.front();
      pending_.pop_front();
      return e;
    }
    if (EndRequested() != 0) return std::nullopt;  // the caller ends the program
    if (TerminalRestore::TakeContinued()) {
      endwin();
      TakeBack();
      InputEvent e;
      e.type = InputEvent::Type::Resize;
      return e;
    }
    // What curses has read already, or the terminal has sent, without
    // waiting; curses keys the resize it was told of by SIGWINCH.
    wint_t wch = 0;
    const int r = wget_wch(screen_->input, &wch);
    decoded.clear();
    if (r == ERR) {
      if (inputGone) {
        // No key can ever come again (the terminal hung up, its emulator
        // closed): the program ends as a hang-up ends it, also where SIGHUP
        // is ignored.
        RequestEnd(SIGHUP);
        return std::nullopt;
      }
      const auto now = Now();
      int waitMs = -1;  // nothing due: wait for input or a signal alone
      if (keys_.Pending()) {
        const auto due = escapeSince_ + milliseconds(kEscapeDelayMs);
        if (now >= due) {
          keys_.Flush(decoded);
        } else {
          waitMs = static_cast<int>(std::chrono::ceil<milliseconds>(due - now).count());
        }
      }
      if (decoded.empty()) {
        if (hasDeadline) {
          if (now >= deadlineAt) return std::nullopt;
          const int left = static_cast<int>(std::chrono::ceil<milliseconds>(deadlineAt - now).count());
          waitMs = waitMs < 0 ? left : std::min(waitMs, left);
        }
        struct pollfd p {};
        p.fd = fileno(in);
        p.events = POLLIN;
        struct timespec ts {};
        if (waitMs >= 0) {
          ts.tv_sec = waitMs / 1000;
          ts.tv_nsec = static_cast<long>(waitMs % 1000) * 1000000L;
        }
        const int n = ::ppoll(&p, 1, waitMs < 0 ? nullptr : &ts, deferred.Outside());
        // Hung up or closed: whatever is still buffered is read first, and
        // the next empty read ends the program.
        if (n > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) inputGone = true;
        continue;
      }
    } else if (r == KEY_CODE_YES && wch == KEY_RESIZE) {
      keys_.Flush(decoded);
      CheckSize();
      fullRepaint_ = true;
      if (tooSmall_) {
        DrawNotice();
      } else if (havePresented_) {
        Present(last_, lastCursor_);
      }
      InputEvent e;
      e.type = InputEvent::Type::Resize;
      decoded.push_back(e);
    } else if (r == KEY_CODE_YES && wch == KEY_MOUSE) {
      keys_.Flush(decoded);
      MEVENT m{};
      while (getmouse(&m) == OK) {
        if (tooSmall_) continue;  // only the notice is on the screen
        const int row = std::clamp(m.y + viewTop_, 0, kScreenRows - 1);
        const int col = std::clamp(m.x, 0, kScreenCols - 1);
        for (const InputEvent& e : mouse_.Decode(row, col, static_cast<unsigned long>(m.bstate))) {
          decoded.push_back(e);
        }
      }
    } else {
      const bool wasPending = keys_.Pending();
      keys_.Feed({r == KEY_CODE_YES, static_cast<int>(wch)}, decoded);
      if (keys_.Pending() && !wasPending) escapeSince_ = Now();
    }
    for (const InputEvent& e : decoded) {
      if (tooSmall_ && e.type == InputEvent::Type::Key) {
        // Keys typed while only the notice shows would act on a window the
        // user cannot see (F5 would program a part): they are dropped, all
        // but the two that leave the program.
        if (LeavesFromTheNotice(e)) RequestEnd(kEndByKey);
        continue;
      }
      pending_.push_back(e);
    }
  }
}

}  // namespace vornix::forms

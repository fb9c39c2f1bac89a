#include "forms/terminal_backend.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <fmt/format.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "forms/cp437.h"
#include "forms/terminal_colors.h"
#include "forms/terminal_diff.h"
#include "forms/terminal_restore.h"
#include "platform/speaker.h"

namespace vornix::forms {

struct TerminalBackend::Screen {
  SCREEN* screen = nullptr;
  // A cell template (attributes, colour pair, a blank) per DOS colour pair,
  // plain and line-drawing; a cell is its template with the character set.
  cchar_t styles[16][16][2];
  bool styleReady[16][16][2] = {};
  // The last characters outside ASCII and what they were drawn as.
  struct Glyph {
    char32_t ch = 0;
    wchar_t drawn = L'?';
    bool acs = false;
  };
  Glyph glyphs[256];
};

namespace {

constexpr int kEscapeDelayMs = 25;
// Unchanged cells between two changes that are rewritten rather than skipped
// (curses sends only what differs from the screen either way).
constexpr int kJoinGap = 8;
// Codes for the sequences we teach curses ourselves, clear of its own.
constexpr int kFirstOwnKeyCode = KEY_MAX + 1000;

std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

bool TermHasModifyOtherKeys(std::string_view term) {
  return term.starts_with("xterm") || term.starts_with("tmux");
}

}  // namespace

TerminalBackend::TerminalBackend() : TerminalBackend(Options{}) {}

TerminalBackend::TerminalBackend(Options options) : options_(std::move(options)), screen_(std::make_unique<Screen>()) {
  std::FILE* out = options_.out != nullptr ? options_.out : stdout;
  std::FILE* in = options_.in != nullptr ? options_.in : stdin;
  // Ours go in first: curses then leaves these signals alone instead of
  // installing handlers that exit(). At exit the restore writes what endwin
  // would, and endwin then finishes.
  if (!TerminalRestore::Arm(fileno(in), fileno(out), options_.handleSignals, [] { endwin(); }))
    throw std::runtime_error("a terminal backend is already active");
  for (auto& row : pairs_) std::fill(std::begin(row), std::end(row), static_cast<short>(-1));
  for (std::size_t i = 0; i < std::size(screen_->glyphs); ++i) screen_->glyphs[i].ch = i == 0 ? 1 : 0;

  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  if (options_.term.empty()) {
    const char* env = std::getenv("TERM");
    options_.term = env != nullptr ? env : "";
  }
  screen_->screen = newterm(options_.term.empty() ? nullptr : options_.term.c_str(), out, in);
  if (screen_->screen == nullptr) {
    TerminalRestore::Disarm();
    throw std::runtime_error(fmt::format("cannot start curses on terminal type '{}'", options_.term));
  }
  set_term(screen_->screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // The screen never scrolls: spare curses the search for scrolled lines.
  idlok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Curses would poll the keyboard every few lines of an update, only to
  // flush early when a key is waiting.
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  if (has_colors()) {
    start_color();
    colours_ = COLORS;
  }
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  keys_ = KeyDecoder(!utf8_ && tigetflag("km") > 0);
  SetUpKeys();

  modifyOtherKeys_ = TermHasModifyOtherKeys(options_.term);
  // Mouse motion only while a button is held.
  enterExtras_ = "\033[?1002h";
  leaveExtras_ = "\033[?1002l";
  if (modifyOtherKeys_) {
    // Level 2: at level 1 xterm still sends Ctrl+letter as the bare control
    // character (Ctrl+I as Tab, Ctrl+M as Enter) and, by default, Alt+letter
    // as the letter with bit 7 set, which a UTF-8 locale reads as a Latin-1
    // letter.
    enterExtras_ += "\033[>4;2m";
    leaveExtras_ += "\033[>4m";
  }
  // The signal-time restore cannot call curses: it writes what endwin would.
  std::string restore = leaveExtras_ + "\033[?1006l\033[?1000l" + Capability("sgr0") + Capability("cnorm") +
                        Capability("rmkx") + Capability("rmcup");
  TerminalRestore::SetRestoreBytes(restore);

  speaker_ = std::make_unique<Speaker>(fileno(out));

  // Until curses has once come back from endwin it takes every cursor
  // motion for a plain terminfo program's and flushes its output after each,
  // a write per changed line; the round trip makes it buffer a whole update.
  endwin();
  curs_set(0);
  cursorShown_ = 0;
  erase();
  refresh();
  WriteRaw(enterExtras_);
  CheckSize();
  if (tooSmall_) DrawNotice();
}

TerminalBackend::~TerminalBackend() { Shutdown(); }

void TerminalBackend::Shutdown() {
  if (screen_->screen == nullptr) return;
  if (!suspended_) {
    WriteRaw(leaveExtras_);
    endwin();
  }
  TerminalRestore::Disarm();
  delscreen(screen_->screen);
  screen_->screen = nullptr;
}

void TerminalBackend::SetUpKeys() {
  // The terminal's own function-key strings say which modifiers they carry
  // (xterm's kf53 is "\E[15;3~": Alt+F5).
  for (int n = 1; n <= 63; ++n) {
    const std::string seq = Capability(fmt::format("kf{}", n).c_str());
    if (seq.empty()) continue;
    if (auto e = DecodeEscapeSequence(seq)) keys_.SetKeyCode(KEY_F(n), *e);
  }
  static constexpr std::array<const char*, 10> kBases = {"kUP", "kDN", "kLFT", "kRIT", "kHOM",
                                                        "kEND", "kNXT", "kPRV", "kIC", "kDC"};
  for (const char* base : kBases) {
    for (int m = 1; m <= 8; ++m) {
      const std::string name = m == 1 ? std::string(base) : fmt::format("{}{}", base, m);
      const std::string seq = Capability(name.c_str());
      if (seq.empty()) continue;
      const int code = key_defined(seq.c_str());
      if (code <= 0) continue;
      if (auto e = DecodeKeyName(name)) keys_.SetKeyCode(code, *e);
    }
  }
  // Codes with no fixed meaning (a VT220 entry's Find and Select, which a PC
  // keyboard's Home and End send; extended entries such as kcbt2) mean what
  // their strings say.
  for (int code = KEY_MIN; code < kFirstOwnKeyCode; ++code) {
    if (keys_.Knows(code) || DecodeCursesKeyCode(code)) continue;
    char* bound = keybound(code, 0);
    if (bound == nullptr) continue;
    if (auto e = DecodeEscapeSequence(bound)) keys_.SetKeyCode(code, *e);
    std::free(bound);
  }
  // xterm-style modified keys that this terminal's entry lacks, so that curses
  // still takes them as one key.
  std::vector<std::string> extra;
  for (int m = 2; m <= 8; ++m) {
    for (char c : std::string_view("PQRSABCDHF")) extra.push_back(fmt::format("\033[1;{}{}", m, c));
    for (int n : {2, 3, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24}) extra.push_back(fmt::format("\033[{};{}~", n, m));
  }
  int code = kFirstOwnKeyCode;
  for (const std::string& seq : extra) {
    if (key_defined(seq.c_str()) != 0) continue;
    auto e = DecodeEscapeSequence(seq);
    if (!e) continue;
    define_key(seq.c_str(), code);
    keys_.SetKeyCode(code, *e);
    ++code;
  }
}

void TerminalBackend::WriteRaw(const std::string& bytes) {
  std::FILE* out = options_.out != nullptr ? options_.out : stdout;
  std::fflush(out);
  const int fd = fileno(out);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void TerminalBackend::CheckSize() { tooSmall_ = LINES < kScreenRows || COLS < kScreenCols; }

void TerminalBackend::DrawNotice() {
  erase();
  const std::string text =
      fmt::format("Please make the terminal at least {}x{} (it is {}x{}).", kScreenCols, kScreenRows, COLS, LINES);
  attrset(A_NORMAL);
  mvaddnstr(0, 0, text.c_str(), std::max(COLS, 1));
  if (cursorShown_ != 0) {
    curs_set(0);
    cursorShown_ = 0;
  }
  refresh();
  fullRepaint_ = true;
}

short TerminalBackend::PairFor(short fg, short bg) {
  // Pair 0 is white on black already (no default colours are asked for), so
  // eight colours need only the 63 pairs an eight-colour terminal has.
  if (colours_ == 0 || (fg == COLOR_WHITE && bg == COLOR_BLACK)) return 0;
  short& pair = pairs_[fg & 15][bg & 15];
  if (pair < 0) {
    if (nextPair_ < COLOR_PAIRS && nextPair_ <= 32767 && init_pair(static_cast<short>(nextPair_), fg, bg) == OK) {
      pair = static_cast<short>(nextPair_++);
    } else {
      pair = 0;  // out of pairs: the terminal's default colours
    }
  }
  return pair;
}

void TerminalBackend::WriteRun(const ScreenGrid& grid, int row, int col, int length) {
  std::array<cchar_t, kScreenCols + 1> run;
  for (int i = 0; i < length; ++i) {
    const Cell& cell = grid.at(row, col + i);
    wchar_t drawn;
    bool acs = false;
    const char32_t ch = cell.ch;
    if (ch >= 0x20 && ch < 0x7F) {
      drawn = static_cast<wchar_t>(ch);
    } else {
      Screen::Glyph& g = screen_->glyphs[ch & 0xFF];
      if (g.ch != ch) {
        g.ch = ch;
        g.acs = false;
        if (utf8_ && ch >= 0xA0 && ::wcwidth(static_cast<wchar_t>(ch)) == 1) {
          g.drawn = static_cast<wchar_t>(ch);
        } else {
          const GlyphFallback fb = FallbackFor(ch);
          g.acs = fb.acs != 0 && !utf8_;
          g.drawn = static_cast<wchar_t>(g.acs ? fb.acs : fb.ascii);
        }
      }
      drawn = g.drawn;
      acs = g.acs;
    }
    const unsigned fg = cell.fg & 15u, bg = cell.bg & 15u;
    if (!screen_->styleReady[fg][bg][acs]) {
      attr_t attrs = acs ? A_ALTCHARSET : A_NORMAL;
      short pair = 0;
      if (colours_ > 0) {
        const TerminalColors tc = MapDosColors(static_cast<int>(fg), static_cast<int>(bg), colours_);
        pair = PairFor(tc.fg, tc.bg);
        if (tc.bold) attrs |= A_BOLD;
      } else {
        if (fg & 8) attrs |= A_BOLD;
        if (bg != 0) attrs |= A_REVERSE;
      }
      const wchar_t blank[2] = {L' ', 0};
      setcchar(&screen_->styles[fg][bg][acs], blank, attrs, pair, nullptr);
      screen_->styleReady[fg][bg][acs] = true;
    }
    cchar_t& out = run[static_cast<std::size_t>(i)];
    out = screen_->styles[fg][bg][acs];
    out.chars[0] = drawn;
  }
  // The n-string form neither wraps nor moves the cursor, so the bottom-right
  // cell is written like any other.
  mvwadd_wchnstr(stdscr, row, col, run.data(), length);
}

void TerminalBackend::Repaint(const ScreenGrid& grid, bool all) {
  if (all) {
    erase();
    for (int row = 0; row < kScreenRows; ++row) WriteRun(grid, row, 0, kScreenCols);
    return;
  }
  for (const CellRun& run : ChangedRuns(last_, grid, kJoinGap)) WriteRun(grid, run.row, run.col, run.length);
}

void TerminalBackend::Present(const ScreenGrid& grid, const CursorState& cursor) {
  if (suspended_ || tooSmall_) {
    last_ = grid;
    lastCursor_ = cursor;
    havePresented_ = true;
    return;  // shown on Resume, or once the terminal is large enough
  }
  Repaint(grid, fullRepaint_ || !havePresented_);
  last_ = grid;
  lastCursor_ = cursor;
  havePresented_ = true;
  fullRepaint_ = false;
  const bool show = cursor.visible && cursor.row >= 0 && cursor.row < kScreenRows && cursor.col >= 0 &&
                    cursor.col < kScreenCols;
  if ((show ? 1 : 0) != cursorShown_) {
    curs_set(show ? 1 : 0);
    cursorShown_ = show ? 1 : 0;
  }
  if (show) wmove(stdscr, cursor.row, cursor.col);
  refresh();
}

void TerminalBackend::TakeBack() {
  refresh();  // after endwin: curses puts the terminal back in its own modes
  WriteRaw(enterExtras_);
  suspended_ = false;
  cursorShown_ = -1;
  clearok(curscr, TRUE);
  fullRepaint_ = true;
  CheckSize();
  if (tooSmall_) {
    DrawNotice();
  } else if (havePresented_) {
    Present(last_, lastCursor_);
  } else {
    refresh();
  }
}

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
  while (true) {
    if (!pending_.empty()) {
      InputEvent e = pending_.front();
      pending_.pop_front();
      return e;
    }
    if (TerminalRestore::TakeContinued()) {
      if (!suspended_) {
        endwin();
        TakeBack();
        InputEvent e;
        e.type = InputEvent::Type::Resize;
        return e;
      }
    }
    const auto now = Now();
    long waitMs = 100;  // short slices, so that a continue after a stop is seen
    if (keys_.Pending()) {
      const auto left = std::chrono::duration_cast<milliseconds>(escapeSince_ + milliseconds(kEscapeDelayMs) - now);
      waitMs = std::max<long>(0, left.count());
    } else if (hasDeadline) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadlineAt - now);
      if (left.count() <= 0) {
        // One last look without waiting: input already there wins.
        waitMs = 0;
      } else {
        waitMs = std::min<long>(waitMs, left.count());
      }
    }
    wtimeout(stdscr, static_cast<int>(waitMs));
    wint_t wch = 0;
    const int r = wget_wch(stdscr, &wch);
    decoded.clear();
    if (r == ERR) {
      if (TerminalRestore::InputHungUp()) TerminalRestore::EndAsHangUp();
      if (keys_.Pending()) {
        if (Now() >= escapeSince_ + milliseconds(kEscapeDelayMs)) keys_.Flush(decoded);
      } else if (hasDeadline && Now() >= deadlineAt) {
        return std::nullopt;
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
        const int row = std::clamp(m.y, 0, kScreenRows - 1);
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
      // Keys typed while only the notice shows would act on a window the
      // user cannot see (F5 would program a part): they are dropped.
      if (tooSmall_ && e.type == InputEvent::Type::Key) continue;
      pending_.push_back(e);
    }
  }
}

void TerminalBackend::Beep() {
  if (!suspended_) beep();
}

void TerminalBackend::Tone(int frequencyHz, double ticks) {
  // Sounds on a virtual console only; in a terminal emulator it is silent.
  if (speaker_ && !suspended_) speaker_->Tone(frequencyHz, ticks);
}

void TerminalBackend::Suspend() {
  if (suspended_) return;
  WriteRaw(leaveExtras_);
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void TerminalBackend::Resume() {
  if (!suspended_) return;
  TakeBack();
}

}  // namespace vornix::forms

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
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "base/end_request.h"
#include "forms/cp437.h"
#include "forms/terminal_colors.h"
#include "forms/terminal_diff.h"
#include "forms/terminal_restore.h"
#include "platform/speaker.h"

namespace vornix::forms {

struct TerminalBackend::Screen {
  SCREEN* screen = nullptr;
  // A cell template (attributes, colour pair, a blank) per DOS colour pair,
  // plain and line-drawing, plain and highlighted; a cell is its template
  // with the character set.
  cchar_t styles[16][16][2][2];
  bool styleReady[16][16][2][2] = {};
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

// A string capability as bytes to write ourselves: without its padding
// ("$<50>" in vt100's clear), which only tputs knows to turn into a delay.
std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// xterm, and tmux (whatever TERM its panes have, often "screen"), which
// passes modified keys on when its extended-keys option is on.
bool TermHasModifyOtherKeys(std::string_view term) {
  const char* tmux = std::getenv("TMUX");
  return term.starts_with("xterm") || term.starts_with("tmux") || (tmux != nullptr && tmux[0] != '\0');
}

// xterm's window operations (CSI 8 ; rows ; cols t resizes the text area):
// xterm and the emulators that call themselves xterm. tmux and screen take
// their size from their own window and ignore it.
bool TermCanBeResized(std::string_view term) { return term.starts_with("xterm"); }

std::string ResizeRequest(int rows, int cols) { return fmt::format("\033[8;{};{}t", rows, cols); }

// A terminal type as it goes into a message: its control characters shown.
std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += fmt::format("\\x{:02X}", u);
    } else {
      out += c;
    }
  }
  return out;
}

// The size of the terminal on `fd`, if it is one.
bool TerminalSize(int fd, int& rows, int& cols) {
  struct winsize ws {};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

// The notice, broken at blanks into lines of at most `width` columns.
std::vector<std::string> Wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(pos, end - pos));
    pos = end + 1;
    while (static_cast<int>(word.size()) > width) {  // a word wider than the screen is cut
      if (!line.empty()) lines.push_back(std::move(line));
      lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
      word.erase(0, static_cast<std::size_t>(width));
      line.clear();
    }
    if (word.empty()) continue;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) lines.push_back(std::move(line)), line.clear();
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Keys that leave the program from the notice: the window cannot be seen,
// so no other key may act on it.
bool LeavesFromTheNotice(const InputEvent& e) {
  if (e.type != InputEvent::Type::Key) return false;
  if (e.keyCode == 'C' && e.shift == kCtrl) return true;
  return e.keyCode == 'X' && (e.shift & kAlt) != 0 && (e.shift & kCtrl) == 0;
}

}  // namespace

std::optional<std::string> TerminalTypeProblem(const std::string& term) {
  if (term.empty())
    return std::string(
        "the terminal type is not set (TERM is empty); set TERM to the type of this terminal, "
        "for example TERM=xterm-256color");
  TERMINAL* const previous = cur_term;
  int err = 0;
  // Only looks the entry up: nothing is written to the terminal.
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const bool found = setupterm(term.c_str(), fd, &err) == OK;
  if (fd >= 0) ::close(fd);
  std::optional<std::string> problem;
  if (!found) {
    problem = err == -1 ? fmt::format("no terminal descriptions (terminfo) were found for the terminal type '{}'; "
                                      "install ncurses-base or set TERMINFO",
                                      Visible(term))
                        : fmt::format("the terminal type '{}' is unknown here (no terminfo entry for it); "
                                      "set TERM to the type of this terminal, for example TERM=xterm-256color",
                                      Visible(term));
  } else {
    const std::string cup = Capability("cup");
    if (cup.empty() || tigetflag("hc") > 0 || tigetflag("gn") > 0)
      problem = fmt::format("the terminal type '{}' cannot move the cursor, and a full-screen program needs "
                            "one that can (such as xterm-256color, linux or vt100)",
                            Visible(term));
  }
  if (found) {
    TERMINAL* const looked = set_curterm(previous);
    del_curterm(looked);
  } else {
    set_curterm(previous);
  }
  return problem;
}

TerminalBackend::TerminalBackend() : TerminalBackend(Options{}) {}

TerminalBackend::TerminalBackend(Options options) : options_(std::move(options)), screen_(std::make_unique<Screen>()) {
  std::FILE* out = options_.out != nullptr ? options_.out : stdout;
  std::FILE* in = options_.in != nullptr ? options_.in : stdin;
  if (options_.term.empty()) {
    const char* env = std::getenv("TERM");
    options_.term = env != nullptr ? env : "";
  }
  // Refused before anything reaches the terminal.
  if (auto problem = TerminalTypeProblem(options_.term)) throw TerminalTypeRefused(*problem);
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

  screen_->screen = newterm(options_.term.c_str(), out, in);
  if (screen_->screen == nullptr) {
    TerminalRestore::Disarm();
    throw std::runtime_error(fmt::format("cannot start curses on terminal type '{}'", Visible(options_.term)));
  }
  set_term(screen_->screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // Input is read only once poll() says it is there (WaitEvent).
  nodelay(stdscr, TRUE);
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
  // Without an alternate screen the last frame would stay where the shell
  // goes on writing: it is cleared on the way out.
  const std::string rmcup = Capability("rmcup");
  clearAtEnd_ = rmcup.empty() ? Capability("clear") : std::string();
  // The signal-time restore cannot call curses: it writes what endwin would.
  std::string restore = leaveExtras_ + "\033[?1006l\033[?1000l" + Capability("sgr0") + Capability("cnorm") +
                        Capability("rmkx") + rmcup + clearAtEnd_;
  TerminalRestore::SetRestoreBytes(restore);

  speaker_ = std::make_unique<Speaker>(fileno(out));

  // Until curses has once come back from endwin it takes every cursor
  // motion for a plain terminfo program's and flushes its output after each,
  // a write per changed line; the round trip makes it buffer a whole update.
  // It comes back at the first refresh, which draws the first real frame (or
  // the notice): no blank frame goes before it. Meanwhile the keyboard stays
  // raw.
  endwin();
  reset_prog_mode();
  curs_set(0);
  cursorShown_ = 0;
  WriteRaw(enterExtras_);
  CheckSize();
  if (LINES < kScreenRows || COLS < kScreenCols) AskToGrow();
  if (tooSmall_) DrawNotice();
}

TerminalBackend::~TerminalBackend() { Shutdown(); }

void TerminalBackend::Shutdown() {
  if (screen_->screen == nullptr) return;
  if (!suspended_) {
    WriteRaw(leaveExtras_);
    endwin();
    WriteRaw(clearAtEnd_);
  }
  GiveSizeBack();
  TerminalRestore::Disarm();
  delscreen(screen_->screen);
  screen_->screen = nullptr;
}

void TerminalBackend::AskToGrow() {
  if (!TermCanBeResized(options_.term)) return;
  std::FILE* out = options_.out != nullptr ? options_.out : stdout;
  int rows = 0, cols = 0;
  // Only a real terminal can grow; the size to give back is its own.
  if (!TerminalSize(fileno(out), rows, cols)) return;
  grownRows_ = std::max(rows, kScreenRows);
  grownCols_ = std::max(cols, kScreenCols);
  giveBack_ = ResizeRequest(rows, cols);
  TerminalRestore::SetSizeGiveBack(grownRows_, grownCols_, giveBack_);
  WriteRaw(ResizeRequest(grownRows_, grownCols_));
}

void TerminalBackend::GiveSizeBack() {
  if (giveBack_.empty()) return;
  std::FILE* out = options_.out != nullptr ? options_.out : stdout;
  int rows = 0, cols = 0;
  // Only the size we asked for is ours to undo; one the person chose stays.
  if (TerminalSize(fileno(out), rows, cols) && rows == grownRows_ && cols == grownCols_) WriteRaw(giveBack_);
  giveBack_.clear();
}

void TerminalBackend::SetUpKeys() {
  // Every key capability of the terminal's entry, standard and extended, as
  // term.h describes the entry (the CUR macro's view of cur_term): one
  // look-up per capability, where asking curses what each of its key codes is
  // bound to walks all its sequences for every code.
  const TERMTYPE& entry = *reinterpret_cast<const TERMTYPE*>(cur_term);
  const int total = entry.num_Strings;
  const int firstExtended = total - entry.ext_Strings;
  for (int i = 0; i < total; ++i) {
    const char* name = i < firstExtended
                           ? (i < STRCOUNT ? strnames[i] : nullptr)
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
  for (int m = 2; m <= 8; ++m) {
    for (char c : std::string_view("PQRSABCDHF")) extra(fmt::format("\033[1;{}{}", m, c));
    for (int n : {2, 3, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24}) extra(fmt::format("\033[{};{}~", n, m));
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

void TerminalBackend::CheckSize() {
  tooSmall_ = LINES < kScreenRows - 1 || COLS < kScreenCols;
  viewRows_ = std::min(LINES, kScreenRows);
}

int TerminalBackend::ViewTopFor(const CursorState& cursor) const {
  if (viewRows_ >= kScreenRows) return 0;
  // One line short: the view shows lines 1 to 24 unless what must show
  // whole reaches the last line (and, one line lower, still shows whole).
  const bool reachesLast = cursor.keepBottom >= cursor.keepTop && cursor.keepBottom >= viewRows_;
  return reachesLast && cursor.keepTop >= kScreenRows - viewRows_ ? kScreenRows - viewRows_ : 0;
}

void TerminalBackend::DrawNotice() {
  erase();
  const int width = std::max(COLS, 1), height = std::max(LINES, 1);
  std::vector<std::string> lines =
      Wrap(fmt::format("Please make the terminal at least {}x{} (it is {}x{}). Ctrl+C or Alt+X leaves the program.",
                       kScreenCols, kScreenRows, COLS, LINES),
           width);
  if (static_cast<int>(lines.size()) > height)
    lines = Wrap(fmt::format("Needs {}x{}, is {}x{}. Ctrl+C or Alt+X: leave.", kScreenCols, kScreenRows, COLS, LINES),
                 width);
  attrset(A_NORMAL);
  for (int row = 0; row < height && row < static_cast<int>(lines.size()); ++row)
    mvaddnstr(row, 0, lines[static_cast<std::size_t>(row)].c_str(), width);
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
    // Colours show the highlight themselves.
    const bool hl = cell.highlight && colours_ == 0;
    if (!screen_->styleReady[fg][bg][acs][hl]) {
      attr_t attrs = acs ? A_ALTCHARSET : A_NORMAL;
      short pair = 0;
      if (colours_ > 0) {
        const TerminalColors tc = MapDosColors(static_cast<int>(fg), static_cast<int>(bg), colours_);
        pair = PairFor(tc.fg, tc.bg);
        if (tc.bold) attrs |= A_BOLD;
      } else {
        // No colours: the text plain, the highlight (the focus, the menu
        // item and list line under the bar) in reverse video, bright text
        // bold. Dark grey is the disabled colour: never bold.
        if (hl) attrs |= A_REVERSE;
        if ((fg & 8) != 0 && fg != 8) attrs |= A_BOLD;
      }
      const wchar_t blank[2] = {L' ', 0};
      setcchar(&screen_->styles[fg][bg][acs][hl], blank, attrs, pair, nullptr);
      screen_->styleReady[fg][bg][acs][hl] = true;
    }
    cchar_t& out = run[static_cast<std::size_t>(i)];
    out = screen_->styles[fg][bg][acs][hl];
    out.chars[0] = drawn;
  }
  // The n-string form neither wraps nor moves the cursor, so the bottom-right
  // cell is written like any other.
  mvwadd_wchnstr(stdscr, row - viewTop_, col, run.data(), length);
}

void TerminalBackend::Repaint(const ScreenGrid& grid, bool all) {
  if (all) {
    erase();
    for (int row = viewTop_; row < viewTop_ + viewRows_; ++row) WriteRun(grid, row, 0, kScreenCols);
    last_ = grid;
    return;
  }
  for (const CellRun& run : ChangedRuns(last_, grid, kJoinGap)) {
    // A line outside the view is kept all the same: moving the view redraws all.
    if (run.row >= viewTop_ && run.row < viewTop_ + viewRows_) WriteRun(grid, run.row, run.col, run.length);
    const Cell* from = &grid.at(run.row, run.col);
    std::copy(from, from + run.length, &last_.at(run.row, run.col));
  }
}

void TerminalBackend::Present(const ScreenGrid& grid, const CursorState& cursor) {
  if (suspended_ || tooSmall_) {
    last_ = grid;
    lastCursor_ = cursor;
    havePresented_ = true;
    return;  // shown on Resume, or once the terminal is large enough
  }
  const int top = ViewTopFor(cursor);
  if (top != viewTop_) {
    viewTop_ = top;
    fullRepaint_ = true;
  }
  Repaint(grid, fullRepaint_ || !havePresented_);  // and keeps what it wrote
  lastCursor_ = cursor;
  havePresented_ = true;
  fullRepaint_ = false;
  const bool show = cursor.visible && cursor.row >= viewTop_ && cursor.row < viewTop_ + viewRows_ &&
                    cursor.col >= 0 && cursor.col < kScreenCols;
  if ((show ? 1 : 0) != cursorShown_) {
    curs_set(show ? 1 : 0);
    cursorShown_ = show ? 1 : 0;
  }
  if (show) wmove(stdscr, cursor.row - viewTop_, cursor.col);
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
    const int r = wget_wch(stdscr, &wch);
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

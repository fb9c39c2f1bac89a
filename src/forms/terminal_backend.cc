#include "forms/terminal_backend.h"

#include <fcntl.h>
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
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "base/end_request.h"
#include "forms/terminal_curses.h"
#include "forms/terminal_output.h"
#include "forms/terminal_restore.h"
#include "platform/speaker.h"

namespace vornix::forms {

namespace {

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
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width)
      lines.push_back(std::move(line)), line.clear();
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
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
    problem = err == -1 ? fmt::format(
                              "no terminal descriptions (terminfo) were found for the terminal type '{}'; "
                              "install ncurses-base or set TERMINFO",
                              Visible(term))
                        : fmt::format(
                              "the terminal type '{}' is unknown here (no terminfo entry for it); "
                              "set TERM to the type of this terminal, for example TERM=xterm-256color",
                              Visible(term));
  } else {
    const std::string cup = TerminfoString("cup");
    if (cup.empty() || tigetflag("hc") > 0 || tigetflag("gn") > 0)
      problem = fmt::format(
          "the terminal type '{}' cannot move the cursor, and a full-screen program needs "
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
  screen_->input = newpad(1, 1);
  keypad(screen_->input, TRUE);
  meta(screen_->input, TRUE);
  // Input is read only once poll() says it is there (WaitEvent).
  nodelay(screen_->input, TRUE);
  // The notice never scrolls: spare curses the search for scrolled lines.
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
  writer_ = std::make_unique<TerminalWriter>(utf8_, colours_);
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
  const std::string rmcup = TerminfoString("rmcup");
  clearAtEnd_ = rmcup.empty() ? TerminfoString("clear") : std::string();
  // The signal-time restore cannot call curses: it writes what endwin would.
  std::string restore = leaveExtras_ + "\033[?1006l\033[?1000l" + TerminfoString("sgr0") + TerminfoString("cnorm") +
                        TerminfoString("rmkx") + rmcup + clearAtEnd_;
  TerminalRestore::SetRestoreBytes(restore);

  speaker_ = std::make_unique<Speaker>(fileno(out));

  // Until curses has once come back from endwin it takes every cursor
  // motion for a plain terminfo program's and flushes its output after each
  // (the notice is drawn through it); the round trip makes it buffer a whole
  // update. It comes back at the first refresh, just before the first frame
  // (or the notice). Meanwhile the keyboard stays raw.
  endwin();
  reset_prog_mode();
  // Hidden for curses too, so that it shows the cursor again at the end.
  curs_set(0);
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
  if (screen_->input != nullptr) delwin(screen_->input);
  screen_->input = nullptr;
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
  if (writer_) writer_->SetSize(LINES, COLS);
}

void TerminalBackend::DrawNotice() {
  // Curses does not know what the writer drew: all of it is redrawn.
  clearok(curscr, TRUE);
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
  refresh();
  cursesUp_ = true;
  writer_->Forget();
  writer_->Cursor(false, 0, 0);
  writer_->Flush(fileno(options_.out != nullptr ? options_.out : stdout));
  fullRepaint_ = true;
}
void TerminalBackend::TakeBack() {
  refresh();  // after endwin: curses puts the terminal back in its own modes
  cursesUp_ = true;
  WriteRaw(enterExtras_);
  suspended_ = false;
  writer_->Forget();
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

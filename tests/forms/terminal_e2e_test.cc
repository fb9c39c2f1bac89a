// The terminal backend end to end: the demo program runs in a pseudo-terminal
// as TERM=xterm-256color, its output goes through libvterm, and the test reads
// the emulated screen and types at it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "forms/cp437.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(15);

class PtyTerminal {
 public:
  PtyTerminal(const char* program, int rows, int cols, std::vector<std::pair<std::string, std::string>> env,
              std::string term)
      : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    int pidPipe[2];
    if (pipe(pidPipe) != 0) return;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      // A session leader's own process group is orphaned, and the kernel
      // discards Ctrl+Z there; so this process acts as a job-control shell
      // and runs the demo in a foreground group of its own.
      close(pidPipe[0]);
      setenv("TERM", term.c_str(), 1);
      unsetenv("LINES");
      unsetenv("COLUMNS");
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      const struct rlimit noCore { 0, 0 };
      setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT and SIGABRT would dump core
      const pid_t demo = fork();
      if (demo == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(0, getpid());
        signal(SIGTTOU, SIG_DFL);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
      }
      setpgid(demo, demo);
      (void)!write(pidPipe[1], &demo, sizeof demo);
      close(pidPipe[1]);
      int status = 0;
      while (waitpid(demo, &status, WUNTRACED | WCONTINUED) == demo) {
        if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) {
          signal(WTERMSIG(status), SIG_DFL);
          kill(getpid(), WTERMSIG(status));
          _exit(128 + WTERMSIG(status));
        }
      }
      _exit(126);
    }
    close(pidPipe[1]);
    if (pid_ > 0 && read(pidPipe[0], &demo_, sizeof demo_) != sizeof demo_) demo_ = -1;
    close(pidPipe[0]);
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~PtyTerminal() {
    if (pid_ > 0 && !exited_) {
      if (demo_ > 0) kill(demo_, SIGKILL);
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
  }

  bool Started() const { return pid_ > 0 && master_ >= 0 && demo_ > 0; }
  // The demo program itself (its parent reports how it ended).
  pid_t Pid() const { return demo_; }

  // Whether the demo is stopped, from its /proc state.
  bool DemoStopped() const {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(demo_) + "/stat").c_str(), "r");
    if (f == nullptr) return false;
    char buf[512] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    const std::string stat(buf, n);
    const auto paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'T';
  }
  int Master() const { return master_; }
  const std::string& Output() const { return output_; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // Reads what the program wrote (waiting at most `ms`) and answers the
  // emulator's replies.
  void Pump(int ms) {
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, ms) > 0) {
      char buf[8192];
      while (true) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) break;
        output_.append(buf, static_cast<std::size_t>(n));
        vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
      }
    }
    FlushEmulatorOutput();
  }

  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + kDeadline;
    while (true) {
      if (done()) return true;
      if (Clock::now() > deadline) return false;
      Pump(20);
    }
  }

  bool WaitForText(int row, const std::string& text) {
    return WaitFor([&] { return RowText(row).find(text) != std::string::npos; });
  }

  // Waits for `text` anywhere on the screen.
  bool WaitForScreenText(const std::string& text) {
    return WaitFor([&] { return ScreenText().find(text) != std::string::npos; });
  }

  bool WaitForOutput(const std::string& bytes, std::size_t from) {
    return WaitFor([&] { return output_.find(bytes, from) != std::string::npos; });
  }

  VTermScreenCell CellAt(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }

  char32_t CharAt(int row, int col) const {
    const VTermScreenCell c = CellAt(row, col);
    return c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
  }

  std::string RowText(int row) const {
    std::string s;
    for (int col = 0; col < cols_; ++col) {
      const char32_t ch = CharAt(row, col);
      s.push_back(ch < 0x80 ? static_cast<char>(ch) : '~');
    }
    return s;
  }

  // The first cell where `text` appears, or {-1, -1}.
  std::pair<int, int> Find(const std::string& text) const {
    for (int row = 0; row < rows_; ++row) {
      const auto col = RowText(row).find(text);
      if (col != std::string::npos) return {row, static_cast<int>(col)};
    }
    return {-1, -1};
  }

  std::string ScreenText() const {
    std::string s;
    for (int row = 0; row < rows_; ++row) s += RowText(row) + "\n";
    return s;
  }

  void Send(const std::string& bytes) {
    std::size_t done = 0;
    const auto deadline = Clock::now() + kDeadline;
    while (done < bytes.size() && Clock::now() < deadline) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else {
        Pump(5);
      }
    }
  }

  // Keys and mouse through the emulator, which encodes them for the modes
  // the program switched on.
  void Key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE) {
    vterm_keyboard_key(vt_, key, mod);
    FlushEmulatorOutput();
  }
  void Char(char32_t c, VTermModifier mod = VTERM_MOD_NONE) {
    vterm_keyboard_unichar(vt_, static_cast<uint32_t>(c), mod);
    FlushEmulatorOutput();
  }
  void MouseMove(int row, int col) {
    vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
    FlushEmulatorOutput();
  }
  void MouseButton(int button, bool pressed) {
    vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
    FlushEmulatorOutput();
  }

  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  // Waits for the program to end; false at the deadline.
  bool WaitStatus(int& status) {
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        if (WIFEXITED(status) || WIFSIGNALED(status)) exited_ = true;
        Pump(0);
        return true;
      }
      Pump(20);
    }
    return false;
  }

 private:
  void FlushEmulatorOutput() {
    char buf[1024];
    std::size_t n;
    while ((n = vterm_output_read(vt_, buf, sizeof buf)) > 0) {
      std::size_t done = 0;
      while (done < n) {
        const ssize_t w = write(master_, buf + done, n - done);
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
      }
    }
  }

  int rows_;
  int cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  pid_t demo_ = -1;
  bool exited_ = false;
  std::string output_;
};

VTermKey FunctionKey(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

// The demo writes event n on screen row 5 + (n - 1) % 18.
int EventRow(int n) { return 5 + (n - 1) % 18; }

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void Start(int rows = 25, int cols = 80, std::string locale = "C.UTF-8", std::string term = "xterm-256color") {
    term_ = std::make_unique<PtyTerminal>(
        FORMS_TERMINAL_DEMO, rows, cols,
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", locale}, {"LANG", locale}}, term);
    ASSERT_TRUE(term_->Started());
    if (rows >= 25 && cols >= 80) WaitForFullScreen();
  }

  void StartFormDemo(std::string term = "xterm-256color") {
    term_ =
        std::make_unique<PtyTerminal>(FORMS_TERMINAL_FORM_DEMO, 25, 80,
                                      std::vector<std::pair<std::string, std::string>>{{"LC_ALL", "C.UTF-8"}}, term);
    ASSERT_TRUE(term_->Started());
    ASSERT_TRUE(term_->WaitFor([&] {
      return term_->Find("WAITING").first >= 0 && term_->Find("PRESS").first >= 0 && term_->CharAt(24, 79) == U'╝';
    })) << term_->ScreenText();
  }

  // Whether every cell of `text` where it first shows is in reverse video.
  bool Reversed(const std::string& text) const {
    const auto [row, col] = term_->Find(text);
    if (row < 0) return false;
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
      if (!term_->CellAt(row, col + i).attrs.reverse) return false;
    return true;
  }
  // The text of every run of reversed cells, top to bottom.
  std::vector<std::string> ReversedRuns() const {
    std::vector<std::string> runs;
    for (int row = 0; row < term_->Rows(); ++row) {
      const std::string text = term_->RowText(row);
      for (int col = 0; col < term_->Cols(); ++col) {
        if (!term_->CellAt(row, col).attrs.reverse) continue;
        const int start = col;
        while (col < term_->Cols() && term_->CellAt(row, col).attrs.reverse) ++col;
        runs.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(col - start)));
      }
    }
    return runs;
  }
  // Whether the runs of reversed cells are exactly one for each text, in
  // order, each holding its text.
  bool OnlyReversed(const std::vector<std::string>& texts) const {
    const std::vector<std::string> runs = ReversedRuns();
    if (runs.size() != texts.size()) return false;
    for (std::size_t i = 0; i < runs.size(); ++i)
      if (runs[i].find(texts[i]) == std::string::npos) return false;
    return true;
  }
  std::string DescribeReversed() const {
    std::string s = "reversed:";
    for (const std::string& r : ReversedRuns()) s += " [" + r + "]";
    return s + "\n" + term_->ScreenText();
  }

  // Every cell: its character, colours and attributes, to compare screens.
  std::string Snapshot() const {
    std::string s;
    for (int row = 0; row < term_->Rows(); ++row)
      for (int col = 0; col < term_->Cols(); ++col) {
        const VTermScreenCell c = term_->CellAt(row, col);
        s += fmt::format("{:x}/{}/{}/{}{}{} ", static_cast<std::uint32_t>(c.chars[0]), c.fg.indexed.idx,
                         c.bg.indexed.idx, c.attrs.reverse ? "r" : "", c.attrs.bold ? "b" : "",
                         VTERM_COLOR_IS_INDEXED(&c.fg) ? "" : "!");
      }
    return s;
  }

  void Click(int row, int col) {
    term_->MouseMove(row, col);
    term_->MouseButton(1, true);
    term_->MouseButton(1, false);
  }

  void WaitForFullScreen() {
    ASSERT_TRUE(term_->WaitFor([&] {
      return term_->RowText(3).find("READY") != std::string::npos && term_->CharAt(24, 79) != U' ';
    })) << term_->ScreenText();
  }

  // Checks that event `n` arrives as `expected`.
  void ExpectEvent(const std::string& expected) {
    ++events_;
    const std::string text = "#" + std::to_string(events_) + " " + expected;
    EXPECT_TRUE(term_->WaitForText(EventRow(events_), text + " ")) << "wanted \"" << text << "\"\n"
                                                                   << term_->ScreenText();
  }

  // The terminal is back as the shell had it: modes the program switched on
  // are off again, after `from` in the output.
  void ExpectRestored(std::size_t from) {
    EXPECT_TRUE(term_->WaitForOutput("\x1b[>4m", from)) << "modifyOtherKeys left on";
    EXPECT_TRUE(term_->WaitForOutput("\x1b[?1002l", from)) << "mouse drag reports left on";
    EXPECT_TRUE(term_->WaitForOutput("\x1b[?1049l", from)) << "alternate screen left on";
    struct termios t {};
    EXPECT_TRUE(term_->WaitFor([&] {
      return tcgetattr(term_->Master(), &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
    })) << "line editing, echo or Ctrl+C as an interrupt left off";
  }

  std::unique_ptr<PtyTerminal> term_;
  int events_ = 0;
};

TEST_F(TerminalEndToEnd, FrameGlyphsAndColours) {
  Start();
  EXPECT_EQ(term_->CharAt(0, 0), U'╔');
  EXPECT_EQ(term_->CharAt(0, 1), U'═');
  EXPECT_EQ(term_->CharAt(0, 79), U'╗');
  EXPECT_EQ(term_->CharAt(1, 0), U'║');
  EXPECT_EQ(term_->CharAt(24, 0), U'╚');
  EXPECT_EQ(term_->CharAt(24, 79), U'╝') << "the bottom-right cell is written too";

  struct Swatch {
    int col;
    int fg;
    int bg;  // xterm palette index: DOS blue/cyan/red/brown swapped
  };
  // RED 15 on 4, CYAN 0 on 3, BROWN 15 on 6, YELLOW 0 on 14, GREY 8 on 7, frame 15 on 1.
  const Swatch swatches[] = {{2, 15, 1}, {8, 0, 6}, {14, 15, 3}, {22, 0, 11}, {30, 8, 7}};
  for (const auto& s : swatches) {
    const VTermScreenCell cell = term_->CellAt(2, s.col);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << s.col;
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << s.col;
    EXPECT_EQ(cell.fg.indexed.idx, s.fg) << "column " << s.col;
    EXPECT_EQ(cell.bg.indexed.idx, s.bg) << "column " << s.col;
  }
  const VTermScreenCell frame = term_->CellAt(0, 5);
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&frame.bg));
  EXPECT_EQ(frame.bg.indexed.idx, 4);
  EXPECT_EQ(frame.fg.indexed.idx, 15);
}

TEST_F(TerminalEndToEnd, ModifiedKeysAreAskedOfTmuxWhateverItsPanesTermIs) {
  // tmux panes are usually TERM=screen; tmux says it is there in TMUX.
  for (const auto& [tmux, asked] : {std::pair{"/tmp/tmux-1000/default,1234,0", true}, std::pair{"", false}}) {
    term_ = std::make_unique<PtyTerminal>(
        FORMS_TERMINAL_DEMO, 25, 80,
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", "C.UTF-8"}, {"TMUX", tmux}}, "screen");
    ASSERT_TRUE(term_->Started());
    WaitForFullScreen();
    EXPECT_EQ(term_->Output().find("\x1b[>4;2m") != std::string::npos, asked) << "TMUX=" << tmux;
  }
}

TEST_F(TerminalEndToEnd, KeysArriveAsClassicKeyEvents) {
  Start();
  EXPECT_NE(term_->Output().find("\x1b[>4;2m"), std::string::npos) << "modifyOtherKeys was not asked for";

  term_->Key(FunctionKey(5));
  ExpectEvent("key 116 shift 0 ch 0");
  term_->Key(FunctionKey(5), VTERM_MOD_ALT);
  ExpectEvent("key 116 shift 4 ch 0");
  term_->Send("\x1b[17;3~");  // Alt+F6
  ExpectEvent("key 117 shift 4 ch 0");
  term_->Send("\x1b[19;3~");  // Alt+F8
  ExpectEvent("key 119 shift 4 ch 0");
  term_->Key(FunctionKey(11));
  ExpectEvent("key 122 shift 0 ch 0");
  term_->Key(FunctionKey(12));
  ExpectEvent("key 123 shift 0 ch 0");
  term_->Char('d', VTERM_MOD_CTRL);
  ExpectEvent("key 68 shift 2 ch 4");
  term_->Char('x', VTERM_MOD_ALT);
  ExpectEvent("key 88 shift 4 ch 0");
  term_->Key(VTERM_KEY_ESCAPE);
  ExpectEvent("key 27 shift 0 ch 27");
  term_->Key(VTERM_KEY_TAB);
  ExpectEvent("key 9 shift 0 ch 9");
  term_->Key(VTERM_KEY_TAB, VTERM_MOD_SHIFT);
  ExpectEvent("key 9 shift 1 ch 0");
  term_->Key(VTERM_KEY_ENTER);
  ExpectEvent("key 13 shift 0 ch 13");
  term_->Key(VTERM_KEY_UP);
  ExpectEvent("key 38 shift 0 ch 0");
  term_->Key(VTERM_KEY_LEFT);
  ExpectEvent("key 37 shift 0 ch 0");
  term_->Key(VTERM_KEY_PAGEDOWN);
  ExpectEvent("key 34 shift 0 ch 0");
  term_->Key(VTERM_KEY_DEL);
  ExpectEvent("key 46 shift 0 ch 0");
  term_->Key(VTERM_KEY_INS);
  ExpectEvent("key 45 shift 0 ch 0");
  // Ctrl+I and Ctrl+M as xterm reports them with modifyOtherKeys, and as
  // libvterm does (CSI u): not Tab and Enter.
  term_->Send("\x1b[27;5;105~");
  ExpectEvent("key 73 shift 2 ch 9");
  term_->Char('m', VTERM_MOD_CTRL);
  ExpectEvent("key 77 shift 2 ch 13");
  // Raw mode: these are keys, not an interrupt or flow control.
  term_->Send("\x03\x13\x11");
  ExpectEvent("key 67 shift 2 ch 3");
  ExpectEvent("key 83 shift 2 ch 19");
  ExpectEvent("key 81 shift 2 ch 17");
  term_->Send("a");
  ExpectEvent("key 65 shift 0 ch 97");
  const std::size_t mark = term_->Output().size();
  term_->Send("b");
  ExpectEvent("key 66 shift 0 ch 98");
  EXPECT_TRUE(term_->WaitForOutput("\a", mark)) << "no bell";
}

TEST_F(TerminalEndToEnd, MousePressDragReleaseAndWheel) {
  Start();
  ASSERT_TRUE(term_->WaitForOutput("\x1b[?1002h", 0));
  term_->MouseMove(10, 20);
  term_->MouseButton(1, true);
  ExpectEvent("down r10 c20 b1");
  EXPECT_TRUE(term_->WaitForText(3, "left button down"));
  term_->MouseMove(11, 25);
  ExpectEvent("move r11 c25 b1");
  term_->MouseButton(1, false);
  ExpectEvent("up r11 c25 b1");
  EXPECT_TRUE(term_->WaitForText(3, "left button up"));
  term_->MouseMove(12, 30);  // no button held: not reported
  term_->MouseButton(3, true);
  ExpectEvent("down r12 c30 b2");
  term_->MouseButton(3, false);
  ExpectEvent("up r12 c30 b2");
  term_->MouseButton(4, true);
  ExpectEvent("wheel r12 c30 b4");
  term_->MouseButton(5, true);
  ExpectEvent("wheel r12 c30 b5");
}

// The VT100 line-drawing glyph an alternate-character-set letter from '`' to
// '~' shows.
char32_t DecGlyph(char acs) {
  static const std::u32string kDec = U"◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";  // '`' to '~'
  return kDec[static_cast<std::size_t>(acs - '`')];
}

// Outside a UTF-8 locale the screen keeps readable glyphs: not a byte
// outside ASCII reaches the terminal, every ASCII cell is the same
// character, and every other one is the terminal's line drawing or an ASCII
// stand-in, never a '?' for a glyph that could not be shown.
TEST_F(TerminalEndToEnd, AsciiLineDrawingOutsideUtf8) {
  // xterm-color: eight colours, and no REP (CSI b), which curses would use
  // for the runs of line-drawing characters and which libvterm 0.1.4 follows
  // with the next character one cell off.
  Start(25, 80, "C.UTF-8", "xterm-color");
  std::vector<std::u32string> utf8(25);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) utf8[static_cast<std::size_t>(row)].push_back(term_->CharAt(row, col));
  Start(25, 80, "C", "xterm-color");
  for (const unsigned char b : term_->Output()) ASSERT_LT(b, 0x80u) << "a byte outside ASCII in the C locale";
  int glyphs = 0;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const char32_t u = utf8[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      const char32_t c = term_->CharAt(row, col);
      SCOPED_TRACE(fmt::format("row {} column {}", row, col));
      if (u < 0x80) {
        EXPECT_EQ(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(u));
        continue;
      }
      ++glyphs;
      EXPECT_NE(c, U'?');
      // Where the VT100 set has the glyph, the terminal shows it (arrows and
      // the like are left to the terminal's own stand-ins).
      const vornix::forms::GlyphFallback fb = vornix::forms::FallbackFor(u);
      if (fb.acs >= '`' && fb.acs <= '~') {
        EXPECT_EQ(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(DecGlyph(fb.acs)));
      }
    }
  }
  EXPECT_GT(glyphs, 200) << "the frame was not there to compare";
  // Double lines fall back to the terminal's single-line drawing set.
  EXPECT_EQ(term_->CharAt(0, 0), U'┌');
  EXPECT_EQ(term_->CharAt(0, 1), U'─');
  EXPECT_EQ(term_->CharAt(1, 0), U'│');
  EXPECT_EQ(term_->CharAt(24, 79), U'┘');
  EXPECT_EQ(term_->RowText(1).substr(2, 13), "TERMINAL DEMO");

  // Eight colours: bright foregrounds bold, bright backgrounds dark.
  const VTermScreenCell red = term_->CellAt(2, 2);  // 15 on 4
  EXPECT_EQ(red.fg.indexed.idx, 7);
  EXPECT_TRUE(red.attrs.bold);
  EXPECT_EQ(red.bg.indexed.idx, 1);
  const VTermScreenCell yellow = term_->CellAt(2, 22);  // 0 on 14
  EXPECT_EQ(yellow.fg.indexed.idx, 0);
  EXPECT_FALSE(yellow.attrs.bold);
  EXPECT_EQ(yellow.bg.indexed.idx, 3);
}

TEST_F(TerminalEndToEnd, SmallTerminalShowsANoticeUntilResized) {
  Start(23, 80);
  ASSERT_TRUE(term_->WaitForText(0, "Please make the terminal at least 80x25 (it is 80x23).")) << term_->ScreenText();
  // One line more: lines 1 to 24 of the screen.
  term_->Resize(24, 80);
  // The frame may reach the terminal in several reads: wait for its last line
  // too, the one that shows lines 1 to 24 and not 2 to 25.
  ASSERT_TRUE(term_->WaitFor([&] {
    return term_->CharAt(0, 0) == U'╔' && term_->Find("at least").first < 0 && term_->CharAt(23, 0) == U'║';
  })) << "the screen's last line is out of view\n"
      << term_->ScreenText();
  ExpectEvent("resize");
  term_->Resize(30, 100);
  WaitForFullScreen();
  EXPECT_EQ(term_->CharAt(0, 0), U'╔');
  EXPECT_EQ(term_->CharAt(24, 79), U'╝') << "the screen sits at the top left";
  EXPECT_EQ(term_->CharAt(25, 0), U' ');
  ExpectEvent("resize");
  term_->Resize(25, 60);
  ASSERT_TRUE(term_->WaitForText(0, "Please make the terminal at least 80x25 (it is 60x25).")) << term_->ScreenText();
  term_->Resize(25, 80);
  ASSERT_TRUE(term_->WaitForText(3, "READY")) << term_->ScreenText();
}

// A modal dialog, the terminal made smaller than 80x25 and back: the notice
// while it is small, the keys typed meanwhile dropped, then the dialog
// exactly as it was.
TEST_F(TerminalEndToEnd, AResizeBelow80x25DuringAModalDialogAndBack) {
  StartFormDemo();
  term_->Char('f', VTERM_MOD_ALT);
  ASSERT_TRUE(term_->WaitForScreenText("Message")) << term_->ScreenText();
  term_->Char('m');
  ASSERT_TRUE(term_->WaitForScreenText("A MODAL MESSAGE")) << term_->ScreenText();
  term_->Pump(50);
  const std::string before = Snapshot();
  term_->Resize(20, 70);
  ASSERT_TRUE(term_->WaitForScreenText("Please make the terminal at least 80x25 (it is 70x20)."))
      << term_->ScreenText();
  EXPECT_LT(term_->Find("A MODAL MESSAGE").first, 0) << term_->ScreenText();
  term_->Key(VTERM_KEY_ESCAPE);  // dropped: the dialog stays open
  term_->Key(VTERM_KEY_ENTER);
  term_->Pump(100);
  term_->Resize(25, 80);
  ASSERT_TRUE(term_->WaitFor([&] { return Snapshot() == before; })) << term_->ScreenText();
  term_->Pump(100);
  EXPECT_EQ(Snapshot(), before) << "a key typed on the notice reached the dialog\n" << term_->ScreenText();
  term_->Key(VTERM_KEY_ENTER);
  EXPECT_TRUE(term_->WaitForScreenText("MESSAGE CLOSED")) << term_->ScreenText();
}

// Too small for the screen, and the terminal does not grow: the notice fits
// it, keys are dropped (q would quit), and Ctrl+C or Alt+X leave cleanly.
TEST_F(TerminalEndToEnd, FromTheNoticeOnlyCtrlCAndAltXLeave) {
  for (const bool altX : {false, true}) {
    SCOPED_TRACE(altX);
    Start(12, 40);
    ASSERT_TRUE(term_->WaitForText(0, "Please make the terminal at least")) << term_->ScreenText();
    EXPECT_TRUE(term_->WaitForScreenText("Ctrl+C or Alt+X leaves")) << term_->ScreenText();
    const std::size_t mark = term_->Output().size();
    term_->Send("q");
    term_->Key(FunctionKey(5));
    term_->Pump(100);
    int status = 0;
    EXPECT_NE(waitpid(term_->Pid(), &status, WNOHANG), term_->Pid()) << "a key typed blind reached the program";
    if (altX) {
      term_->Char('x', VTERM_MOD_ALT);
    } else {
      term_->Char('c', VTERM_MOD_CTRL);
    }
    ASSERT_TRUE(term_->WaitStatus(status));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectRestored(mark);
    EXPECT_LT(term_->Find("Please make").first, 0) << "the notice stayed on the screen\n" << term_->ScreenText();
  }
}

// A terminal without colours shows the focus, the open menu's title and the
// menu item under the bar in reverse video, and nothing else; with colours,
// nothing is reversed.
TEST_F(TerminalEndToEnd, WithoutColoursTheFocusAndTheMenuItemAreReversed) {
  StartFormDemo("vt100");
  EXPECT_TRUE(Reversed("PRESS")) << "the focused button";
  EXPECT_TRUE(OnlyReversed({"PRESS"})) << DescribeReversed();
  term_->Char('f', VTERM_MOD_ALT);
  ASSERT_TRUE(term_->WaitForScreenText("Hello")) << term_->ScreenText();
  EXPECT_TRUE(term_->WaitFor([&] { return Reversed("Hello"); })) << "the menu item under the bar";
  EXPECT_TRUE(OnlyReversed({"File", "Hello"})) << DescribeReversed();
  term_->Key(VTERM_KEY_DOWN);
  EXPECT_TRUE(term_->WaitFor([&] { return Reversed("Edit ID"); }));
  EXPECT_TRUE(OnlyReversed({"File", "Edit ID"})) << DescribeReversed();
  term_->Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(term_->WaitFor([&] { return term_->Find("Edit ID").first < 0; })) << term_->ScreenText();
  EXPECT_TRUE(term_->WaitFor([&] { return OnlyReversed({"PRESS"}); })) << DescribeReversed();

  StartFormDemo("xterm-256color");
  term_->Char('f', VTERM_MOD_ALT);
  ASSERT_TRUE(term_->WaitForScreenText("Hello")) << term_->ScreenText();
  EXPECT_TRUE(ReversedRuns().empty()) << DescribeReversed();
}

// Without an alternate screen (the Linux console, a VT100) the last frame is
// cleared at the end, so that the shell does not write over it.
TEST_F(TerminalEndToEnd, WithoutAnAlternateScreenTheScreenIsClearedAtTheEnd) {
  for (const char* type : {"linux", "vt100"}) {
    SCOPED_TRACE(type);
    Start(25, 80, "C.UTF-8", type);
    term_->Send("q");
    int status = 0;
    ASSERT_TRUE(term_->WaitStatus(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(term_->WaitFor([&] { return term_->ScreenText().find_first_not_of(" \n") == std::string::npos; }))
        << term_->ScreenText();
  }
}

TEST_F(TerminalEndToEnd, NormalExitRestoresTheTerminal) {
  Start();
  const std::size_t mark = term_->Output().size();
  term_->Send("q");
  int status = 0;
  ASSERT_TRUE(term_->WaitStatus(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectRestored(mark);
  EXPECT_EQ(term_->RowText(3).find("READY"), std::string::npos) << "still on the alternate screen";
}

TEST_F(TerminalEndToEnd, ExceptionRestoresTheTerminal) {
  Start();
  const std::size_t mark = term_->Output().size();
  term_->Send("!");
  int status = 0;
  ASSERT_TRUE(term_->WaitStatus(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  ExpectRestored(mark);
}

// SIGTERM, SIGHUP, SIGINT and SIGQUIT ask the program to end: the idle wait
// wakes at once, the program ends by itself (128 + the signal) and gives the
// terminal back. Every other signal whose default ends a program still kills
// it, with the terminal given back.
TEST_F(TerminalEndToEnd, SignalsRestoreTheTerminalAndEndTheProgram) {
  struct Case {
    int sig;
    bool endsItself;
  };
  for (const Case c :
       {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGHUP, true}, Case{SIGQUIT, true}, Case{SIGABRT, false},
        Case{SIGUSR1, false}, Case{SIGUSR2, false}, Case{SIGALRM, false}, Case{SIGPIPE, false}}) {
    SCOPED_TRACE(c.sig);
    events_ = 0;
    Start();
    const std::size_t mark = term_->Output().size();
    kill(term_->Pid(), c.sig);
    int status = 0;
    ASSERT_TRUE(term_->WaitStatus(status));
    if (c.endsItself) {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), c.sig);
    }
    ExpectRestored(mark);
  }
}

TEST_F(TerminalEndToEnd, CrashRestoresTheTerminal) {
  Start();
  const std::size_t mark = term_->Output().size();
  kill(term_->Pid(), SIGSEGV);
  int status = 0;
  ASSERT_TRUE(term_->WaitStatus(status));
  // Handed on to the previous handler: the default action, or a sanitizer's
  // report and exit or abort.
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << "status " << status;
  ExpectRestored(mark);
}

TEST_F(TerminalEndToEnd, StopAndContinueRepaint) {
  Start();
  const std::size_t mark = term_->Output().size();
  kill(term_->Pid(), SIGTSTP);
  ASSERT_TRUE(term_->WaitFor([&] { return term_->DemoStopped(); }));
  ExpectRestored(mark);
  kill(term_->Pid(), SIGCONT);
  ExpectEvent("resize");
  WaitForFullScreen();
  EXPECT_EQ(term_->CharAt(0, 0), U'╔');
  term_->Key(FunctionKey(5), VTERM_MOD_ALT);
  ExpectEvent("key 116 shift 4 ch 0");
}

TEST_F(TerminalEndToEnd, SuspendAndResumeForTheShell) {
  Start();
  term_->Send("s");
  ExpectEvent("key 83 shift 0 ch 115");
  ASSERT_TRUE(term_->WaitForOutput("shell here", 0));
  WaitForFullScreen();
  EXPECT_EQ(term_->CharAt(0, 0), U'╔');
  // Raw keys, function keys and the mouse work again afterwards.
  term_->Send("\x03");
  ExpectEvent("key 67 shift 2 ch 3");
  term_->Key(FunctionKey(12));
  ExpectEvent("key 123 shift 0 ch 0");
  term_->MouseMove(7, 7);
  term_->MouseButton(1, true);
  ExpectEvent("down r7 c7 b1");
}

// The facility's own form on the terminal: menu shortcuts, access keys, a
// click on a button and the menu work through the real key and mouse path.
TEST_F(TerminalEndToEnd, AFormOfTheFacility) {
  StartFormDemo();
  EXPECT_EQ(term_->CharAt(0, 0), U'╔');
  const auto [buttonRow, buttonCol] = term_->Find("PRESS");
  ASSERT_GE(buttonRow, 0) << term_->ScreenText();
  Click(buttonRow, buttonCol + 1);
  EXPECT_TRUE(term_->WaitForScreenText("PRESSED 1")) << term_->ScreenText();

  term_->Key(FunctionKey(5));
  EXPECT_TRUE(term_->WaitForScreenText("HELLO FROM F5")) << term_->ScreenText();
  term_->Key(FunctionKey(5), VTERM_MOD_ALT);
  EXPECT_TRUE(term_->WaitForScreenText("ALT+F5")) << term_->ScreenText();

  // Tab is not Ctrl+I: it only moves the focus, and the next action shows.
  term_->Key(VTERM_KEY_TAB);
  term_->Char('p', VTERM_MOD_ALT);
  EXPECT_TRUE(term_->WaitForScreenText("PRESSED 2")) << term_->ScreenText();
  term_->Char('i', VTERM_MOD_CTRL);
  EXPECT_TRUE(term_->WaitForScreenText("CTRL+I")) << term_->ScreenText();

  term_->Char('f', VTERM_MOD_ALT);
  ASSERT_TRUE(term_->WaitForScreenText("Exit")) << term_->ScreenText();
  const auto [exitRow, exitCol] = term_->Find("Exit");
  const std::size_t mark = term_->Output().size();
  Click(exitRow, exitCol + 1);
  int status = 0;
  ASSERT_TRUE(term_->WaitStatus(status)) << term_->ScreenText();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectRestored(mark);
}

}  // namespace

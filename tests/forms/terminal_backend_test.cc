// The terminal backend writing into a pipe: what an update sends.
#include "forms/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>

#include <fmt/format.h>
#undef lines
#undef columns
#undef timeout

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/end_request.h"
#include "forms/cp437.h"
#include "forms/terminal_keys.h"

namespace vornix::forms {
namespace {

class PipedTerminal : public ::testing::Test {
 protected:
  void SetUp() override { Open(25, 80); }

  void Open(int rows, int cols, const char* term = "xterm-256color", const char* locale = "C.UTF-8") {
    backend_.reset();
    Close();
    setenv("LC_ALL", locale, 1);
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(cols).c_str(), 1);
    int out[2], in[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(in), 0);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
    readEnd_ = out[0];
    inputWriteEnd_ = in[1];
    outFile_ = fdopen(out[1], "w");
    inFile_ = fdopen(in[0], "r");
    TerminalBackend::Options o;
    o.out = outFile_;
    o.in = inFile_;
    o.term = term;
    o.handleSignals = false;
    backend_ = std::make_unique<TerminalBackend>(o);
    startup_ = Drain();
  }

  void TearDown() override {
    backend_.reset();
    Close();
    unsetenv("LINES");
    unsetenv("COLUMNS");
    setenv("LC_ALL", "C.UTF-8", 1);
    ClearEndRequest();
  }

  void Close() {
    if (outFile_ != nullptr) std::fclose(outFile_);
    if (inFile_ != nullptr) std::fclose(inFile_);
    if (readEnd_ >= 0) close(readEnd_);
    if (inputWriteEnd_ >= 0) close(inputWriteEnd_);
    outFile_ = inFile_ = nullptr;
    readEnd_ = inputWriteEnd_ = -1;
  }

  // Everything written since the last call (the writes are done when the
  // backend's call returns).
  std::string Drain() {
    std::string s;
    char buf[65536];
    ssize_t n;
    while ((n = read(readEnd_, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
  }

  // Types `bytes` and collects the events they make.
  std::vector<InputEvent> Type(const std::string& bytes) {
    EXPECT_EQ(write(inputWriteEnd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::vector<InputEvent> events;
    while (auto e = backend_->WaitEvent(std::chrono::milliseconds(100))) events.push_back(*e);
    return events;
  }

  std::unique_ptr<TerminalBackend> backend_;
  std::string startup_;  // what the backend sent while starting
  std::FILE* outFile_ = nullptr;
  std::FILE* inFile_ = nullptr;
  int readEnd_ = -1;
  int inputWriteEnd_ = -1;
};

ScreenGrid Screen() {
  ScreenGrid g;
  for (auto& row : g.cells) row.fill(Cell{U'░', 7, 1});
  const std::u32string title = U"PROGRAM";
  for (std::size_t i = 0; i < title.size(); ++i) g.at(0, static_cast<int>(i)) = Cell{title[i], 15, 4};
  return g;
}

TEST_F(PipedTerminal, OnlyChangedCellsAreSent) {
  ScreenGrid g = Screen();
  backend_->Present(g, {});
  const std::string first = Drain();
  EXPECT_GT(first.size(), 2000u) << "the first update draws everything";

  backend_->Present(g, {});
  EXPECT_EQ(Drain(), "") << "nothing changed, nothing sent";

  g.at(12, 40) = Cell{U'╬', 14, 1};
  backend_->Present(g, {});
  const std::string one = Drain();
  EXPECT_NE(one.find("╬"), std::string::npos);
  EXPECT_EQ(one.find("░"), std::string::npos) << "unchanged cells were sent: " << one;
  EXPECT_LT(one.size(), 64u) << one;  // a move, the colours, the glyph, the reset
}

// The glyphs either side of printable ASCII go out as themselves in UTF-8,
// in one run with the ASCII between them.
TEST_F(PipedTerminal, TheEdgesOfPrintableAsciiAreDrawnAsTheirGlyphs) {
  ScreenGrid g = Screen();
  backend_->Present(g, {});
  Drain();
  const std::u32string edges = U"▼ ~⌂Ç";  // code page 437's 31, 32, 126, 127, 128
  for (std::size_t i = 0; i < edges.size(); ++i) g.at(10, 20 + static_cast<int>(i)) = Cell{edges[i], 15, 4};
  backend_->Present(g, {});
  const std::string out = Drain();
  EXPECT_NE(out.find("▼ ~⌂Ç"), std::string::npos) << out;
  EXPECT_EQ(out.find('?'), std::string::npos) << out;
}

// 24 lines show lines 1 to 24 of the screen, or 2 to 25 while what must
// show whole reaches line 25 and fits below line 1.
TEST_F(PipedTerminal, TwentyFourLinesShowTheScreenThroughAViewThatMovesDownOneLine) {
  Open(24, 80);
  ASSERT_FALSE(backend_->TooSmall());
  ScreenGrid g = Screen();
  for (int row = 0; row < kScreenRows; ++row) {
    const std::string label = fmt::format("LINE-{:02}", row + 1);
    for (std::size_t i = 0; i < label.size(); ++i)
      g.at(row, 30 + static_cast<int>(i)) = Cell{static_cast<char32_t>(label[i]), 7, 1};
  }
  backend_->Present(g, {});
  std::string out = Drain();
  EXPECT_NE(out.find("LINE-24"), std::string::npos);
  EXPECT_EQ(out.find("LINE-25"), std::string::npos) << "the last line is out of view";

  struct Case {
    CursorState cursor;
    const char* shown;  // the line that comes into view; nullptr: none
  };
  const Case cases[] = {
      {CursorState{true, 24, 5, 21, 24}, "LINE-25"},  // a control on the last line
      {CursorState{true, 3, 5, 3, 3}, "LINE-01"},     // and back
      {CursorState{true, 24, 5, 0, 24}, nullptr},     // a whole-screen form: cut either way
      {CursorState{false, 0, 0, -1, -1}, nullptr},    // nothing to keep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor.keepTop);
    backend_->Present(g, c.cursor);
    out = Drain();
    if (c.shown != nullptr) {
      EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("LINE-"), std::string::npos) << "the view stays where it is: " << out;
    }
  }
}

TEST_F(PipedTerminal, CursorFollowsTheFacility) {
  backend_->Present(Screen(), {});
  Drain();
  backend_->Present(Screen(), CursorState{true, 5, 10});
  const std::string shown = Drain();
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[6;11H"), std::string::npos) << shown;
  backend_->Present(Screen(), CursorState{false, 5, 10});
  EXPECT_NE(Drain().find("\x1b[?25l"), std::string::npos);
}

TEST_F(PipedTerminal, BellAndSilentToneOffTheConsole) {
  backend_->Beep();
  EXPECT_NE(Drain().find('\a'), std::string::npos);
  backend_->Tone(2000, 0.5);  // a pipe is no virtual console
  EXPECT_EQ(Drain(), "");
}

TEST_F(PipedTerminal, InputFromTheTerminal) {
  ASSERT_EQ(write(inputWriteEnd_, "\x1b[15;3~x\x1b", 9), 9);
  auto e = backend_->WaitEvent(std::chrono::milliseconds(2000));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->keyCode, key::F5);
  EXPECT_EQ(e->shift, kAlt);
  e = backend_->WaitEvent(std::chrono::milliseconds(2000));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->keyCode, 'X');
  EXPECT_EQ(e->ch, U'x');
  e = backend_->WaitEvent(std::chrono::milliseconds(2000));
  ASSERT_TRUE(e) << "a lone ESC is the Esc key once the escape delay is over";
  EXPECT_EQ(e->keyCode, key::Escape);
  EXPECT_FALSE(backend_->WaitEvent(std::chrono::milliseconds(30))) << "no input: the wait times out";
}

// What xterm-style emulators (xterm, tmux, libvterm) send for keys, whatever
// the TERM their user set: each terminal type must still decode them, also
// where its entry names the sequence after another key or lacks it.
TEST_F(PipedTerminal, XtermKeysUnderEveryTerminalType) {
  struct Case {
    const char* bytes;
    int keyCode;
    int shift;
  };
  const Case cases[] = {
      // clang-format off
      {"\x1b[15;3~", key::F5, kAlt},   {"\x1b[17;3~", key::F6, kAlt}, {"\x1b[19;3~", key::F8, kAlt},
      {"\x1b[23~", key::F11, 0},       {"\x1b[24~", key::F12, 0},     {"\x1bOP", key::F1, 0},
      {"\x1b[1~", key::Home, 0},       {"\x1b[4~", key::End, 0},      {"\x1b[H", key::Home, 0},
      {"\x1b[F", key::End, 0},         {"\x1b[Z", key::Tab, kShift},  {"\x1b[1;5D", key::Left, kCtrl},
      {"\x1b[27;5;105~", 'I', kCtrl},  {"\x1b[105;5u", 'I', kCtrl},   {"\x1bx", 'X', kAlt},
      // clang-format on
  };
  std::string typed;
  std::vector<std::pair<int, int>> expected;
  for (const Case& c : cases) {
    typed += c.bytes;
    expected.emplace_back(c.keyCode, c.shift);
  }
  for (const char* term :
       {"xterm", "xterm-256color", "xterm-color", "tmux-256color", "screen", "screen-256color", "linux", "vt220"}) {
    Open(25, 80, term);
    std::vector<std::pair<int, int>> got;
    for (const InputEvent& e : Type(typed)) got.emplace_back(e.keyCode, e.shift);
    EXPECT_EQ(got, expected) << term;
  }
}

// At level 1 of modifyOtherKeys xterm sends Ctrl+I as Tab, Ctrl+M as Enter
// and Alt+letter as a Latin-1 letter; level 2 reports all three. Asked of
// xterm-like terminals only, and undone at the end.
TEST_F(PipedTerminal, ModifyOtherKeysLevelTwoOnXtermLikeTerminals) {
  for (const char* term : {"xterm", "xterm-256color", "tmux-256color", "screen", "linux"}) {
    Open(25, 80, term);
    const bool xtermLike = std::string(term) != "screen" && std::string(term) != "linux";
    EXPECT_EQ(startup_.find("\x1b[>4;2m") != std::string::npos, xtermLike) << term;
    EXPECT_EQ(startup_.find("\x1b[>4;1m"), std::string::npos) << term;
    backend_.reset();
    EXPECT_EQ(Drain().find("\x1b[>4m") != std::string::npos, xtermLike) << term;
  }
}

TEST_F(PipedTerminal, SmallScreenShowsTheNoticeInstead) {
  Open(23, 80);
  EXPECT_TRUE(backend_->TooSmall());
  backend_->Present(Screen(), {});
  const std::string out = Drain();
  EXPECT_EQ(out.find("PROGRAM"), std::string::npos) << "drawn on a screen too small for it";
  ASSERT_EQ(write(inputWriteEnd_, "\x1b[15~x", 6), 6);  // F5 and a letter, typed blind
  EXPECT_FALSE(backend_->WaitEvent(std::chrono::milliseconds(100))) << "a key reached the hidden window";
  EXPECT_EQ(EndRequested(), 0) << "a dropped key asked the program to end";
}

// From the notice, Ctrl+C and Alt+X (however the terminal sends them) still
// leave: they ask the program to end, which its exit steps then do.
TEST_F(PipedTerminal, CtrlCAndAltXLeaveFromTheNotice) {
  for (const char* keys : {"\x03", "\x1bx", "\x1b[27;5;99~", "\x1b[120;3u"}) {
    SCOPED_TRACE(keys);
    ClearEndRequest();
    Open(23, 80);
    ASSERT_TRUE(backend_->TooSmall());
    Type(std::string("\x1b[15~q") + keys);
    EXPECT_EQ(EndRequested(), kEndByKey);
    EXPECT_FALSE(backend_->WaitEvent(std::chrono::milliseconds(0))) << "the request ends every wait at once";
  }
  // At full size they are keys like any other.
  ClearEndRequest();
  Open(25, 80);
  const std::vector<InputEvent> keys = Type("\x03\x1bx");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].keyCode, 'C');
  EXPECT_EQ(keys[1].keyCode, 'X');
  EXPECT_EQ(EndRequested(), 0);
}

// However small the terminal, the notice is what fits it, broken at blanks.
TEST_F(PipedTerminal, TheNoticeFitsTheTerminal) {
  struct Case {
    int rows, cols;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {23, 80, {"Please make the terminal at least 80x25 (it is 80x23). Ctrl+C or Alt+X leaves", "the program."}},
      {10, 30, {"Please make the terminal at", "least 80x25 (it is 30x10).", "Ctrl+C or Alt+X leaves the", "program."}},
      {3, 20, {"Needs 80x25, is", "20x3. Ctrl+C or", "Alt+X: leave."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cols);
    Open(c.rows, c.cols);
    ASSERT_TRUE(backend_->TooSmall());
    std::size_t from = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      ASSERT_LE(c.lines[i].size(), static_cast<std::size_t>(c.cols));
      // Each line goes out whole, on a row of its own, in order.
      const std::size_t at = startup_.find(c.lines[i], from);
      ASSERT_NE(at, std::string::npos) << c.lines[i] << "\n" << startup_;
      from = at + c.lines[i].size();
    }
  }
}

TEST_F(PipedTerminal, OneAtATime) {
  TerminalBackend::Options o;
  o.out = outFile_;
  o.in = inFile_;
  o.term = "xterm-256color";
  o.handleSignals = false;
  EXPECT_THROW(TerminalBackend second(o), std::runtime_error);
}

// A terminal type that cannot run a full-screen program is refused with
// words that say why, before anything is written to the terminal.
TEST(TerminalBackendStart, TerminalTypesThatCannotShowTheScreenAreRefused) {
  struct Case {
    const char* term;
    const char* says;  // nullptr: usable
  };
  const Case cases[] = {
      {"", "TERM is empty"},
      {"no-such-terminal-type", "'no-such-terminal-type' is unknown"},
      {"dumb", "'dumb' cannot move the cursor"},
      {"bad\x1b[2Jname", "'bad\\x1B[2Jname' is unknown"},  // its escape shown, not sent
      {"vt100", nullptr},
      {"vt220", nullptr},
      {"linux", nullptr},
      {"xterm-256color", nullptr},
      {"screen", nullptr},
      {"tmux-256color", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const std::optional<std::string> problem = TerminalTypeProblem(c.term);
    if (c.says == nullptr) {
      EXPECT_FALSE(problem) << *problem;
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::FILE* outFile = fdopen(out[1], "w");
    TerminalBackend::Options o;
    o.term = c.term;
    o.handleSignals = false;
    o.out = outFile;
    if (c.term[0] == '\0') setenv("TERM", "", 1);
    EXPECT_THROW(TerminalBackend backend(o), TerminalTypeRefused);
    std::fclose(outFile);
    char buf[64];
    EXPECT_LE(read(out[0], buf, sizeof buf), 0) << "something was written to a terminal that was refused";
    close(out[0]);
  }
  setenv("TERM", "xterm-256color", 1);
}

// The first frame is the first thing drawn: start-up sends only the mode
// switches, no blank screen before it.
TEST_F(PipedTerminal, NoBlankFrameBeforeTheFirst) {
  EXPECT_EQ(startup_.find("        "), std::string::npos) << "a blank frame: " << startup_;
  EXPECT_EQ(startup_.find("\x1b[2J"), std::string::npos) << "a cleared screen: " << startup_;
  EXPECT_EQ(startup_.find("\x1b[H\x1b[J"), std::string::npos) << "a cleared screen: " << startup_;
  backend_->Present(Screen(), {});
  const std::string first = Drain();
  EXPECT_NE(first.find("\x1b[?1049h"), std::string::npos) << "the alternate screen comes with the first frame";
  EXPECT_NE(first.find("PROGRAM"), std::string::npos);
}

// The key set-up reads the terminal's key capabilities once instead of asking
// curses about each of its codes: every sequence curses takes as a key must
// still mean a key (or, where nothing can decode it, nothing).
TEST_F(PipedTerminal, EverySequenceCursesTakesAsAKeyMeansOne) {
  for (const char* term :
       {"xterm-256color", "tmux-256color", "screen", "linux", "vt100", "vt220", "rxvt-unicode", "rxvt"}) {
    SCOPED_TRACE(term);
    Open(25, 80, term);
    std::vector<std::pair<int, std::string>> bound;
    for (int code = KEY_MIN; code < KEY_MAX + 1000; ++code) {
      if (code == KEY_MOUSE || code == KEY_RESIZE) continue;
      char* seq = keybound(code, 0);
      if (seq == nullptr) continue;
      bound.emplace_back(code, seq);
      std::free(seq);
    }
    ASSERT_GT(bound.size(), 5u);
    // Each sequence followed by a plain 'z', which ends its events.
    std::string typed;
    for (const auto& [code, seq] : bound) typed += seq + "z";
    const std::vector<InputEvent> events = Type(typed);
    std::size_t next = 0;
    for (const auto& [code, seq] : bound) {
      std::vector<InputEvent> got;
      while (next < events.size() && !(events[next].keyCode == 'Z' && events[next].ch == U'z'))
        got.push_back(events[next++]);
      ASSERT_LT(next, events.size()) << "the input ran out";
      ++next;
      const char* name = keyname(code);
      const bool decodable =
          DecodeEscapeSequence(seq) || DecodeCursesKeyCode(code) || (name != nullptr && DecodeKeyName(name));
      if (!decodable) continue;
      ASSERT_EQ(got.size(), 1u) << (name ? name : "?") << " " << seq.substr(1);
      EXPECT_NE(got[0].keyCode, 0) << (name ? name : "?");
    }
  }
}

// Without colours the highlight (the focus, the menu item under the bar) is
// reverse video, and nothing else is; with colours the colours show it.
TEST_F(PipedTerminal, ReverseVideoMarksTheHighlightWithoutColours) {
  for (const char* term : {"vt100", "xterm-256color"}) {
    SCOPED_TRACE(term);
    Open(25, 80, term);
    ScreenGrid g;
    for (auto& row : g.cells) row.fill(Cell{U'.', 0, 7});
    const std::u32string item = U"Open...";
    for (std::size_t i = 0; i < item.size(); ++i) g.at(3, 10 + static_cast<int>(i)) = Cell{item[i], 0, 2, true};
    backend_->Present(g, {});
    const std::string out = Drain();
    // Where reverse video goes on (an SGR with parameter 7; vt100's sgr ends
    // with the character set's shift-in) and off again.
    const std::regex on("\x1b\\[([0-9]*;)*7(;[0-9]*)*m\x0f?");
    std::vector<std::size_t> starts;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), on); it != std::sregex_iterator(); ++it)
      starts.push_back(static_cast<std::size_t>(it->position() + it->length()));
    if (std::string(term) == "vt100") {
      ASSERT_EQ(starts.size(), 1u) << out;
      EXPECT_EQ(out.compare(starts[0], 7, "Open..."), 0) << out;
      EXPECT_EQ(out.compare(starts[0] + 7, 3, "\x1b[m"), 0) << "the reverse video runs on: " << out;
    } else {
      EXPECT_TRUE(starts.empty()) << out;
    }
  }
}

// Without an alternate screen the last frame would stay under the shell's
// prompt: the screen is cleared at the end.
TEST_F(PipedTerminal, TheScreenIsClearedAtTheEndWithoutAnAlternateScreen) {
  struct Case {
    const char* term;
    const char* last;  // what the end finishes with
  };
  for (const Case& c :
       {Case{"linux", "\x1b[H\x1b[J"}, Case{"vt100", "\x1b[H\x1b[J"}, Case{"xterm-256color", "\x1b[?1049l"}}) {
    SCOPED_TRACE(c.term);
    Open(25, 80, c.term);
    backend_->Present(Screen(), {});
    Drain();
    backend_.reset();
    const std::string end = Drain();
    const std::size_t at = end.rfind(c.last);
    ASSERT_NE(at, std::string::npos) << end;
    EXPECT_EQ(end.find("$<"), std::string::npos) << "padding written as text: " << end;
    EXPECT_EQ(end.find("\x1b[H\x1b[J", at + 1), std::string::npos) << end;
    if (std::string(c.term) == "xterm-256color") {
      EXPECT_EQ(end.find("\x1b[H\x1b[J"), std::string::npos) << end;
    }
  }
}

// Outside a UTF-8 locale nothing but ASCII goes to the terminal: every code
// page 437 glyph is drawn as the terminal's line-drawing set or a readable
// ASCII stand-in.
TEST_F(PipedTerminal, OutsideUtf8OnlyAsciiGoesOut) {
  for (const char* term : {"xterm-256color", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    Open(25, 80, term, "C");
    ASSERT_FALSE(backend_->Utf8());
    ScreenGrid g;
    for (int code = 0; code < 256; ++code)
      g.at(code / 64, code % 64) = Cell{Cp437ToUnicode(static_cast<std::uint8_t>(code)), 7, 1};
    backend_->Present(g, {});
    const std::string out = Drain();
    for (char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80u) << "a byte outside ASCII";
    // The frames' glyphs go out in the line-drawing set.
    EXPECT_TRUE(out.find('\x0e') != std::string::npos || out.find("\x1b(0") != std::string::npos) << out;
  }
}

// The backend on a pseudo-terminal in this process: the size comes from the
// terminal (no LINES or COLUMNS), a resize is TIOCSWINSZ and SIGWINCH, and
// what the backend writes is read from the master side.
class PtyBackend : public ::testing::Test {
 protected:
  void TearDown() override {
    Close();
    ClearEndRequest();
  }

  void Close() {
    backend_.reset();
    if (file_ != nullptr) std::fclose(file_);
    if (master_ >= 0) close(master_);
    file_ = nullptr;
    master_ = -1;
  }

  void Open(int rows, int cols, const char* term, bool handleSignals = false) {
    Close();
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    int slave = -1;
    ASSERT_EQ(openpty(&master_, &slave, nullptr, nullptr, &ws), 0);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    file_ = fdopen(slave, "r+");
    TerminalBackend::Options o;
    o.out = file_;
    o.in = file_;
    o.term = term;
    o.handleSignals = handleSignals;
    backend_ = std::make_unique<TerminalBackend>(o);
    startup_ = Drain();
  }

  std::string Drain() {
    std::string s;
    char buf[65536];
    ssize_t n;
    while ((n = read(master_, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
  }

  // The terminal takes a new size and tells the program, as an emulator does.
  void Resize(int rows, int cols) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
    raise(SIGWINCH);
  }

  std::vector<InputEvent> Events(int ms = 100) {
    std::vector<InputEvent> events;
    while (auto e = backend_->WaitEvent(std::chrono::milliseconds(ms))) events.push_back(*e);
    return events;
  }

  int master_ = -1;
  std::FILE* file_ = nullptr;
  std::unique_ptr<TerminalBackend> backend_;
  std::string startup_;
};

// The window-size requests (CSI 8 ; rows ; cols t) in what was written.
std::vector<std::string> SizeRequests(const std::string& out) {
  static const std::regex request("\x1b\\[8;[0-9]+;[0-9]+t");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), request); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

bool HasResize(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events)
    if (e.type == InputEvent::Type::Resize) return true;
  return false;
}

// Smaller than 80x25 and back: the notice while small, then the screen in
// full again, as it was.
TEST_F(PtyBackend, AResizeBelowTheScreenAndBack) {
  Open(25, 80, "xterm-256color");
  ASSERT_FALSE(backend_->TooSmall());
  backend_->Present(Screen(), {});
  Drain();
  Resize(20, 70);
  EXPECT_TRUE(HasResize(Events()));
  EXPECT_TRUE(backend_->TooSmall());
  const std::string small = Drain();
  EXPECT_NE(small.find("at least 80x25 (it is 70x20)"), std::string::npos) << small;
  backend_->Present(Screen(), {});  // the loop draws as usual
  EXPECT_EQ(Drain().find("PROGRAM"), std::string::npos) << "drawn on a screen too small for it";
  Resize(25, 80);
  EXPECT_TRUE(HasResize(Events()));
  EXPECT_FALSE(backend_->TooSmall());
  const std::string back = Drain();
  EXPECT_NE(back.find("PROGRAM"), std::string::npos) << "the screen is not back: " << back;
  EXPECT_NE(back.find("░"), std::string::npos) << back;
}

// An xterm-like terminal too small for the screen is asked to grow to 80x25
// (CSI 8 ; rows ; cols t), and at the end gets back the size it had, unless
// the person has chosen another meanwhile. Others are not asked.
TEST_F(PtyBackend, AnXtermTooSmallIsAskedToGrowAndGetsItsSizeBack) {
  struct Case {
    const char* term;
    int rows, cols;
    const char* asked;  // nullptr: not asked
    const char* givenBack;
  };
  const Case cases[] = {
      {"xterm-256color", 24, 80, "\x1b[8;25;80t", "\x1b[8;24;80t"},
      {"xterm", 24, 100, "\x1b[8;25;100t", "\x1b[8;24;100t"},
      {"xterm-256color", 30, 70, "\x1b[8;30;80t", "\x1b[8;30;70t"},
      {"tmux-256color", 24, 80, nullptr, nullptr},
      {"screen", 24, 80, nullptr, nullptr},
      {"linux", 24, 80, nullptr, nullptr},
      {"vt100", 24, 80, nullptr, nullptr},
      {"xterm-256color", 25, 80, nullptr, nullptr},  // large enough already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.rows) + "x" + std::to_string(c.cols));
    Open(c.rows, c.cols, c.term);
    if (c.asked == nullptr) {
      EXPECT_TRUE(SizeRequests(startup_).empty()) << startup_;
      backend_.reset();
      EXPECT_TRUE(SizeRequests(Drain()).empty());
      continue;
    }
    EXPECT_EQ(SizeRequests(startup_), std::vector<std::string>{c.asked}) << startup_;
    // The terminal does as asked.
    Resize(std::max(c.rows, 25), std::max(c.cols, 80));
    EXPECT_TRUE(HasResize(Events()));
    EXPECT_FALSE(backend_->TooSmall());
    backend_->Present(Screen(), {});
    EXPECT_NE(Drain().find("PROGRAM"), std::string::npos);
    backend_.reset();
    const std::string end = Drain();
    EXPECT_EQ(SizeRequests(end), std::vector<std::string>{c.givenBack}) << end;
  }
  // A size the person chose meanwhile is theirs.
  Open(24, 80, "xterm-256color");
  Resize(40, 120);
  Events();
  backend_.reset();
  EXPECT_TRUE(SizeRequests(Drain()).empty());
}

// Polls the thread's state until it sleeps in the system call `number`;
// false if its state cannot be read.
bool WaitUntilBlockedIn(pid_t tid, long number) {
  const std::string task = fmt::format("/proc/self/task/{}/", tid);
  for (;;) {
    std::ifstream stat(task + "stat"), call(task + "syscall");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    const char state = close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    // "running" while the thread runs, else the number of the call it is in.
    std::string current;
    if (!(call >> current)) return false;
    if (state == 'S' && current == std::to_string(number)) return true;
    std::this_thread::yield();
  }
}

// Idle, the wait sleeps without a period; a termination signal wakes it at
// once, with the request to end for the program to act on.
TEST_F(PtyBackend, ATerminationSignalWakesTheIdleWait) {
  Open(25, 80, "xterm-256color", /*handleSignals=*/true);
  backend_->Present(Screen(), {});
  const pthread_t waiter = pthread_self();
  const pid_t waiterTid = static_cast<pid_t>(::syscall(SYS_gettid));
  // The signal goes only once the waiter sleeps in ppoll, however long it
  // takes to get there: no sleep of a guessed length, and it proves the wait
  // was entered before the signal came.
  bool sawItWaiting = false;
  std::thread signaller([waiter, waiterTid, &sawItWaiting] {
    sawItWaiting = WaitUntilBlockedIn(waiterTid, SYS_ppoll);
    pthread_kill(waiter, SIGTERM);
  });
  const std::optional<InputEvent> e = backend_->WaitEvent(std::nullopt);
  signaller.join();
  EXPECT_TRUE(sawItWaiting) << "it did not wait";
  EXPECT_FALSE(e);
  EXPECT_EQ(EndRequested(), SIGTERM);
  const std::string out = Drain();
  EXPECT_EQ(out.find("\x1b[?1049l"), std::string::npos) << "the terminal went back before the exit steps";
}

// A terminal that goes away (its emulator closed) can never send a key again:
// the wait ends as a hang-up ends it.
TEST_F(PtyBackend, ATerminalThatGoesAwayEndsTheWait) {
  Open(25, 80, "xterm-256color");
  backend_->Present(Screen(), {});
  close(master_);
  master_ = -1;
  EXPECT_FALSE(backend_->WaitEvent(std::nullopt));
  EXPECT_EQ(EndRequested(), SIGHUP);
}

}  // namespace
}  // namespace vornix::forms

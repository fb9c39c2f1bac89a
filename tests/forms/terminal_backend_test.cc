// The terminal backend writing into a pipe: what an update sends.
#include "forms/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vornix::forms {
namespace {

class PipedTerminal : public ::testing::Test {
 protected:
  void SetUp() override { Open(25, 80); }

  void Open(int rows, int cols, const char* term = "xterm-256color") {
    backend_.reset();
    Close();
    setenv("LC_ALL", "C.UTF-8", 1);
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
      {"\x1b[15;3~", key::F5, kAlt},   {"\x1b[17;3~", key::F6, kAlt}, {"\x1b[19;3~", key::F8, kAlt},
      {"\x1b[23~", key::F11, 0},       {"\x1b[24~", key::F12, 0},     {"\x1bOP", key::F1, 0},
      {"\x1b[1~", key::Home, 0},       {"\x1b[4~", key::End, 0},      {"\x1b[H", key::Home, 0},
      {"\x1b[F", key::End, 0},         {"\x1b[Z", key::Tab, kShift},  {"\x1b[1;5D", key::Left, kCtrl},
      {"\x1b[27;5;105~", 'I', kCtrl},  {"\x1b[105;5u", 'I', kCtrl},   {"\x1bx", 'X', kAlt},
  };
  std::string typed;
  std::vector<std::pair<int, int>> expected;
  for (const Case& c : cases) {
    typed += c.bytes;
    expected.emplace_back(c.keyCode, c.shift);
  }
  for (const char* term : {"xterm", "xterm-256color", "xterm-color", "tmux-256color", "screen", "screen-256color",
                           "linux", "vt220"}) {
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
  Open(24, 80);
  EXPECT_TRUE(backend_->TooSmall());
  backend_->Present(Screen(), {});
  const std::string out = Drain();
  EXPECT_EQ(out.find("PROGRAM"), std::string::npos) << "drawn on a screen too small for it";
  ASSERT_EQ(write(inputWriteEnd_, "\x1b[15~x", 6), 6);  // F5 and a letter, typed blind
  EXPECT_FALSE(backend_->WaitEvent(std::chrono::milliseconds(100))) << "a key reached the hidden window";
}

TEST_F(PipedTerminal, OneAtATime) {
  TerminalBackend::Options o;
  o.out = outFile_;
  o.in = inFile_;
  o.term = "xterm-256color";
  o.handleSignals = false;
  EXPECT_THROW(TerminalBackend second(o), std::runtime_error);
}

TEST(TerminalBackendStart, UnknownTerminalTypeThrows) {
  TerminalBackend::Options o;
  o.term = "no-such-terminal-type";
  o.handleSignals = false;
  std::FILE* devNull = std::fopen("/dev/null", "w");
  ASSERT_NE(devNull, nullptr);
  o.out = devNull;
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // curses keeps the half-made screen of a failed start
#endif
  EXPECT_THROW(TerminalBackend backend(o), std::runtime_error);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  std::fclose(devNull);
}

}  // namespace
}  // namespace vornix::forms

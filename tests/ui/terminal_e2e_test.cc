// vornix end to end in a real terminal: tmux runs the built program in an
// 80x25 pane; the test types at it and reads the pane until it shows what is
// expected, with a deadline on every wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);

std::string Shell(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A fresh directory, removed with what is in it at the end of the scope.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vornix-e2e-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class TmuxPane {
 public:
  // Runs `program` in `directory` (where it keeps TOPFILES.INI).
  TmuxPane(const std::string& program, const std::string& directory)
      : socket_(fmt::format("vornix-ui-e2e-{}-{}", getpid(), ++panes_)) {
    // The shell reports how the program ended and keeps the pane open.
    const std::string inner = fmt::format("{}; echo \"EXIT CODE $?\"; sleep 60", program);
    Tmux(fmt::format("-f /dev/null new-session -d -x 80 -y 25 -s main -c {} {}", Quote(directory), Quote(inner)));
  }
  ~TmuxPane() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const { return Shell(fmt::format("env -u TMUX tmux -L {} {}", socket_, args)); }
  std::string Screen() const { return Tmux("capture-pane -p -t main"); }
  std::string Row(int row) const {
    const std::string s = Screen();
    std::size_t start = 0;
    for (int r = 0; r < row && start != std::string::npos; ++r) {
      start = s.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return s.substr(start, s.find('\n', start) - start);
  }
  void Keys(const std::string& keys) const { Tmux("send-keys -t main " + keys); }
  void Type(const std::string& text) const { Tmux("send-keys -t main -l " + Quote(text)); }
  // A left click at a screen cell, in the X10 mouse encoding the pane asks for.
  void Click(int row, int col) const {
    const auto cell = [&](int button) {
      return fmt::format("\x1b[M{}{}{}", static_cast<char>(32 + button), static_cast<char>(33 + col),
                         static_cast<char>(33 + row));
    };
    Tmux("send-keys -t main -l " + Quote(cell(0)));
    Tmux("send-keys -t main -l " + Quote(cell(3)));
  }
  // Polls the pane until `done` holds or the deadline passes.
  bool WaitFor(const std::function<bool(const std::string&)>& done) const {
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
      if (done(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  bool WaitForText(const std::string& text) const {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  bool WaitForNoText(const std::string& text) const {
    return WaitFor([&](const std::string& s) { return s.find(text) == std::string::npos; });
  }

 private:
  static inline int panes_ = 0;
  std::string socket_;
};

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(TerminalEndToEnd, MainWindowMenuDeviceAndAMouseTick) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string binary = std::string(VORNIX_BINARY_DIR) + "/vornix";
  ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary;
  TempDir dir;
  TmuxPane pane(binary + " --simulate BYPASS", dir.path());

  ASSERT_TRUE(pane.WaitForText("Checksum: 37BF")) << pane.Screen();
  EXPECT_EQ(TrimRight(pane.Row(0)), "  ≡  File  Edit  Program  Device  Options  View");
  EXPECT_EQ(pane.Row(2), "             N: 0   ID: 7F7F7F7F  Checksum: 37BF   16C64   │ OSCILLATOR TYPE  │");
  EXPECT_EQ(pane.Row(4), " │0000: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│■ │ ( ) LP           │");
  EXPECT_EQ(TrimRight(pane.Row(21)), "    Alt-X       F1         F4          F5         F6          F7         F8");

  // A menu with Alt and its access letter, closed with Esc.
  pane.Keys("M-f");
  ASSERT_TRUE(pane.WaitForText("DOS shell")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Ctrl+N"), std::string::npos);
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitForNoText("DOS shell")) << pane.Screen();

  // F1, the next selectable device, Enter.
  pane.Keys("F1");
  ASSERT_TRUE(pane.WaitForText("PIC Microcontrollers")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("* Requires external programming adapter"), std::string::npos);
  pane.Keys("Down");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForNoText("PIC Microcontrollers")) << pane.Screen();
  ASSERT_TRUE(pane.WaitForText("Checksum: 3BFF   16C71")) << pane.Screen();

  // Untick the watchdog with the mouse: the checksum loses bit 2.
  ASSERT_NE(pane.Row(10).find("[X] WDT"), std::string::npos) << pane.Screen();
  pane.Click(10, 67);
  ASSERT_TRUE(pane.WaitForText("Checksum: 3BFB")) << pane.Screen();
  EXPECT_NE(pane.Row(10).find("[ ] WDT"), std::string::npos);

  // Alt+X asks first, since the configuration word changed; Cancel is the
  // default, so a stray Enter keeps the window.
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("Do you want to exit anyway?")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForNoText("Do you want to exit anyway?")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Checksum: 3BFB"), std::string::npos) << pane.Screen();
  // OK leaves the program cleanly.
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("Do you want to exit anyway?")) << pane.Screen();
  pane.Keys("Tab");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
  // The terminal is handed back: the window is gone from the screen.
  EXPECT_EQ(pane.Screen().find("Checksum:"), std::string::npos) << pane.Screen();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a command line of quoted words; its output, and whether it exited 0.
bool Tool(const std::vector<std::string>& words, std::string& output) {
  std::string command;
  for (const auto& w : words) command += Quote(w) + " ";
  output = Shell(command + "; echo \"rc=$?\"");
  return output.size() >= 5 && output.substr(output.size() - 5) == "rc=0\n";
}

TEST(TerminalEndToEnd, OpenEditSaveAsAndTheNewNameInTheMenuAfterARestart) {
  for (const char* tool : {"tmux", "gpasm", "srec_cat", "srec_cmp"})
    if (Shell(std::string("command -v ") + tool).empty()) GTEST_SKIP() << tool << " is not installed";
  const std::string binary = std::string(VORNIX_BINARY_DIR) + "/vornix";
  ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary;
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string original = dir.path() + "/timer.hex";
  std::string out;
  ASSERT_TRUE(Tool({"gpasm", "-o", original, std::string(VORNIX_SOURCE_DIR) + "/tests/hexfile/asm/timer64.asm"}, out))
      << out;

  {
    TmuxPane pane(binary + " --simulate", dir.path());
    ASSERT_TRUE(pane.WaitForText("16C64")) << pane.Screen();
    // F3, the name typed without its extension, in another case than on disk.
    pane.Keys("F3");
    ASSERT_TRUE(pane.WaitForText("File Name:")) << pane.Screen();
    pane.Type("TIMER");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor([](const std::string& s) { return s.find("  TIMER ") != std::string::npos; }))
        << pane.Screen();
    EXPECT_NE(pane.Row(8).find("0020: 3001 0090 1C0C"), std::string::npos) << pane.Screen();

    // F4, the address, then the new word.
    pane.Keys("F4");
    ASSERT_TRUE(pane.WaitForText("EDIT MEMORY")) << pane.Screen();
    pane.Type("0021");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor([&](const std::string&) { return pane.Row(11).find("0090") != std::string::npos; }))
        << pane.Screen();
    pane.Type("2abc");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitForText("0020: 3001 2ABC 1C0C")) << pane.Screen();

    // F12 and a new name.
    pane.Keys("F12");
    ASSERT_TRUE(pane.WaitForText("Save As")) << pane.Screen();
    pane.Type("edited");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitForText("  EDITED ")) << pane.Screen();
    pane.Keys("M-x");
    ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
  }
  const std::string saved = dir.path() + "/EDITED.HEX";
  ASSERT_TRUE(std::filesystem::exists(saved)) << "a new file gets the name in capitals";

  {
    TmuxPane pane(binary + " --simulate", dir.path());
    ASSERT_TRUE(pane.WaitForText("16C64")) << pane.Screen();
    pane.Keys("M-f");
    ASSERT_TRUE(pane.WaitForText("1: EDITED.HEX")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("2: TIMER.HEX"), std::string::npos) << pane.Screen();
    pane.Keys("Escape");
    pane.Keys("M-x");
    ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
  }

  // What was saved reads, through srecord, as the assembled file with its gaps
  // erased, the ID as the writer lays it out (timer64.asm: 7, F, 0, 0) and
  // the one edited word; nothing else.
  const std::string expected = dir.path() + "/EXPECTED.HEX";
  ASSERT_TRUE(Tool({"srec_cat", original, "-Intel", "-crop", "0", "0x1000", "-exclude", "0x42", "0x44",
                    "-generate", "0", "0x1000", "-repeat-data", "0xFF", "0x3F", "-exclude", "-within", original,
                    "-Intel", "-generate", "0x42", "0x44", "-repeat-data", "0xBC", "0x2A",
                    "-generate", "0x4000", "0x4008", "-repeat-data", "0x87", "0x3F", "0x8F", "0x3F", "0x80",
                    "0x3F", "0x80", "0x3F", original, "-Intel", "-crop", "0x400E", "0x4010",
                    "-o", expected, "-Intel"},
                   out))
      << out;
  EXPECT_TRUE(Tool({"srec_cmp", saved, "-Intel", expected, "-Intel"}, out)) << out << ReadFile(saved);
  // The edited record as the writer lays it out, low byte first.
  EXPECT_NE(ReadFile(saved).find(":100040000130BC2A0C1C"), std::string::npos) << ReadFile(saved);
}

std::string Binary() { return std::string(VORNIX_BINARY_DIR) + "/vornix"; }

bool HaveTmux() { return !Shell("command -v tmux").empty(); }

TEST(TerminalEndToEnd, WithoutAParallelPortTheNoPortFormShows) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (access("/proc/sys/dev/parport/parport0", F_OK) == 0) GTEST_SKIP() << "this machine has a parallel port";
  TempDir dir;
  TmuxPane pane(Binary(), dir.path());
  ASSERT_TRUE(pane.WaitForText("No parallel ports are installed.")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("WARNING"), std::string::npos);
  pane.Keys("M-e");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 1")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("No parallel ports"), std::string::npos) << pane.Screen();
}

TEST(TerminalEndToEnd, TheSplashShowsThePortTypeThenTheMainWindow) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxPane pane(Binary() + " --simulate", dir.path());
  ASSERT_TRUE(pane.WaitForText("Parallel port type detected:")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("BIDIRECTIONAL"), std::string::npos) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Version 2.3"), std::string::npos) << pane.Screen();
  pane.Keys("Enter");  // PROCEED
  ASSERT_TRUE(pane.WaitForText("Checksum: 37BF")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("Parallel port type detected:"), std::string::npos);
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
}

TEST(TerminalEndToEnd, ASettingsFileInTheStartDirectoryTakesEffect) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  Shell("printf 'device=16c84\\r\\nSCREEN=ON\\r\\nOSC=HS\\r\\n' > " + Quote(dir.path() + "/vornixpg.ini"));
  TmuxPane pane(Binary() + " --simulate", dir.path());
  // No splash (SCREEN=ON), the device and the oscillator of the file.
  ASSERT_TRUE(pane.WaitForText("16C84")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("(•) HS"), std::string::npos) << pane.Screen();
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
}

TEST(TerminalEndToEnd, ControlDOpensAShellAndExitReturnsToAnIntactScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxPane pane("env SHELL=/bin/sh PS1='vornix-shell$ ' " + Binary() + " --simulate BYPASS", dir.path());
  ASSERT_TRUE(pane.WaitForText("Checksum: 37BF")) << pane.Screen();
  const std::string before = pane.Screen();
  pane.Keys("C-d");
  ASSERT_TRUE(pane.WaitForText("vornix-shell$")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("Checksum:"), std::string::npos) << "the terminal is the shell's";
  pane.Keys("-l 'echo $((6*7))'");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForText("42")) << pane.Screen();
  pane.Keys("-l exit");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForText("Checksum: 37BF")) << pane.Screen();
  EXPECT_TRUE(pane.WaitFor([&](const std::string& s) { return s == before; })) << pane.Screen();
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
}

TEST(TerminalEndToEnd, ATerminalThatHangsUpEndsTheProgram) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string pidFile = dir.path() + "/pid";
  pid_t pid = 0;
  {
    // SIGHUP ignored, as under nohup: only the end of input tells.
    TmuxPane pane("sh -c 'echo $$ > " + pidFile + "; trap \"\" HUP; exec " + Binary() + " --simulate BYPASS'", dir.path());
    ASSERT_TRUE(pane.WaitForText("Checksum: 37BF")) << pane.Screen();
    pid = std::stoi(Shell("cat " + Quote(pidFile)));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, 0), 0);
  }  // the pane and its terminal go away
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline && ::kill(pid, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_NE(::kill(pid, 0), 0) << "vornix is still running after its terminal went away";
  if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);  // not left spinning after a failure
}

TEST(CommandLine, StandardInputThatIsNotATerminalIsRefused) {
  const std::string out = Shell(Binary() + " --simulate </dev/null 2>&1; echo \"rc=$?\"");
  EXPECT_NE(out.find("vornix: standard input is not a terminal"), std::string::npos) << out;
  EXPECT_NE(out.find("rc=2"), std::string::npos) << out;
}

TEST(CommandLine, VersionHelpAndUnknownOptions) {
  const std::string binary = std::string(VORNIX_BINARY_DIR) + "/vornix";
  EXPECT_EQ(Shell(binary + " --version; echo \"rc=$?\""), "vornix 2.3\nrc=0\n");
  const std::string help = Shell(binary + " --help; echo \"rc=$?\"");
  EXPECT_NE(help.find("Usage: vornix"), std::string::npos);
  EXPECT_NE(help.find("part=NAME"), std::string::npos) << "the simulator's options";
  EXPECT_NE(help.find("rc=0"), std::string::npos);
  EXPECT_EQ(Shell(binary + " -h"), Shell(binary + " --help")) << "-h alone is --help";
  for (const char* word : {"Exit status:", "LPT1, LPT2, LPT3", "DEVICE=16C84", "10 FILES=ON", "--simulate"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  const std::string bad = Shell(binary + " --bogus </dev/null 2>&1; echo \"rc=$?\"");
  EXPECT_NE(bad.find("unknown option --bogus"), std::string::npos) << bad;
  EXPECT_NE(bad.find("rc=2"), std::string::npos) << bad;
}

}  // namespace

// vornix end to end in a real terminal: tmux runs the built program in an
// 80x25 pane; the test types at it and reads the pane until it shows what is
// expected, with a deadline on every wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/version.h"
#include "support/temp_dir.h"
#include "support/tools.h"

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

using vornix::testing::ReadFile;
using vornix::testing::TempDir;

// Where a program run in a pane on `directory` keeps its recent files.
std::string RecentFilesIn(const std::string& directory) {
  return directory + "/.home/.local/state/vornix/TOPFILES.INI";
}

class TmuxPane {
 public:
  // Runs `program` in `directory` in a pane of `rows` lines, with HOME at
  // `directory`/.home (where it keeps TOPFILES.INI, RecentFilesIn) unless
  // `home` is given; the shell then runs `after`. `bare`: the pane's shell
  // runs `program` alone, nothing after it.
  TmuxPane(const std::string& program, const std::string& directory, int rows = 25, const std::string& after = "",
           bool bare = false, const std::string& home = "")
      : socket_(fmt::format("vornix-ui-e2e-{}-{}", getpid(), ++panes_)) {
    // The shell reports how the program ended and keeps the pane open.
    const std::string inner =
        bare ? program
             : fmt::format("{}; echo \"EXIT CODE $?\"; {}{}sleep 60", program, after, after.empty() ? "" : "; ");
    // The session's environment: the program's own files go under this HOME
    // (empty XDG variables count as unset).
    Tmux(
        fmt::format("-f /dev/null new-session -d -x 80 -y {} -s main -c {} -e HOME={} -e XDG_CONFIG_HOME= "
                    "-e XDG_STATE_HOME= {}",
                    rows, Quote(directory), Quote(home.empty() ? directory + "/.home" : home), Quote(inner)));
  }
  ~TmuxPane() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const {
    return Shell(fmt::format("env -u TMUX tmux -L {} {}", socket_, args));
  }
  std::string Screen() const { return Tmux("capture-pane -p -t main"); }
  // With the attributes and the character-set shifts, as escape sequences.
  std::string ScreenWithAttributes() const { return Tmux("capture-pane -p -e -t main"); }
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

// At 80x25, and at 80x24, where the view shows the screen's lines 1 to 24.
class TerminalEndToEndRows : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Sizes, TerminalEndToEndRows, ::testing::Values(25, 24),
                         [](const ::testing::TestParamInfo<int>& i) { return "80x" + std::to_string(i.param); });

TEST_P(TerminalEndToEndRows, MainWindowMenuDeviceAndAMouseTick) {
  VORNIX_SKIP_WITHOUT("tmux");
  const std::string binary = std::string(VORNIX_BINARY_DIR) + "/vornix";
  ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary;
  TempDir dir;
  TmuxPane pane(binary + " --simulate BYPASS", dir.str(), GetParam());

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

// Runs a command line of quoted words; its output, and whether it exited 0.
bool Tool(const std::vector<std::string>& words, std::string& output) {
  std::string command;
  for (const auto& w : words) command += Quote(w) + " ";
  output = Shell(command + "; echo \"rc=$?\"");
  return output.size() >= 5 && output.substr(output.size() - 5) == "rc=0\n";
}

TEST_P(TerminalEndToEndRows, OpenEditSaveAsAndTheNewNameInTheMenuAfterARestart) {
  VORNIX_SKIP_WITHOUT("tmux", "gpasm", "srec_cat", "srec_cmp");
  const std::string binary = std::string(VORNIX_BINARY_DIR) + "/vornix";
  ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary;
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string original = dir.str() + "/timer.hex";
  std::string out;
  ASSERT_TRUE(Tool({"gpasm", "-o", original, std::string(VORNIX_SOURCE_DIR) + "/tests/hexfile/asm/timer64.asm"}, out))
      << out;

  {
    TmuxPane pane(binary + " --simulate", dir.str(), GetParam());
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
  const std::string saved = dir.str() + "/edited.HEX";
  ASSERT_TRUE(std::filesystem::exists(saved)) << "a new file gets the name as typed";

  {
    TmuxPane pane(binary + " --simulate", dir.str(), GetParam());
    ASSERT_TRUE(pane.WaitForText("16C64")) << pane.Screen();
    pane.Keys("M-f");
    ASSERT_TRUE(pane.WaitForText("1: EDITED.HEX")) << pane.Screen();  // short names in capitals
    EXPECT_NE(pane.Screen().find("2: TIMER.HEX"), std::string::npos) << pane.Screen();
    pane.Keys("Escape");
    pane.Keys("M-x");
    ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
  }

  // What was saved reads, through srecord, as the assembled file with its gaps
  // erased, the ID as the writer lays it out (timer64.asm: 7, F, 0, 0) and
  // the one edited word; nothing else.
  const std::string expected = dir.str() + "/EXPECTED.HEX";
  ASSERT_TRUE(Tool({"srec_cat",     original,       "-Intel",    "-crop",  "0",         "0x1000",       "-exclude",
                    "0x42",         "0x44",         "-generate", "0",      "0x1000",    "-repeat-data", "0xFF",
                    "0x3F",         "-exclude",     "-within",   original, "-Intel",    "-generate",    "0x42",
                    "0x44",         "-repeat-data", "0xBC",      "0x2A",   "-generate", "0x4000",       "0x4008",
                    "-repeat-data", "0x87",         "0x3F",      "0x8F",   "0x3F",      "0x80",         "0x3F",
                    "0x80",         "0x3F",         original,    "-Intel", "-crop",     "0x400E",       "0x4010",
                    "-o",           expected,       "-Intel"},
                   out))
      << out;
  EXPECT_TRUE(Tool({"srec_cmp", saved, "-Intel", expected, "-Intel"}, out)) << out << ReadFile(saved);
  // The edited record as the writer lays it out, low byte first.
  EXPECT_NE(ReadFile(saved).find(":100040000130BC2A0C1C"), std::string::npos) << ReadFile(saved);
}

std::string Binary() { return std::string(VORNIX_BINARY_DIR) + "/vornix"; }

TEST(TerminalEndToEnd, WithoutAParallelPortTheNoPortFormShows) {
  VORNIX_SKIP_WITHOUT("tmux");
  if (access("/proc/sys/dev/parport/parport0", F_OK) == 0) GTEST_SKIP() << "this machine has a parallel port";
  TempDir dir;
  TmuxPane pane(Binary(), dir.str());
  ASSERT_TRUE(pane.WaitForText("No parallel ports are installed.")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("WARNING"), std::string::npos);
  pane.Keys("M-e");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 1")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("No parallel ports"), std::string::npos) << pane.Screen();
}

TEST_P(TerminalEndToEndRows, TheSplashShowsThePortTypeThenTheMainWindow) {
  VORNIX_SKIP_WITHOUT("tmux");
  TempDir dir;
  TmuxPane pane(Binary() + " --simulate", dir.str(), GetParam());
  ASSERT_TRUE(pane.WaitForText("Parallel port type detected:")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("BIDIRECTIONAL"), std::string::npos) << pane.Screen();
  EXPECT_NE(pane.Screen().find(std::string("Version ") + vornix::kVersion), std::string::npos) << pane.Screen();
  pane.Keys("Enter");  // PROCEED
  ASSERT_TRUE(pane.WaitForText("Checksum: 37BF")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("Parallel port type detected:"), std::string::npos);
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
}

// A first run from an empty directory, by someone who never ran the
// program: the directory stays empty, and the recent files go to the state
// directory, made private.
TEST(TerminalEndToEnd, ANewcomersRunLeavesTheStartDirectoryEmpty) {
  VORNIX_SKIP_WITHOUT("tmux");
  TempDir dir, home;
  ASSERT_TRUE(dir.ok() && home.ok());
  {
    TmuxPane pane(Binary() + " --simulate BYPASS", dir.str(), 25, "", false, home.str());
    ASSERT_TRUE(pane.WaitForText("Checksum:")) << pane.Screen();
    pane.Keys("M-x");
    ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.str())) << "something was written into the start directory";
  const std::string state = home.str() + "/.local/state/vornix";
  EXPECT_TRUE(std::filesystem::is_regular_file(state + "/TOPFILES.INI"));
  EXPECT_EQ(std::filesystem::status(state).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// The settings file is found in the config directory when the start
// directory has none; a FIFO named TOPFILES.INI there is reported, not
// waited on, and left as it is.
TEST(TerminalEndToEnd, SettingsFromTheConfigDirectoryAndAFifoListDoesNotBlock) {
  VORNIX_SKIP_WITHOUT("tmux");
  TempDir dir, home;
  ASSERT_TRUE(dir.ok() && home.ok());
  Shell("mkdir -p " + Quote(home.str() + "/.config/vornix") + " && printf 'SCREEN=ON\r\nOSC=HS\r\n' > " +
        Quote(home.str() + "/.config/vornix/VORNIXPG.INI") + " && mkfifo " + Quote(dir.str() + "/TOPFILES.INI"));
  TmuxPane pane(Binary() + " --simulate", dir.str(), 25, "", false, home.str());
  ASSERT_TRUE(pane.WaitForText("ERROR 75")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("TOPFILES.INI is not a regular file."), std::string::npos) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForText("(•) HS")) << "the settings file was read: " << pane.Screen();
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
  struct stat st {};
  ASSERT_EQ(::lstat((dir.str() + "/TOPFILES.INI").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the list that could not be read was not replaced";
}

TEST(TerminalEndToEnd, ASettingsFileInTheStartDirectoryTakesEffect) {
  VORNIX_SKIP_WITHOUT("tmux");
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  Shell("printf 'device=16c84\\r\\nSCREEN=ON\\r\\nOSC=HS\\r\\n' > " + Quote(dir.str() + "/vornixpg.ini"));
  TmuxPane pane(Binary() + " --simulate", dir.str());
  // No splash (SCREEN=ON), the device and the oscillator of the file.
  ASSERT_TRUE(pane.WaitForText("16C84")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("(•) HS"), std::string::npos) << pane.Screen();
  pane.Keys("M-x");
  ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
}

TEST_P(TerminalEndToEndRows, ControlDOpensAShellAndExitReturnsToAnIntactScreen) {
  VORNIX_SKIP_WITHOUT("tmux");
  TempDir dir;
  TmuxPane pane("env SHELL=/bin/sh PS1='vornix-shell$ ' " + Binary() + " --simulate BYPASS", dir.str(), GetParam());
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
  VORNIX_SKIP_WITHOUT("tmux");
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string pidFile = dir.str() + "/pid";
  pid_t pid = 0;
  {
    // SIGHUP ignored, as under nohup: only the end of input tells.
    TmuxPane pane("sh -c 'echo $$ > " + pidFile + "; trap \"\" HUP; exec " + Binary() + " --simulate BYPASS'",
                  dir.str());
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

// After the program: whether the terminal is back in line mode with echo and
// the keyboard's signals ("isig icanon echo"), then a marker.
const char* const kTtyModes =
    "stty -a | tr ' ;' '\\n\\n' | grep -x -e isig -e icanon -e echo | tr '\\n' ' '; echo TTY-MODES";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The power-down at the end of a wire log: <0xAA> then the status option
// byte as the last two pairs. The index of the first, or -1.
int PowerDownAtTheEnd(const std::vector<std::string>& log) {
  const int n = static_cast<int>(log.size());
  if (n < 2 || log[n - 2].rfind("S(AA,", 0) != 0 || log[n - 1].rfind("S(5A,", 0) != 0) return -1;
  return n - 2;
}

// Whether the directory holds a temporary file of the atomic writer (a
// save cut short leaves one): its name, or "".
std::string TemporaryFileIn(const std::string& directory) {
  // The start directory, and the state directory the list is written to.
  const std::string stateDirectory = std::filesystem::path(RecentFilesIn(directory)).parent_path().string();
  for (const std::string& dir : {directory, stateDirectory}) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(".TOPFILES.INI.", 0) == 0) return name;
    }
  }
  return "";
}

// SIGTERM, SIGHUP, SIGINT and SIGQUIT, with the window idle and in the
// middle of programming a part: the program ends by itself with 128 + the
// signal, after saving the recent files and powering the programmer down
// through the exit transfer (pulsed back into step first when the signal cut
// an exchange short), and gives the terminal back.
TEST(TerminalEndToEnd, TerminationSignalsRunTheExitStepsIdleAndWhileProgramming) {
  VORNIX_SKIP_WITHOUT("tmux");
  struct Case {
    int sig;
    bool programming;
  };
  for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, false}, Case{SIGQUIT, false},
                       Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGQUIT, true}}) {
    SCOPED_TRACE(fmt::format("{} {}", sigabbrev_np(c.sig), c.programming ? "while programming" : "idle"));
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string log = dir.str() + "/wire.log", pidFile = dir.str() + "/pid";
    // Slow enough that programming the 4K words of a 16C74 takes a second.
    TmuxPane pane(fmt::format("sh -c 'echo $$ > {}; exec {} --simulate=part=16C74,erased,slow=4000,log={} P74 BYPASS'",
                              pidFile, Binary(), log),
                  dir.str(), 25, kTtyModes);
    ASSERT_TRUE(pane.WaitForText("Checksum:")) << pane.Screen();
    const pid_t pid = std::stoi(ReadFile(pidFile));
    ASSERT_GT(pid, 0);
    if (c.programming) {
      pane.Keys("F5");
      ASSERT_TRUE(pane.WaitFor([&](const std::string&) { return pane.Row(0).find("PROGRAM ") != std::string::npos; }))
          << pane.Screen();
    }
    ASSERT_EQ(::kill(pid, c.sig), 0);
    ASSERT_TRUE(pane.WaitForText(fmt::format("EXIT CODE {}", 128 + c.sig))) << pane.Screen();
    ASSERT_TRUE(pane.WaitForText("TTY-MODES")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_EQ(screen.find("Checksum:"), std::string::npos) << "the window is still on the screen:\n" << screen;
    EXPECT_NE(screen.find(fmt::format("vornix: ended by SIG{}", sigabbrev_np(c.sig))), std::string::npos) << screen;
    EXPECT_NE(screen.find("isig icanon echo TTY-MODES"), std::string::npos) << "the terminal is still raw:\n" << screen;
    EXPECT_EQ(screen.find("power-down"), std::string::npos) << screen;
    EXPECT_TRUE(std::filesystem::exists(RecentFilesIn(dir.str()))) << "the recent files were not saved";
    EXPECT_EQ(TemporaryFileIn(dir.str()), "") << "left behind";

    const std::vector<std::string> wire = Lines(ReadFile(log));
    const int powerDown = PowerDownAtTheEnd(wire);
    ASSERT_GE(powerDown, 1) << "no power-down at the end of the wire log";
    const auto programmed = std::count(wire.begin(), wire.end(), "S(FF,3F)");
    if (c.programming) {
      EXPECT_EQ(wire[static_cast<std::size_t>(powerDown) - 1], "RESET") << "not brought back into step first";
      EXPECT_GT(programmed, 0);
      EXPECT_LT(programmed, 4096) << "programming ran to its end";
    } else {
      EXPECT_EQ(programmed, 0);
    }
  }
}

// The other signals whose default ends a program end it at once, as that
// default would (the shell sees 128 + the signal), without the exit steps,
// but give the terminal back first.
TEST(TerminalEndToEnd, OtherSignalsThatEndTheProgramGiveTheTerminalBack) {
  VORNIX_SKIP_WITHOUT("tmux");
  for (const int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string log = dir.str() + "/wire.log", pidFile = dir.str() + "/pid";
    TmuxPane pane(fmt::format("sh -c 'echo $$ > {}; exec {} --simulate=log={} BYPASS'", pidFile, Binary(), log),
                  dir.str(), 25, kTtyModes);
    ASSERT_TRUE(pane.WaitForText("Checksum:")) << pane.Screen();
    const pid_t pid = std::stoi(ReadFile(pidFile));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    ASSERT_TRUE(pane.WaitForText(fmt::format("EXIT CODE {}", 128 + sig))) << pane.Screen();
    ASSERT_TRUE(pane.WaitForText("TTY-MODES")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_EQ(screen.find("Checksum:"), std::string::npos) << "the window is still on the screen:\n" << screen;
    EXPECT_NE(screen.find("isig icanon echo TTY-MODES"), std::string::npos) << "the terminal is still raw:\n" << screen;
    EXPECT_FALSE(std::filesystem::exists(RecentFilesIn(dir.str()))) << "the exit steps ran";
    EXPECT_EQ(TemporaryFileIn(dir.str()), "") << "left behind";
    EXPECT_EQ(PowerDownAtTheEnd(Lines(ReadFile(log))), -1) << "the exit steps ran";
  }
}

// The terminal closed under the program (the pane killed with its session):
// the end of input and SIGHUP come in whatever order, and the exit steps
// run once and to their end: the recent files saved with nothing left
// behind, the programmer powered down at the end of the wire log, the
// program ended with 129. As the pane's own process (the session leader) it
// gets the hang-up's SIGHUP and SIGCONT itself; under a shell that waits
// for it, SIGHUP comes when the pane's shell dies, and the shell reports the
// status.
TEST(TerminalEndToEnd, ClosingTheTerminalRunsTheExitStepsToTheirEnd) {
  VORNIX_SKIP_WITHOUT("tmux");
  struct Case {
    const char* name;
    bool underAShell;
    bool programming;
  };
  const Case cases[] = {
      {"idle, the pane's own process", false, false}, {"programming, the pane's own process", false, true},
      {"idle, under a shell", true, false},           {"idle, the pane's own process, again", false, false},
      {"programming, under a shell", true, true},     {"idle, the pane's own process, once more", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string log = dir.str() + "/wire.log", pidFile = dir.str() + "/pid", errors = dir.str() + "/stderr",
                      status = dir.str() + "/status";
    const std::string run =
        fmt::format("{} --simulate=part=16C74,erased,slow=4000,log={} P74 BYPASS 2>{}", Binary(), log, errors);
    // The shell's trap is a command, not "": an ignored SIGHUP would be
    // ignored by the program too.
    const std::string command =
        c.underAShell
            ? fmt::format("sh -c 'trap : HUP; sh -c \"echo \\$\\$ > {}; exec {}\"; echo $? > {}'", pidFile, run, status)
            : fmt::format("echo $$ > {}; exec {}", pidFile, run);
    pid_t pid = 0;
    {
      TmuxPane pane(command, dir.str(), 25, "", !c.underAShell);
      ASSERT_TRUE(pane.WaitForText("Checksum:")) << pane.Screen();
      pid = std::stoi(ReadFile(pidFile));
      ASSERT_GT(pid, 0);
      if (c.programming) {
        pane.Keys("F5");
        ASSERT_TRUE(pane.WaitFor([&](const std::string&) { return pane.Row(0).find("PROGRAM ") != std::string::npos; }))
            << pane.Screen();
      }
      pane.Tmux("kill-session -t main");
    }  // and the server, if it is still there
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline && ::kill(pid, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_NE(::kill(pid, 0), 0) << "vornix is still running after its terminal went away";
    if (c.underAShell) {
      while (Clock::now() < deadline && ReadFile(status).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      EXPECT_EQ(ReadFile(status), "129\n");
    }
    EXPECT_NE(ReadFile(errors).find("vornix: ended by SIGHUP"), std::string::npos) << ReadFile(errors);
    EXPECT_TRUE(std::filesystem::exists(RecentFilesIn(dir.str()))) << "the recent files were not saved";
    EXPECT_EQ(TemporaryFileIn(dir.str()), "") << "left behind";
    const std::vector<std::string> wire = Lines(ReadFile(log));
    const int powerDown = PowerDownAtTheEnd(wire);
    ASSERT_GE(powerDown, 1) << "no power-down at the end of the wire log";
    if (c.programming) {
      EXPECT_EQ(wire[static_cast<std::size_t>(powerDown) - 1], "RESET") << "not brought back into step first";
    }
  }
}

// A terminal of 80x23 that cannot be made larger (tmux ignores the request
// an xterm-like TERM makes): F5 typed on the notice programs nothing, and
// Ctrl+C and Alt+X leave through the program's exit steps, with the terminal
// given back (the notice itself is the forms facility's, tested there).
TEST(TerminalEndToEnd, FromTheTooSmallNoticeCtrlCAndAltXRunTheExitSteps) {
  VORNIX_SKIP_WITHOUT("tmux");
  struct Case {
    const char* key;
    const char* term;  // nullptr: the pane's own
  };
  for (const Case c : {Case{"C-c", "xterm-256color"}, Case{"M-x", nullptr}}) {
    SCOPED_TRACE(c.key);
    TempDir dir;
    const std::string log = dir.str() + "/wire.log";
    TmuxPane pane(fmt::format("{}{} --simulate=log={} BYPASS", c.term ? std::string("env TERM=") + c.term + " " : "",
                              Binary(), log),
                  dir.str(), 23, kTtyModes);
    ASSERT_TRUE(pane.WaitForText("Please make the terminal at least 80x25 (it is 80x23).")) << pane.Screen();
    pane.Keys("F5");
    pane.Keys("F1");
    pane.Keys("Enter");
    pane.Keys(c.key);
    ASSERT_TRUE(pane.WaitForText("EXIT CODE 0")) << pane.Screen();
    ASSERT_TRUE(pane.WaitForText("isig icanon echo TTY-MODES")) << pane.Screen();
    EXPECT_TRUE(std::filesystem::exists(RecentFilesIn(dir.str())));
    const std::vector<std::string> wire = Lines(ReadFile(log));
    EXPECT_GE(PowerDownAtTheEnd(wire), 0) << ReadFile(log);
    EXPECT_EQ(std::count_if(wire.begin(), wire.end(), [](const std::string& l) { return l.rfind("S(07,", 0) == 0; }), 0)
        << "F5 programmed a part behind the notice";
  }
}

// A terminal that cannot address the cursor, or a type nobody knows: refused
// with words that say why, before anything is drawn.
TEST(TerminalEndToEnd, TerminalTypesThatCannotShowTheWindowAreRefused) {
  VORNIX_SKIP_WITHOUT("tmux");
  struct Case {
    const char* term;
    const char* says;
  };
  for (const Case c : {Case{"dumb", "vornix: the terminal type 'dumb' cannot move the cursor"},
                       Case{"no-such-term", "vornix: the terminal type 'no-such-term' is unknown here"}}) {
    SCOPED_TRACE(c.term);
    TempDir dir;
    TmuxPane pane(fmt::format("env TERM={} {} --simulate BYPASS", c.term, Binary()), dir.str());
    ASSERT_TRUE(pane.WaitForText("EXIT CODE 2")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_EQ(screen.rfind(c.says, 0), 0u) << "the first thing on the screen is the message:\n" << screen;
    EXPECT_EQ(screen.find("Checksum"), std::string::npos) << screen;
    EXPECT_FALSE(std::filesystem::exists(RecentFilesIn(dir.str()))) << "it started";
  }
}

// Standard output closed, on a pipe or in a file, with the keyboard on
// standard input: refused before anything is drawn or any file is opened
// (closed, the screen would go into the wire log, which would take
// descriptor 1).
TEST(TerminalEndToEnd, StandardOutputThatIsNotATerminalIsRefused) {
  VORNIX_SKIP_WITHOUT("tmux");
  struct Case {
    const char* redirect;
    const char* pipe;
  };
  for (const Case c : {Case{" >&-", ""}, Case{"", " | cat"}, Case{" >screen.txt", ""}}) {
    SCOPED_TRACE(std::string(c.redirect) + c.pipe);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // The status goes to the terminal past the pipe, and so does the message.
    TmuxPane pane(
        fmt::format("{{ {} --simulate=log=wire.log BYPASS{}; echo \"rc=$?\" >&2; }}{}", Binary(), c.redirect, c.pipe),
        dir.str());
    ASSERT_TRUE(pane.WaitForText("rc=")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_NE(screen.find("vornix: standard output is not a terminal"), std::string::npos) << screen;
    EXPECT_NE(screen.find("rc=2"), std::string::npos) << screen;
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/wire.log")) << "the simulator was started";
    EXPECT_EQ(ReadFile(dir.str() + "/screen.txt"), "") << "something was drawn";
  }
}

TEST(CommandLine, StandardInputThatIsNotATerminalIsRefused) {
  const std::string out = Shell(Binary() + " --simulate </dev/null 2>&1; echo \"rc=$?\"");
  EXPECT_NE(out.find("vornix: standard input is not a terminal"), std::string::npos) << out;
  EXPECT_NE(out.find("rc=2"), std::string::npos) << out;
}

TEST(CommandLine, VersionHelpAndUnknownOptions) {
  const std::string binary = std::string(VORNIX_BINARY_DIR) + "/vornix";
  EXPECT_EQ(Shell(binary + " --version; echo \"rc=$?\""), std::string("vornix ") + vornix::kVersion + "\nrc=0\n");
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

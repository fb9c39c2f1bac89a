// The terminal restore in this process: what a signal writes, whom it hands
// the signal on to, which signals only ask the program to end, and which
// actions go back when the handlers come out. (The end-to-end tests stop,
// continue and kill a real program on a pseudo-terminal.)
#include "forms/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/end_request.h"

namespace vornix::forms {
namespace {

volatile std::sig_atomic_t g_seen = 0;
void Record(int sig, siginfo_t*, void*) { g_seen = sig; }
void Other(int) {}

struct sigaction ActionOf(int sig) {
  struct sigaction sa {};
  sigaction(sig, nullptr, &sa);
  return sa;
}

void SetInfoHandler(int sig, void (*h)(int, siginfo_t*, void*)) {
  struct sigaction sa {};
  sa.sa_sigaction = h;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void SetPlainHandler(int sig, void (*h)(int)) {
  struct sigaction sa {};
  sa.sa_handler = h;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// A pipe for the restore bytes; the signals this file touches go back to
// what they were.
class TerminalRestoreTest : public ::testing::Test {
 protected:
  static constexpr int kTouched[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGCONT, SIGBUS, SIGUSR1};
  static constexpr int kCount = 7;
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    for (int i = 0; i < kCount; ++i) saved_[i] = ActionOf(kTouched[i]);
    g_seen = 0;
    ClearEndRequest();
  }
  void TearDown() override {
    TerminalRestore::Disarm();
    for (int i = 0; i < kCount; ++i) sigaction(kTouched[i], &saved_[i], nullptr);
    close(fds_[0]);
    close(fds_[1]);
    ClearEndRequest();
  }
  bool Arm(bool handleSignals) { return TerminalRestore::Arm(fds_[0], fds_[1], handleSignals, nullptr); }
  std::string Written() {
    std::string s;
    char buf[256];
    ssize_t n;
    while ((n = read(fds_[0], buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
  }

  int fds_[2] = {-1, -1};
  struct sigaction saved_[kCount];
};

TEST_F(TerminalRestoreTest, OneTerminalAtATime) {
  EXPECT_TRUE(Arm(false));
  EXPECT_TRUE(TerminalRestore::Armed());
  EXPECT_FALSE(Arm(false)) << "a second terminal while the first is armed";
  TerminalRestore::Disarm();
  EXPECT_FALSE(TerminalRestore::Armed());
  EXPECT_TRUE(Arm(false));
}

// A crash handled before (a sanitizer's report, say) still reaches that
// handler, once the terminal is readable.
TEST_F(TerminalRestoreTest, ACrashGivesTheTerminalBackAndHandsOnToThePreviousHandler) {
  SetInfoHandler(SIGBUS, Record);
  ASSERT_TRUE(Arm(true));
  EXPECT_NE(ActionOf(SIGBUS).sa_sigaction, Record) << "ours is not in";
  TerminalRestore::SetRestoreBytes("\x1b[?1049l");
  raise(SIGBUS);
  EXPECT_EQ(g_seen, SIGBUS) << "not handed on";
  EXPECT_EQ(Written(), "\x1b[?1049l");
  EXPECT_EQ(EndRequested(), 0);
  const struct sigaction after = ActionOf(SIGBUS);
  EXPECT_TRUE((after.sa_flags & SA_SIGINFO) && after.sa_sigaction == Record) << "the previous handler is not back";
}

// SIGTERM, SIGHUP, SIGINT and SIGQUIT leave the terminal alone and only ask
// the program to end: it gives the terminal back itself, after its exit
// steps.
TEST_F(TerminalRestoreTest, AnEndSignalOnlyAsksTheProgramToEnd) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sig);
    ClearEndRequest();
    SetInfoHandler(sig, Record);
    ASSERT_TRUE(Arm(true));
    TerminalRestore::SetRestoreBytes("[given back]");
    raise(sig);
    EXPECT_EQ(EndRequested(), sig);
    EXPECT_EQ(g_seen, 0) << "handed on: the program would end without its exit steps";
    EXPECT_EQ(Written(), "") << "the terminal went back under the program's feet";
    EXPECT_TRUE(ActionOf(sig).sa_flags & SA_SIGINFO) << "ours is still in";
    TerminalRestore::Disarm();
  }
}

// Once asked, the program is on its way out, and nothing that follows may
// cut its exit steps short: the end of input from a terminal that went away
// brings SIGHUP after it, a closing session SIGTERM and SIGHUP together.
TEST_F(TerminalRestoreTest, LaterEndSignalsInAnyOrderChangeNothing) {
  struct Case {
    const char* name;
    bool endOfInputFirst;  // the backend asks before any signal
    std::vector<int> signals;
  };
  const Case cases[] = {
      {"the hang-up seen as the end of input, then SIGHUP", true, {SIGHUP, SIGHUP}},
      {"SIGHUP, then the end of input", false, {SIGHUP}},
      {"SIGTERM then SIGHUP", false, {SIGTERM, SIGHUP}},
      {"every one of them, twice", false, {SIGQUIT, SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGTERM}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEndRequest();
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) SetInfoHandler(sig, Record);
    ASSERT_TRUE(Arm(true));
    TerminalRestore::SetRestoreBytes("[given back]");
    if (c.endOfInputFirst) RequestEnd(SIGHUP);
    for (int sig : c.signals) raise(sig);
    if (!c.endOfInputFirst) RequestEnd(SIGHUP);  // the end of input after them
    EXPECT_EQ(EndRequested(), c.endOfInputFirst ? SIGHUP : c.signals.front()) << "the first request stands";
    EXPECT_EQ(g_seen, 0) << "handed on: the exit steps would be cut short";
    EXPECT_EQ(Written(), "") << "the terminal went back under the program's feet";
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) EXPECT_TRUE(ActionOf(sig).sa_flags & SA_SIGINFO) << sig;
    TerminalRestore::Disarm();
  }
}

// A handler set before for a signal whose default would end the program
// decides what it does: ours does not go in over it.
TEST_F(TerminalRestoreTest, AHandlerAlreadySetForAnEndingSignalIsLeftInCharge) {
  SetInfoHandler(SIGUSR1, Record);
  ASSERT_TRUE(Arm(true));
  TerminalRestore::SetRestoreBytes("[given back]");
  raise(SIGUSR1);
  EXPECT_EQ(g_seen, SIGUSR1);
  EXPECT_EQ(Written(), "") << "the terminal went back while the program goes on";
  const struct sigaction after = ActionOf(SIGUSR1);
  EXPECT_TRUE((after.sa_flags & SA_SIGINFO) && after.sa_sigaction == Record);
}

// The size a terminal was asked to grow to is given back at the end, when it
// still has it; a size the person chose meanwhile stays.
TEST_F(TerminalRestoreTest, TheGrownSizeIsGivenBackAtAFatalEndOnly) {
  for (const bool resizedMeanwhile : {false, true}) {
    SCOPED_TRACE(resizedMeanwhile);
    int master = -1, slave = -1;
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    if (resizedMeanwhile) {
      ws.ws_row = 40;
      ws.ws_col = 100;
      ioctl(master, TIOCSWINSZ, &ws);
    }
    SetInfoHandler(SIGBUS, Record);
    ASSERT_TRUE(TerminalRestore::Arm(slave, slave, true, nullptr));
    TerminalRestore::SetRestoreBytes("[modes]");
    TerminalRestore::SetSizeGiveBack(25, 80, "[size]");
    raise(SIGBUS);
    TerminalRestore::Disarm();
    std::string written;
    char buf[256];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) written.append(buf, static_cast<std::size_t>(n));
    EXPECT_EQ(written, resizedMeanwhile ? "[modes]" : "[modes][size]");
    close(master);
    close(slave);
  }
}

TEST_F(TerminalRestoreTest, TakingTheHandlersOutRestoresOnlyWhereOursIsStillInstalled) {
  SetInfoHandler(SIGBUS, Record);
  SetPlainHandler(SIGTERM, SIG_DFL);
  ASSERT_TRUE(Arm(true));
  SetPlainHandler(SIGTERM, Other);  // someone else's, set after ours
  TerminalRestore::Disarm();
  EXPECT_EQ(ActionOf(SIGTERM).sa_handler, Other) << "a later handler was replaced";
  const struct sigaction bus = ActionOf(SIGBUS);
  EXPECT_TRUE((bus.sa_flags & SA_SIGINFO) && bus.sa_sigaction == Record) << "ours stayed in";
  if (ActionOf(SIGTERM).sa_handler == Other) raise(SIGTERM);  // the later handler alone: nothing written
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalRestoreTest, AnIgnoredSignalStaysIgnored) {
  SetPlainHandler(SIGHUP, SIG_IGN);
  SetPlainHandler(SIGTERM, SIG_DFL);
  ASSERT_TRUE(Arm(true));
  EXPECT_EQ(ActionOf(SIGHUP).sa_handler, SIG_IGN);
  EXPECT_TRUE(ActionOf(SIGTERM).sa_flags & SA_SIGINFO) << "SIGTERM is not handled";
  TerminalRestore::Disarm();
  EXPECT_EQ(ActionOf(SIGTERM).sa_handler, SIG_DFL);
}

TEST_F(TerminalRestoreTest, AContinueIsReportedOnce) {
  ASSERT_TRUE(Arm(true));
  EXPECT_FALSE(TerminalRestore::TakeContinued());
  raise(SIGCONT);
  EXPECT_TRUE(TerminalRestore::TakeContinued());
  EXPECT_FALSE(TerminalRestore::TakeContinued());
}

TEST_F(TerminalRestoreTest, WithoutSignalHandlingNoHandlerGoesIn) {
  SetPlainHandler(SIGTERM, SIG_DFL);
  ASSERT_TRUE(Arm(false));
  EXPECT_EQ(ActionOf(SIGTERM).sa_handler, SIG_DFL);
  EXPECT_FALSE(ActionOf(SIGTERM).sa_flags & SA_SIGINFO);
}

void ThenCurses() { (void)!write(2, "then curses", 11); }

TEST(TerminalRestoreDeathTest, ExitGivesTheTerminalBackThenRunsTheCallback) {
  EXPECT_EXIT(
      {
        TerminalRestore::Arm(0, 2, false, ThenCurses);
        TerminalRestore::SetRestoreBytes("[given back]");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[given back\\]then curses");
}

// Every signal whose default ends the program still ends it so, the
// terminal given back first.
TEST(TerminalRestoreDeathTest, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (const int sig :
       {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGXCPU, SIGRTMIN, SIGRTMIN + 1, SIGABRT, SIGSEGV}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          struct rlimit noCore {};  // no core file
          setrlimit(RLIMIT_CORE, &noCore);
          signal(sig, SIG_DFL);
          TerminalRestore::Arm(0, 2, true, nullptr);
          TerminalRestore::SetRestoreBytes("[given back]");
          raise(sig);
          std::_Exit(3);
        },
        ::testing::KilledBySignal(sig), "^\\[given back\\]$");
  }
}

// The requests of a program already on its way out, up to the last step
// after the handlers came out: it ends as it meant to, not by a signal.
TEST(TerminalRestoreDeathTest, RequestsHeldAtTheEndWaitForTheProcessToEnd) {
  EXPECT_EXIT(
      {
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) signal(sig, SIG_DFL);
        TerminalRestore::Arm(0, 2, true, nullptr);
        raise(SIGTERM);
        if (EndRequested() != SIGTERM) std::_Exit(3);
        TerminalRestore::HoldEndRequests();
        TerminalRestore::Disarm();  // the defaults are back
        for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) raise(sig);
        (void)!write(2, "[last step]", 11);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^\\[last step\\]$");
}

}  // namespace
}  // namespace vornix::forms

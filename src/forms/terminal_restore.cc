#include "forms/terminal_restore.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/end_request.h"

namespace vornix::forms {
namespace {

// The signals handled: those that ask the program to end, those that end it
// at once, then the stop and the continue, which go together.
constexpr std::array<int, 11> kHandled = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                                          SIGFPE,  SIGILL,  SIGABRT, SIGTSTP, SIGCONT};
constexpr std::size_t kEndRequests = 3;  // the first three
constexpr std::size_t kStop = 9, kContinue = 10;
static_assert(kHandled[kStop] == SIGTSTP && kHandled[kContinue] == SIGCONT);

// Written while no handler of ours can run (before they go in, after they
// come out), except the restore bytes, which are set while armed.
struct State {
  bool armed = false;
  int inFd = -1;
  int outFd = -1;
  bool haveModes = false;
  struct termios modes {};
  char bytes[512] = {};
  std::atomic<std::size_t> length{0};
  // The size to give back at the end, and the size it is given back from.
  char sizeBytes[64] = {};
  std::atomic<std::size_t> sizeLength{0};
  int grownRows = 0, grownCols = 0;
  TerminalRestore::ExitCallback atExit = nullptr;
  struct sigaction previous[kHandled.size()] = {};
  bool installed[kHandled.size()] = {};
};
static_assert(std::atomic<std::size_t>::is_always_lock_free);

State g_state;
volatile std::sig_atomic_t g_continued = 0;

void OnSignal(int sig, siginfo_t* info, void* context);

struct sigaction OurAction() {
  struct sigaction sa {};
  sa.sa_sigaction = OnSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  return sa;
}

bool IsOurs(const struct sigaction& sa) { return (sa.sa_flags & SA_SIGINFO) && sa.sa_sigaction == OnSignal; }

bool IsIgnored(const struct sigaction& sa) { return !(sa.sa_flags & SA_SIGINFO) && sa.sa_handler == SIG_IGN; }

void WriteAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(g_state.outFd, bytes + done, length - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: write(2), ioctl(2) and tcsetattr(3) only. `atEnd`: the
// program ends, so the terminal gets its size back as well.
void Restore(bool atEnd) {
  if (g_state.outFd >= 0) {
    WriteAll(g_state.bytes, g_state.length.load());
    const std::size_t sizeLength = g_state.sizeLength.load();
    struct winsize ws {};
    if (atEnd && sizeLength > 0 && ::ioctl(g_state.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row == g_state.grownRows &&
        ws.ws_col == g_state.grownCols)
      WriteAll(g_state.sizeBytes, sizeLength);
  }
  if (g_state.haveModes) ::tcsetattr(g_state.inFd, TCSANOW, &g_state.modes);
}

// Hands a fatal signal on as if we had never been there: the previous action
// goes back in, and runs now, or the default action does once this handler
// returns (the signal is blocked until then).
void HandOn(int sig, std::size_t i, siginfo_t* info, void* context) {
  const struct sigaction previous = g_state.previous[i];
  ::sigaction(sig, &previous, nullptr);
  g_state.installed[i] = false;
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(sig, info, context);
  } else if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(sig);
  } else {
    ::raise(sig);
  }
}

// Gives the terminal back, stops as the default action would, and on
// continuing takes the stop signal again and tells the backend.
void Stop() {
  Restore(false);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  const struct sigaction ours = OurAction();
  ::sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 1;
}

void OnSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto it = std::find(kHandled.begin(), kHandled.end(), sig);
  const std::size_t i = static_cast<std::size_t>(it - kHandled.begin());
  if (sig == SIGCONT) {
    g_continued = 1;
  } else if (sig == SIGTSTP) {
    Stop();
  } else if (i < kEndRequests && EndRequested() == 0) {
    RequestEnd(sig);  // the program ends at its next look
  } else {
    Restore(true);
    if (it != kHandled.end()) HandOn(sig, i, info, context);
  }
  errno = savedErrno;
}

void Install(std::size_t i) {
  const struct sigaction ours = OurAction();
  g_state.installed[i] = ::sigaction(kHandled[i], &ours, &g_state.previous[i]) == 0;
}

void InstallHandlers() {
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    if (i == kContinue) {
      // Only a stop of ours needs the repaint that a continue asks for.
      if (g_state.installed[kStop]) Install(i);
      continue;
    }
    struct sigaction current {};
    ::sigaction(kHandled[i], nullptr, &current);
    // An ignored signal (nohup) stays ignored: it would never end us.
    if (IsIgnored(current)) continue;
    Install(i);
  }
}

void RemoveHandlers() {
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    if (!g_state.installed[i]) continue;
    struct sigaction current {};
    ::sigaction(kHandled[i], nullptr, &current);
    if (IsOurs(current)) ::sigaction(kHandled[i], &g_state.previous[i], nullptr);
    g_state.installed[i] = false;
  }
}

// exit() without the backend's destructor (a fatal error path) still gives
// the terminal back.
void AtExit() {
  if (!g_state.armed) return;
  Restore(true);
  if (g_state.atExit != nullptr) g_state.atExit();
}

}  // namespace

bool TerminalRestore::Arm(int inFd, int outFd, bool handleSignals, ExitCallback atExit) {
  if (g_state.armed) return false;
  g_state.inFd = inFd;
  g_state.outFd = outFd;
  g_state.haveModes = ::tcgetattr(inFd, &g_state.modes) == 0;
  g_state.length = 0;
  g_state.sizeLength = 0;
  g_state.atExit = atExit;
  g_continued = 0;
  static bool exitHookRegistered = false;
  if (!exitHookRegistered) {
    std::atexit(AtExit);
    exitHookRegistered = true;
  }
  g_state.armed = true;
  if (handleSignals) InstallHandlers();
  return true;
}

void TerminalRestore::SetRestoreBytes(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), sizeof g_state.bytes);
  g_state.length = 0;  // a signal meanwhile writes nothing rather than half
  std::memcpy(g_state.bytes, bytes.data(), n);
  g_state.length = n;
}

void TerminalRestore::SetSizeGiveBack(int rows, int cols, std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), sizeof g_state.sizeBytes);
  g_state.sizeLength = 0;
  g_state.grownRows = rows;
  g_state.grownCols = cols;
  std::memcpy(g_state.sizeBytes, bytes.data(), n);
  g_state.sizeLength = n;
}

void TerminalRestore::Disarm() {
  if (!g_state.armed) return;
  RemoveHandlers();
  g_state.length = 0;
  g_state.sizeLength = 0;
  g_state.haveModes = false;
  g_state.inFd = g_state.outFd = -1;
  g_state.atExit = nullptr;
  g_state.armed = false;
}

bool TerminalRestore::Armed() { return g_state.armed; }

bool TerminalRestore::TakeContinued() {
  if (g_continued == 0) return false;
  g_continued = 0;
  return true;
}

void TerminalRestore::AddDeferredSignals(sigset_t& set) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&set, sig);
}

}  // namespace vornix::forms

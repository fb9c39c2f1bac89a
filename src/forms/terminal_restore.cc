#include "forms/terminal_restore.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/end_request.h"

namespace vornix::forms {
namespace {

// What a handled signal does.
enum class Kind : unsigned char {
  None,        // not ours
  EndRequest,  // asks the program to end; it runs its exit steps
  Fatal,       // gives the terminal back and ends the program as the default would
  Stop,
  Continue,
};

// Those a person sends to end the program. Raw mode never makes them from
// the keyboard: they come from kill, or SIGHUP from the terminal going away.
constexpr int kEndRequests[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Crashes: handled unless ignored, and handed on to whoever handled them
// before (a sanitizer's report, say), so that the terminal is readable first.
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the program (the real-time
// ones join them at run time). Handled only where the action is still the
// default: a handler someone else set decides what such a signal does.
constexpr int kOtherFatal[] = {SIGUSR1, SIGUSR2,   SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO,
                               SIGPWR,  SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGTRAP,   SIGSYS};

constexpr int kSignals = NSIG;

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
  Kind kind[kSignals] = {};  // of the signals whose handler is ours
  struct sigaction previous[kSignals] = {};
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

bool IsDefault(const struct sigaction& sa) { return !(sa.sa_flags & SA_SIGINFO) && sa.sa_handler == SIG_DFL; }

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
void HandOn(int sig, siginfo_t* info, void* context) {
  const struct sigaction previous = g_state.previous[sig];
  ::sigaction(sig, &previous, nullptr);
  g_state.kind[sig] = Kind::None;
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
  switch (sig > 0 && sig < kSignals ? g_state.kind[sig] : Kind::None) {
    case Kind::Continue: g_continued = 1; break;
    case Kind::Stop: Stop(); break;
    case Kind::EndRequest:
      // The first asks; the program is then on its way out, and those that
      // follow (a hang-up brings SIGHUP after the end of input, a closing
      // session SIGTERM and SIGHUP together) must not cut its exit steps
      // short. Each of its waits looks at the request and its exit steps
      // are bounded, so it always gets there.
      RequestEnd(sig);
      break;
    case Kind::Fatal:
      Restore(true);
      HandOn(sig, info, context);
      break;
    case Kind::None: break;
  }
  errno = savedErrno;
}

void Install(int sig, Kind kind) {
  const struct sigaction ours = OurAction();
  if (::sigaction(sig, &ours, &g_state.previous[sig]) == 0) g_state.kind[sig] = kind;
}

struct sigaction CurrentAction(int sig) {
  struct sigaction current {};
  ::sigaction(sig, nullptr, &current);
  return current;
}

void InstallHandlers() {
  // An ignored signal (nohup) stays ignored: it would never end us.
  for (int sig : kEndRequests)
    if (!IsIgnored(CurrentAction(sig))) Install(sig, Kind::EndRequest);
  for (int sig : kCrashes)
    if (!IsIgnored(CurrentAction(sig))) Install(sig, Kind::Fatal);
  for (int sig : kOtherFatal)
    if (IsDefault(CurrentAction(sig))) Install(sig, Kind::Fatal);
  // SIGRTMIN leaves out those the C library keeps for itself.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    if (IsDefault(CurrentAction(sig))) Install(sig, Kind::Fatal);
  if (!IsIgnored(CurrentAction(SIGTSTP))) {
    Install(SIGTSTP, Kind::Stop);
    // Only a stop of ours needs the repaint that a continue asks for.
    if (g_state.kind[SIGTSTP] == Kind::Stop) Install(SIGCONT, Kind::Continue);
  }
}

void RemoveHandlers() {
  for (int sig = 1; sig < kSignals; ++sig) {
    if (g_state.kind[sig] == Kind::None) continue;
    if (IsOurs(CurrentAction(sig))) ::sigaction(sig, &g_state.previous[sig], nullptr);
    g_state.kind[sig] = Kind::None;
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
  for (int sig : kEndRequests) sigaddset(&set, sig);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&set, sig);
}

void TerminalRestore::HoldEndRequests() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndRequests) sigaddset(&set, sig);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace vornix::forms

// Signals while a terminal is in use, and giving the terminal back when the
// program leaves it other than through the terminal backend's own shutdown.
//
// SIGTERM, SIGHUP, SIGINT and SIGQUIT (which raw mode never makes from the
// keyboard: they come from kill, or SIGHUP from a terminal that goes away)
// only ask the program to end (base/end_request.h): the event loop and the
// link's waits see the request at their next look, and the program then runs
// its exit steps and gives the terminal back itself. Once asked, the program
// is on its way out: more of them, in whatever order, change nothing, so that
// nothing cuts the exit steps short.
//
// Every other signal whose default action ends the program gives the terminal
// back first, and then ends it as that action would: the crashes (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) are handed on to whatever handled them
// before; the rest (SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, the real-time ones
// and the others) are handled only where their action is still the default.
// A stop (SIGTSTP) gives the terminal back, stops, and the backend is told
// once the process continues. exit() gives the terminal back too.
//
// Signal handling lives here alone: one handler for every signal, one
// callback for the backend. A signal that was ignored when the handlers went
// in stays ignored. Taking the handlers out puts back the previous action
// only where ours is still the one installed, so a handler someone set after
// us survives.
//
// The restore in a signal handler cannot call curses: it writes the bytes the
// backend gave (what endwin would send) and puts back the terminal modes the
// input had when armed.
#pragma once

#include <signal.h>

#include <string_view>

namespace vornix::forms {

class TerminalRestore {
 public:
  // Runs at exit() while armed, after the bytes and modes are back (normal
  // context: the backend finishes with curses there).
  using ExitCallback = void (*)();

  // Takes the terminal modes of `inFd` to put back, remembers `outFd` for the
  // bytes, installs the signal handlers when `handleSignals`, and registers
  // the exit hook (once per process). False when already armed: one terminal
  // at a time.
  static bool Arm(int inFd, int outFd, bool handleSignals, ExitCallback atExit);
  // What the restore writes (up to 512 bytes; more is cut).
  static void SetRestoreBytes(std::string_view bytes);
  // At the end of the program (not at a stop), when the terminal is still
  // `rows` x `cols` (the size the backend asked it to grow to), the restore
  // also writes `bytes` (up to 64), which ask for the size it had before.
  // Empty bytes: nothing to give back.
  static void SetSizeGiveBack(int rows, int cols, std::string_view bytes);
  // Removes the handlers and forgets the terminal.
  static void Disarm();
  static bool Armed();
  // Whether the process was continued after a stop since the last call (the
  // terminal must then be taken again and redrawn).
  static bool TakeContinued();
  // The signals whose handlers only set a flag (the end request, the
  // continue) and SIGTSTP and SIGWINCH: a wait blocks them, checks the
  // flags, and unblocks them only inside ppoll(), so that none can slip in
  // between the check and the wait.
  static void AddDeferredSignals(sigset_t& set);
  // Blocks the end requests in the calling thread for the rest of the
  // process: from the end of the exit steps on, a request has nothing left
  // to ask, and the default action, back once the handlers are out, would
  // cut short what still runs on the way out (files written as the ports
  // close). One that comes meanwhile stays pending and goes with the process.
  static void HoldEndRequests();

  TerminalRestore() = delete;
};

}  // namespace vornix::forms

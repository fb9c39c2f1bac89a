// Gives the terminal back when the program leaves it other than through the
// terminal backend's own shutdown: on a fatal signal (SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, SIGSEGV, SIGABRT; then handed on to whatever handled the
// signal before, so the program still ends as it would have), on a stop
// (SIGTSTP: the terminal goes back, the process stops, and the backend is
// told once it continues), and at exit().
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
  // Removes the handlers and forgets the terminal.
  static void Disarm();
  static bool Armed();
  // Whether the process was continued after a stop since the last call (the
  // terminal must then be taken again and redrawn).
  static bool TakeContinued();
  // Whether the armed terminal's input went away (hung up, its emulator
  // closed): it then reads as the end of input for ever after.
  static bool InputHungUp();
  // No key can ever arrive again: end as a hang-up does (the handler gives
  // the terminal back and hands the signal on), also when SIGHUP is ignored.
  [[noreturn]] static void EndAsHangUp();

  TerminalRestore() = delete;
};

}  // namespace vornix::forms

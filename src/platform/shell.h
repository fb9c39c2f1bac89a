// Running the user's interactive shell while the program waits. The caller
// suspends the screen around it; this hands the terminal to the shell and
// takes it back, with its modes, when the shell ends.
#pragma once

#include <string>

#include "base/result.h"
#include "base/runtime_error.h"

namespace vornix {

// The shell to run for a $SHELL value (null when unset): $SHELL when it is
// set and not empty, else /bin/sh.
std::string ShellPath(const char* shellEnvironment);

// Runs `shell` with no arguments, so that it shows its prompt, and waits for
// it. While it runs, Ctrl+C and Ctrl+\ reach the shell and not the program.
// Returns the shell's exit status (128 + the signal when a signal ended it),
// or the error when the shell could not be started.
Result<int, RunTimeError> RunShell(const std::string& shell);
// Runs the shell that ShellPath gives for $SHELL. A set-ID program ignores
// $SHELL, and its shell always runs with the real user and group IDs.
Result<int, RunTimeError> RunShell();

}  // namespace vornix

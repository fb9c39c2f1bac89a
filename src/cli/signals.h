// The process set-up of vornix-cli for the signals and standard streams
// that would otherwise lose what a run did.
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT ask the run to end (base/end_request.h):
// the exchange in hand unwinds at the link's next word, the programmer is
// brought back into step and powered down, production logs the part in hand
// and prints its summary, and the exit status is 128 + the signal. The same
// signal a second time takes its default action, for a person who cannot
// wait for the power-down.
#pragma once

#include <string>

namespace vornix::cli {

// "SIGINT" for the signals above, else "signal N".
std::string SignalName(int sig);

// The sentence for a run that an end request stopped: "interrupted by SIGINT".
// Empty while nobody asked.
std::string InterruptedText();

// Installs the handlers above and ignores SIGPIPE, so that a reader that
// goes away shows as a write error instead of killing the run in the middle
// of an exchange.
void InstallEndSignals();

// Gives standard input, output or error a descriptor when the process was
// started with it closed: a file opened later (the log, a HEX file) must not
// become standard output. Output opened read-only fails every write, so a
// closed standard output is still reported as a write error.
void KeepStandardDescriptors();

}  // namespace vornix::cli

// A request from outside the program's own flow that it end as soon as it
// safely can: a termination signal (SIGTERM, SIGHUP when the terminal goes
// away, SIGINT or SIGQUIT sent with kill), or the person leaving from a
// screen too small to show the window. The signal handler only sets it; the event loop's wait
// and the link's waits look at it, so that whatever runs unwinds and the
// program's exit steps run in normal context.
//
// One flag for the process, lock-free, so that a signal handler may set it.
#pragma once

namespace vornix {

// EndRequested() for a request made by a key, not a signal.
inline constexpr int kEndByKey = -1;

// Async-signal-safe. The first request wins; later ones leave it as it is.
void RequestEnd(int reason) noexcept;

// 0 while nobody asked; otherwise the signal number or kEndByKey.
int EndRequested() noexcept;

// The exit status for a request: 128 + the signal, as a shell reports a
// process ended by it; 0 when the person asked.
inline int ExitCodeForEnd(int reason) { return reason > 0 ? 128 + reason : 0; }

// Forgets the request (tests, which run many programs in one process).
void ClearEndRequest() noexcept;

}  // namespace vornix

// The parts of leaving the program that are not forms: the programmer told
// to power down, the message when it does not take the command, and the
// title of a run-time error's message. The window's exit runs them in order.
#pragma once

#include <string>

#include "base/runtime_error.h"
#include "operations/session.h"

namespace vornix {

inline constexpr const char* kPowerDownFailureTitle = "NON-CRITICAL COMMUNICATION FAILURE";

// The power-down failure message, lines joined by `newline`.
std::string PowerDownFailureText(const std::string& newline);

// Nothing in DemoMode. Otherwise PowerDown and the status option byte, each
// through the count-limited ExitTransfer; when the programmer does not take
// a pair, nothing more is sent, the select line is pulsed and false comes
// back (the caller shows the failure message).
bool PowerDownAtExit(Session& session);

// "ERROR " and the error's number, as a run-time error's message is titled.
std::string RunTimeErrorTitle(const RunTimeError& error);

}  // namespace vornix

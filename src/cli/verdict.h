// How a command judges an operation: the exit code and a short reason for
// the production log. Pure, over the operation's outcome alone.
#pragma once

#include <string>

#include "operations/outcome.h"

namespace vornix::cli {

struct Verdict {
  int code = 0;        // kExitSuccess, kExitPartFailed or kExitNoProgrammer
  std::string reason;  // empty on success: "not blank", "verify error: Program Memory", ...
  bool wrote = false;  // words were sent to be programmed (a report of the part is worth reading)
};

Verdict JudgeProgram(const Outcome& outcome);
Verdict JudgeVerify(const Outcome& outcome);
Verdict JudgeBlankCheck(const Outcome& outcome);

}  // namespace vornix::cli

// How a command judges what an operation showed: the exit code and a short
// reason for the production log. Pure, over what the console operator
// recorded and the results the operation left.
#pragma once

#include <string>

#include "cli/console_operator.h"
#include "operations/session.h"

namespace vornix::cli {

struct Verdict {
  int code = 0;        // kExitSuccess, kExitPartFailed or kExitNoProgrammer
  std::string reason;  // empty on success: "not blank", "verify error: Program Memory", ...
  bool wrote = false;  // words were sent to be programmed (a report of the part is worth reading)
};

// PROGRAM: success only with the "PROGRAM DEVICE" message.
Verdict JudgeProgram(const OperatorRecord& record, const OperationResults& results);
// VERIFY: success only with the "VERIFY" message.
Verdict JudgeVerify(const OperatorRecord& record);
// BLANK: success only with the "BLANK CHECK" message.
Verdict JudgeBlankCheck(const OperatorRecord& record, const OperationResults& results);

}  // namespace vornix::cli

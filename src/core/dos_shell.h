// The programmer's side of the DOS shell: powered down before the shell
// runs, and brought back afterwards (select-line pulse, and on a
// bidirectional port the announcement again). In DemoMode nothing is sent.
// The window hands the terminal over inside `runShell`, which returns the
// shell's exit status or why it could not be started.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "base/runtime_error.h"
#include "operations/session.h"

namespace vornix {

struct DosShellOutcome {
  std::optional<RunTimeError> error;  // the shell could not be started
  // The programmer stopped answering before or after the shell; what was
  // being done, for the one "COMMUNICATION FAILURE" message.
  std::optional<std::string> communicationFailure;
};

// Power-down, the shell, the link re-established. A programmer that stalls
// the power-down does not keep the person from the shell; the return is
// tried all the same, since it may have been plugged in meanwhile.
DosShellOutcome RunDosShell(Session& session, const std::function<Result<int, RunTimeError>()>& runShell);

}  // namespace vornix

/*
 * Runs the shell between a power-down and a wake of the programmer, recording link failures in the
 * outcome instead of letting them escape.
 */
#include "core/dos_shell.h"

#include "link/commands.h"
#include "link/communication_failure.h"

namespace vornix {

DosShellOutcome RunDosShell(Session& session, const std::function<Result<int, RunTimeError>()>& runShell) {
  DosShellOutcome out;
  // Decided once, so the wake is tried exactly when the power-down was.
  const bool talk = !session.DemoMode && session.link.attached();
  if (talk) {
    try {
      ShellPowerDown(session.link, session.link.statusEnabled);
    } catch (const CommunicationFailure&) {
      out.communicationFailure = "powering it down for the DOS shell";
    }
  }
  const Result<int, RunTimeError> shell = runShell();
  if (!shell.ok()) out.error = shell.error();
  if (talk) {
    try {
      ShellReturn(session.link, session.link.statusEnabled);
    } catch (const CommunicationFailure&) {
      // The earlier failure is kept.
      if (!out.communicationFailure) out.communicationFailure = "waking it after the DOS shell";
    }
  }
  return out;
}

}  // namespace vornix

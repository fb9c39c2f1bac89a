#include "core/dos_shell.h"

#include "link/commands.h"
#include "link/communication_failure.h"

namespace vornix {

DosShellOutcome RunDosShell(Session& session, const std::function<ShellResult()>& runShell) {
  DosShellOutcome out;
  const bool talk = !session.DemoMode && session.link.attached();
  if (talk) {
    try {
      ShellPowerDown(session.link, session.statusEnabled);
    } catch (const CommunicationFailure&) {
      out.communicationFailure = "powering the Vornix down for the DOS shell";
    }
  }
  const ShellResult shell = runShell();
  if (shell.error) out.error = shell.error;
  if (talk) {
    try {
      ShellReturn(session.link, session.statusEnabled);
    } catch (const CommunicationFailure&) {
      if (!out.communicationFailure) out.communicationFailure = "waking the Vornix up after the DOS shell";
    }
  }
  return out;
}

}  // namespace vornix

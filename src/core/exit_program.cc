#include "core/exit_program.h"

#include <fmt/format.h>

#include "link/commands.h"

namespace vornix {

std::string PowerDownFailureText(const std::string& newline) {
  return "   UNABLE TO FORCE THE VORNIX INTO POWER-DOWN MODE." + newline + newline +
         "Usually caused by disconnecting the parallel port cable or" + newline +
         "power from the Vornix before exiting the software.";
}

bool PowerDownAtExit(Session& session) {
  if (session.DemoMode) return true;
  // A link that never reached a port (it could not be opened) has no
  // programmer to tell.
  if (!session.link.attached()) return false;
  return ExitPowerDown(session.link, session.link.statusEnabled);
}

std::string RunTimeErrorTitle(const RunTimeError& error) { return fmt::format("ERROR {}", error.number); }

}  // namespace vornix

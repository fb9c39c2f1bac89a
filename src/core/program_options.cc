#include "core/program_options.h"

#include <cctype>
#include <variant>

#include <fmt/format.h>

#include "base/printable.h"
#include "sim/sim_options.h"

namespace vornix {

ProgramOptions ParseProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  std::vector<std::string> rest;
  bool portGiven = false;
  for (const std::string& a : args) {
    if (a.rfind("--", 0) != 0) {
      rest.push_back(a);
      continue;
    }
    if (a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--simulate" || a.rfind("--simulate=", 0) == 0) {
      const std::string text = a.size() > 10 ? a.substr(11) : "";
      const auto parsed = sim::ParseSimOptions(text);
      if (const auto* err = std::get_if<sim::SimOptionsError>(&parsed)) {
        // The message names --simulate, and quotes what was typed: shown, not obeyed.
        o.error = fmt::format("vornix: {}", Printable(err->message));
        return o;
      }
      o.simulate = text;
    } else if (a.rfind("--port=", 0) == 0) {
      const auto backend = ParsePortBackend(a.substr(7));
      if (!backend) {
        o.error = fmt::format("vornix: {}: the port is reached through ppdev or direct (try --help)",
                              Printable(a));
        return o;
      }
      o.port = *backend;
      portGiven = true;
    } else {
      o.error = fmt::format("vornix: unknown option {} (try --help)", Printable(a));
      return o;
    }
  }
  if (portGiven && o.simulate) {
    o.error = "vornix: --port and --simulate exclude each other: the simulated programmer needs no port";
    return o;
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i > 0) o.commandLine += ' ';
    for (char c : rest[i]) o.commandLine += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return o;
}

std::string UsageText() {
  return fmt::format(
      "Usage: vornix [--help] [--version] [--port=ppdev|direct] [--simulate[=OPTIONS]]\n"
      "              [COMMAND LINE]\n"
      "\n"
      "Host program of the Vornix PIC16C6x/7x/8x development programmer: an 80x25\n"
      "text-mode window with menus (Alt+letter), function keys and the mouse.\n"
      "Alt-X leaves the program.\n"
      "\n"
      "  --help              print this text and exit\n"
      "  --version           print the version and exit\n"
      "  --port=ppdev        reach the parallel port through the ppdev driver,\n"
      "                      /dev/parport0 for LPT1 and so on (the default)\n"
      "  --port=direct       reach it by direct port I/O (x86 only, needs root)\n"
      "\n"
      "{}\n"
      "\n"
      "This build has no device operations yet: PROGRAM, VERIFY, BLANK, READ and\n"
      "the other device commands do nothing, with or without --simulate.\n",
      sim::SimHelpText());
}

}  // namespace vornix

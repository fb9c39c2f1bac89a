/*
 * Sorts the program's arguments into those that begin with "--", which fill fields of
 * ProgramOptions, and the rest, which are joined into one text for the classic command line. The
 * loop settles each argument by itself; the rules that need the whole list, the clash of --port
 * with --simulate and a lone "-h", come after it. The first argument that cannot be used ends the
 * parse with a message instead of options. The help text is built here too, with sections supplied
 * by the simulator and the file-location code.
 */
#include "core/program_options.h"

#include <cctype>
#include <variant>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/printable.h"
#include "core/file_locations.h"
#include "sim/sim_options.h"

namespace vornix {

// Options and other arguments may be mixed in any order. A repeated option replaces the earlier
// value: --file=a.hex --file=b.hex leaves b.hex. --help and --version do not end the parse, so an
// error further on still makes the result a failure; acting on the two flags is left to the
// caller.
Result<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  std::vector<std::string> rest;
  // o.port holds the default backend from the start, so its value cannot tell whether --port was
  // typed. This flag can, even when the option names the default.
  bool portGiven = false;
  for (const std::string& a : args) {
    // A single dash does not match, so "-LPT2" goes to the command line; a bare "--" does match
    // and ends as an unknown option.
    if (a.rfind("--", 0) != 0) {
      rest.push_back(a);
      continue;
    }
    if (a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--simulate" || a.rfind("--simulate=", 0) == 0) {
      // "--simulate" has 10 characters and "--simulate=" 11, so the bare form and an empty value
      // both give "", and "--simulate=x" gives "x". Without the size test, substr(11) would throw
      // on the bare form.
      const std::string text = a.size() > 10 ? a.substr(11) : "";
      const auto parsed = sim::ParseSimOptions(text);
      if (!parsed) {
        // The message names --simulate, and quotes what was typed: shown, not obeyed.
        return Fail(fmt::format("vornix: {}", Printable(parsed.error())));
      }
      // The text is kept, not the parsed result, which served to reject bad options early. An
      // optional that holds "" still means that the simulator was asked for.
      o.simulate = text;
    } else if (a.rfind("--file=", 0) == 0) {
      // The prefix is 7 characters long, so a size of 7 means that no path follows it.
      if (a.size() == 7) return Fail(std::string("vornix: --file= needs the path of a HEX file (try --help)"));
      o.file = a.substr(7);
    } else if (a.rfind("--port=", 0) == 0) {
      const auto spec = ParsePortSpec(a.substr(7));
      if (!spec) {
        return Fail(fmt::format("vornix: {}: the port is reached through ppdev or direct (try --help)", Printable(a)));
      }
      // Both fields are set together, so a later --port also replaces the addresses an earlier one
      // gave.
      o.port = spec->backend;
      o.directBases = spec->bases;
      portGiven = true;
    } else {
      return Fail(fmt::format("vornix: unknown option {} (try --help)", Printable(a)));
    }
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (portGiven && o.simulate) {
    return Fail(
        std::string("vornix: --port and --simulate exclude each other: the simulated programmer needs no port"));
  }
  // "-h" alone is a request for help, as in most programs; as part of a
  // longer command line it is text like any other.
  if (rest.size() == 1 && rest[0] == "-h") {
    o.help = true;
    return o;
  }
  // A blank goes between arguments but not before the first: LPT1 and led.hex become "LPT1
  // led.hex". With no such arguments the text stays empty, which is one of the cases where the
  // settings file is read.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i > 0) o.commandLine += ' ';
    o.commandLine += rest[i];
  }
  return o;
}

// Apart from the two inserted sections the text is fixed, so an option added to
// ParseProgramOptions has to be described here as well.
std::string UsageText() {
  // The two {} are filled in the order of the arguments at the end: simulator options, then file
  // locations. A literal brace added to the text must be doubled, or it is read as a placeholder.
  return fmt::format(
      "Usage: vornix [OPTION]... [COMMAND LINE]\n"
      "Host program of the Vornix PIC16C6x/7x/8x development programmer: a full-screen\n"
      "80x25 text-mode window with menus (Alt+letter), function keys and the mouse.\n"
      "The terminal must be at least 80 columns by 24 lines (on 24 the view follows the\n"
      "focus). Alt-X leaves the program.\n"
      "\n"
      "Options:\n"
      "  -h, --help            print this help and exit (-h only when given alone)\n"
      "      --version         print the version and exit\n"
      "      --port=ppdev      reach the parallel port through the ppdev driver,\n"
      "                        /dev/parportN, LPT numbers as the BIOS gives them\n"
      "                        (the default; vornix-cli ports shows which is which)\n"
      "      --port=direct     reach it by direct port I/O (x86 only, needs root);\n"
      "                        the ports are those of the BIOS table\n"
      "      --port=direct:ADDR[,ADDR[,ADDR]]\n"
      "                        direct I/O at these base addresses (hex) for LPT1..\n"
      "      --file=PATH       load this HEX file at start, the path taken as it\n"
      "                        stands: use it for a name with a - or a blank in it\n"
      "                        (/home/me/my-proj/led.hex), which the command line\n"
      "                        below would cut at the -; it replaces a HEX file the\n"
      "                        command line or the settings file names\n"
      "{}"
      "\n"
      "COMMAND LINE is the rest of the arguments, read as one text in upper case in\n"
      "which each option is found wherever it stands (a leading - or / is customary\n"
      "but never needed; / belongs to paths):\n"
      "  LPT1, LPT2, LPT3      the programmer's port (default: the first that answers)\n"
      "  P61 ... PR84          the device: P64, P71, P74 or P84 (any other gives 16C64)\n"
      "  NAME.HEX              load this HEX file at start (relative to the current\n"
      "                        directory unless it begins with /); a - or a blank\n"
      "                        ends the name, see --file\n"
      "  OSC:LP, OSC:XT, OSC:HS, OSC:RC\n"
      "                        the oscillator (default RC)\n"
      "  WDT:ON, WDT:OFF       the watchdog (default on)\n"
      "  PUT:ON, PUT:OFF       the power-up timer (default on for 16C64/71/74/84)\n"
      "  BOD:OFF               brown-out reset off, where the device has it\n"
      "  ID:hhhh               the four ID digits\n"
      "  STATUS:OFF            the programmer's status option off\n"
      "  BYPASS                no splash screen\n"
      "  STANDARD, SPP         treat the port as standard without testing it\n"
      "  AUTO                  program the data EEPROM with program memory\n"
      "  SMART                 the Smart-Vornix programming algorithm\n"
      "  TRACK                 the ID follows the checksum\n"
      "  TOP10                 the File menu shows the recent files' full paths\n"
      "  INI                   read the settings file as well\n"
      "\n"
      "The settings file VORNIXPG.INI (see Files below) is read when the\n"
      "command line is empty or holds INI; it then replaces the command line's\n"
      "device, configuration, HEX file and status option. One setting a line, in\n"
      "upper or lower case; a line beginning with ; is a comment; a key with a value\n"
      "must begin in column 1:\n"
      "  DEVICE=16C84          the device, by its name\n"
      "  HEX FILE=NAME.HEX     load this HEX file at start\n"
      "  ID=hhhh               the four ID digits\n"
      "  OSC=LP, OSC=XT, OSC=HS  the oscillator (default RC)\n"
      "  WDT=OFF, PUT=OFF, PUT=ON, BOD=OFF\n"
      "                        configuration bits\n"
      "  STANDARD MODE=ON      treat the port as standard\n"
      "  STATUS=OFF            the programmer's status option off\n"
      "  SCREEN=ON             no splash screen\n"
      "  EE DATA=ON, ALGORITHM=ON, CHECKSUM=ON, 10 FILES=ON\n"
      "                        as AUTO, SMART, TRACK and TOP10 above\n"
      "\n"
      "{}"
      "\n"
      "Exit status:\n"
      "  0  the program was left normally\n"
      "  1  start-up ended it (no parallel port and EXIT, a port that does not\n"
      "     exist, EXIT on the communication-error form), or a run-time failure\n"
      "  2  a usage error: an unknown option, standard input or standard output\n"
      "     not a terminal, or a terminal type that cannot show the window (dumb,\n"
      "     unknown, TERM unset)\n"
      "  128+N  ended by signal N (SIGHUP 129, SIGINT 130, SIGQUIT 131, SIGTERM 143)\n"
      "     after the exit steps: recent files saved, programmer powered down; also\n"
      "     when the terminal goes away (129)\n"
      "  Any other signal whose default ends a program (SIGUSR1, SIGPIPE, SIGALRM,\n"
      "  ...) still ends it at once, without the exit steps, after giving the\n"
      "  terminal back; the shell reports 128+N.\n"
      "\n"
      "Without a programmer that answers, the program runs in demonstration mode:\n"
      "the buffer and files work, device commands send nothing.\n",
      sim::SimHelpText(), FileLocationsHelp());
}

}  // namespace vornix

// The command line of vornix-cli: GNU-style long options (--name=value or
// --name value, "--" ends the options) around one command and its operand.
// Parsing is a pure function; everything it refuses comes back as one
// sentence for the user, and the program then ends with kExitUsage.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "device/catalogue.h"
#include "ports/port_factory.h"

namespace vornix::cli {

// The exit codes, as --help and the manual page give them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitPartFailed = 1;    // verify differences, not blank, programming error, protected
inline constexpr int kExitUsage = 2;         // usage or a bad file
inline constexpr int kExitNoProgrammer = 3;  // no programmer or communication failure
// Standard output or the production log could not be written: what the run
// did is not all on record. Ranks above 1 to 3.
inline constexpr int kExitWriteError = 4;
// A termination signal N (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ended the run:
// 128 + N, as a shell reports a process the signal killed.

enum class Subcommand : std::uint8_t { Info, Program, Verify, Read, Blank, Erase, Config, Serial, Production, Ports };

enum class EraseArea : std::uint8_t { Program, Data, All };

// The memory areas program, verify and read cover (--area, --eeprom).
namespace area {
inline constexpr unsigned kProgramMemory = 1;
inline constexpr unsigned kId = 2;
inline constexpr unsigned kConfig = 4;
inline constexpr unsigned kEeprom = 8;
// Program memory goes into the part with the ID and the configuration word.
inline constexpr unsigned kProgramSide = kProgramMemory | kId | kConfig;
inline constexpr unsigned kAll = kProgramSide | kEeprom;
}  // namespace area

// What production waits for between parts.
enum class WaitMode : std::uint8_t {
  Any,    // Enter on standard input, or a blank part in the socket
  Enter,  // Enter only
  Blank,  // a blank part only
  None,   // nothing: whatever is in the socket is programmed next
};

struct CliOptions {
  bool help = false;
  bool version = false;

  // The port: each --simulate puts one simulated programmer in the PC (its
  // option text, "" for a bare --simulate); without any, the platform
  // backend reaches real ports.
  std::vector<std::string> simulate;
  std::optional<PortBackend> port;
  std::array<std::uint16_t, 3> directBases{};  // --port=direct:ADDR,...
  std::vector<int> lpts;                       // --lpt; empty: the first port where a programmer answers
  bool standard = false;                       // --standard: treat the port as standard, no detection

  const DeviceInfo* device = nullptr;  // --device; null only for serial
  bool forceDevice = false;

  bool json = false;
  bool quiet = false;
  bool verbose = false;

  Subcommand subcommand = Subcommand::Info;
  std::string file;  // FILE.HEX of info, program, verify, production; OUT.HEX of read
  EraseArea eraseArea = EraseArea::All;

  // program (and production, but for --patch and --smart)
  bool smart = false;
  bool eeprom = false;
  // area:: bits. program and verify: the program side, and the data EEPROM
  // with --eeprom, so that verify covers what program writes; read: all.
  unsigned areas = area::kProgramSide;
  bool patch = false;
  std::optional<std::string> id;  // "CHECKSUM" or eight hex digits, upper case

  // production
  int count = 0;
  std::optional<std::uint16_t> serial;  // first serial number
  std::optional<std::string> log;
  WaitMode wait = WaitMode::Any;
};

// A refusal quotes what was typed with its control characters shown, never
// sent (base/printable.h).
Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args);

// The device named on the command line: a catalogue name with or without
// "PIC" in front, in any case. Unless forced, it must be one the device list
// lets the person choose; forced, its program memory size must be known.
Result<const DeviceInfo*> ResolveDevice(const std::string& name, bool force);

// The text --help prints.
std::string CliUsageText();

std::string_view SubcommandName(Subcommand subcommand);

}  // namespace vornix::cli

// The command line of vornix-cli: long and short options, their values, the
// command and its operand. The input is split into arguments at NUL bytes and
// line feeds. Any arguments parse without a crash, a leak or undefined
// behaviour; a refusal is one sentence without a control character (it goes
// to the terminal after "vornix-cli: "); options that were accepted are
// consistent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "fuzz/fuzz_input.h"
#include "sim/sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::cli::Subcommand;
  using vornix::fuzz::Check;
  static std::vector<std::string>* args = new std::vector<std::string>;  // reused across inputs
  vornix::fuzz::SplitArguments(vornix::fuzz::AsText(data, size), *args);

  const auto parsed = vornix::cli::ParseCliOptions(*args);
  if (!parsed.ok()) {
    Check(!parsed.error().empty(), "a refusal says something");
    Check(!vornix::fuzz::HasControlCharacters(parsed.error()), "a refusal holds no control character");
    return 0;
  }
  const vornix::cli::CliOptions& o = *parsed;
  if (o.help || o.version) return 0;
  for (const std::string& s : o.simulate)
    Check(vornix::sim::ParseSimOptions(s).ok(), "an accepted --simulate parses again");
  Check(!(o.port && !o.simulate.empty()), "--port and --simulate are never both taken");
  Check(o.lpts.size() <= 1 || o.subcommand == Subcommand::Production, "several ports for production only");
  Check(o.device != nullptr || o.subcommand == Subcommand::Serial || o.subcommand == Subcommand::Ports,
        "every command but serial and ports has its device");
  const bool operand = o.subcommand == Subcommand::Info || o.subcommand == Subcommand::Program ||
                       o.subcommand == Subcommand::Verify || o.subcommand == Subcommand::Read ||
                       o.subcommand == Subcommand::Production;
  Check(operand != o.file.empty(), "a file exactly for the commands that take one");
  if (o.eeprom) Check(o.device != nullptr && vornix::HasDataEeprom(*o.device), "--eeprom only with data EEPROM");
  Check(o.areas != 0, "some area is covered");
  if (o.areas & vornix::cli::area::kEeprom)
    Check(o.device != nullptr && vornix::HasDataEeprom(*o.device), "the data EEPROM only where there is one");
  if (o.subcommand == Subcommand::Production) {
    Check(o.count >= 1 && o.count <= 65536, "production has its count");
    Check(!(o.serial && o.id), "--serial and --id are never both taken");
    if (o.serial) Check(*o.serial + o.count - 1 <= 0xFFFF, "the serial numbers fit");
  }
  return 0;
}

/*
 * Turns the comma-separated text of the simulate option into a SimOptions value, or into a
 * one-line error for the user. Parse splits the text and looks each name up in two tables, one for
 * plain switches and one for options whose function checks and stores a value. Each function sees
 * only its own value, so rules that involve the part or several options are checked after the
 * loop, which makes the order of options irrelevant to them. Parsing stops at the first problem,
 * and ParseSimOptions turns the outcome into the Result its callers get.
 */
#include "sim/sim_options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "base/ascii.h"
#include "device/catalogue.h"
#include "sim/part_model.h"

namespace vornix::sim {

namespace {

constexpr std::uint64_t kMaxPullAfter = 1'000'000'000;
constexpr std::uint32_t kMaxSlow = 1'000'000;
constexpr std::uint32_t kMaxReplug = 1'000'000;

// Reads a whole string as a number and returns nothing if any of it is left over, so "12x" fails,
// as do a leading space or plus sign. A value too large for T fails too, and a minus sign is
// refused for unsigned types.
template <typename T>
std::optional<T> Number(std::string_view s, int base = 10) {
  // from_chars does not accept a 0x prefix, so it is removed first. A bare "0x" then becomes empty
  // and is refused on the next line.
  if (base == 16 && (s.starts_with("0x") || s.starts_with("0X"))) s.remove_prefix(2);
  if (s.empty()) return std::nullopt;
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string PartList() {
  std::string out;
  for (const DeviceInfo& d : DeviceCatalogue()) {
    if (!out.empty()) out += ", ";
    out += d.name;
  }
  return out;
}

}  // namespace

namespace {

// A type of its own, so that the variant returned by Parse can tell a message from a set of
// options.
struct SimOptionsError {
  std::string message;  // one line a user can act on
};

// The options being built, and whether ports= was among them (without it,
// the programmer's port is the only one installed).
struct Parsed {
  SimOptions o;
  bool portsGiven = false;
};

// What an option's value was wrong in, or nothing when it was taken.
using Problem = std::optional<std::string>;

// The options that take no value: each switches one thing on.
struct SimFlagSpec {
  std::string_view name;
  // A pointer to a member, so one line in Parse can set whichever switch the row names.
  bool SimOptions::*flag;
};

// The names must be lower case, since Parse lowers what the user typed before comparing. The same
// holds for the value table below.
constexpr std::array<SimFlagSpec, 5> kSimFlags{{
    {"protected", &SimOptions::protect},
    {"erased", &SimOptions::erased},
    {"no-power", &SimOptions::noPower},
    {"status236", &SimOptions::programStatus236},
    {"config236", &SimOptions::configStatus236},
}};

// The options that take a value.
struct SimOptionSpec {
  std::string_view name;
  std::string_view form;  // what the value looks like, for the error when it is missing
  Problem (*apply)(std::string_view value, Parsed& p);
};

// The count must equal the number of rows. If it were larger, the spare rows would have an empty
// name and a null function, and an item such as "=x" would match one and call it.
constexpr std::array<SimOptionSpec, 15> kSimOptions{{
    {"part", "part=NAME, for example part=16C84",
     [](std::string_view value, Parsed& p) -> Problem {
       // The upper-case name is what gets stored, so later lookups use the same spelling that was
       // found here: part=16c84 is kept as 16C84. The error message quotes the user's own
       // spelling.
       const std::string upper = AsciiUpper(value);
       if (FindDeviceByName(upper) == nullptr)
         return fmt::format("unknown part '{}'; known parts: {}", value, PartList());
       p.o.part = upper;
       return {};
     }},
    {"image", "image=FILE.HEX",
     [](std::string_view value, Parsed& p) -> Problem {
       p.o.image = std::string(value);
       return {};
     }},
    {"state", "state=FILE",
     [](std::string_view value, Parsed& p) -> Problem {
       p.o.state = std::string(value);
       return {};
     }},
    {"log", "log=FILE",
     [](std::string_view value, Parsed& p) -> Problem {
       p.o.logFile = std::string(value);
       return {};
     }},
    {"port", "port=bidirectional or port=standard",
     [](std::string_view value, Parsed& p) -> Problem {
       const std::string v = AsciiLower(value);
       if (v == "bidirectional")
         p.o.port = PortType::Bidirectional;
       else if (v == "standard")
         p.o.port = PortType::Standard;
       else
         return fmt::format("port must be 'bidirectional' or 'standard', not '{}'", value);
       return {};
     }},
    {"lpt", "lpt=1, lpt=2 or lpt=3",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<int>(value);
       if (!n || *n < 1 || *n > 3) return fmt::format("lpt must be 1, 2 or 3, not '{}'", value);
       p.o.lpt = *n;
       return {};
     }},
    {"ports", "ports=LIST of LPT numbers joined by '+', for example ports=1+2",
     [](std::string_view value, Parsed& p) -> Problem {
       // The list starts empty, so a repeated ports= replaces the earlier one instead of adding to
       // it.
       p.o.ports = {};
       std::size_t at = 0;
       // Reaching the end position is allowed so that a trailing plus is caught. For "1+" the
       // second round starts at 2, equal to the size, finds an empty piece, and Number refuses it.
       // Naming a port twice does no harm.
       while (at <= value.size()) {
         const std::size_t plus = value.find('+', at);
         const std::string_view one =
             value.substr(at, plus == std::string_view::npos ? std::string_view::npos : plus - at);
         const auto n = Number<int>(one);
         if (!n || *n < 1 || *n > 3)
           return fmt::format("ports lists LPT numbers 1 to 3 joined by '+' (ports=1+2), not '{}'", value);
         p.o.ports[static_cast<std::size_t>(*n - 1)] = true;
         if (plus == std::string_view::npos) break;
         at = plus + 1;
       }
       p.portsGiven = true;
       return {};
     }},
    {"serial", "serial=N, a decimal number from 0 to 16383",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<unsigned>(value);
       // The value is read into a wider type and tested before it is narrowed. Narrowed first,
       // 70000 would become 4464 and pass.
       if (!n || *n > 16383) return fmt::format("serial must be a decimal number from 0 to 16383, not '{}'", value);
       p.o.serialNumber = static_cast<std::uint16_t>(*n);
       return {};
     }},
    {"pull-after", "pull-after=N, the number of transfers before the cable comes out",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<std::uint64_t>(value);
       // Zero is accepted, and is different from leaving the option out, which keeps the optional
       // empty.
       if (!n || *n > kMaxPullAfter)
         return fmt::format("pull-after must be a decimal number of transfers (0 to {}), not '{}'", kMaxPullAfter,
                            value);
       p.o.pullAfter = *n;
       return {};
     }},
    {"power-off-after", "power-off-after=N, the number of transfers before the power goes",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<std::uint64_t>(value);
       if (!n || *n > kMaxPullAfter)
         return fmt::format("power-off-after must be a decimal number of transfers (0 to {}), not '{}'", kMaxPullAfter,
                            value);
       p.o.powerOffAfter = *n;
       return {};
     }},
    {"replug", "replug=N, the times the program gives up before the cable is back",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<std::uint32_t>(value);
       // Unlike the transfer counts, zero is refused here.
       if (!n || *n < 1 || *n > kMaxReplug)
         return fmt::format("replug must be a decimal number from 1 to {}, not '{}'", kMaxReplug, value);
       p.o.replug = *n;
       return {};
     }},
    {"eestuck", "eestuck=ADDR, a data EEPROM address in hex",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<unsigned>(value, 16);
       // This bound only ensures that the address is a small positive number. Whether the cell
       // exists depends on the part, which may be named later in the list, so Parse checks that at
       // the end.
       if (!n || *n > 0xFFFF) return fmt::format("eestuck must be a hexadecimal address, not '{}'", value);
       p.o.eepromStuck = static_cast<int>(*n);
       return {};
     }},
    {"stuck", "stuck=ADDR, a program-memory address in hex",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<unsigned>(value, 16);
       if (!n || *n > 0xFFFF) return fmt::format("stuck must be a hexadecimal address, not '{}'", value);
       p.o.stuck = static_cast<int>(*n);
       return {};
     }},
    {"slow", "slow=N, status reads before each answer",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<std::uint32_t>(value);
       if (!n || *n > kMaxSlow)
         return fmt::format("slow must be a decimal number from 0 to {}, not '{}'", kMaxSlow, value);
       p.o.slow = *n;
       return {};
     }},
    {"iterations", "iterations=N, the highest programming iteration, 1 to 255",
     [](std::string_view value, Parsed& p) -> Problem {
       const auto n = Number<unsigned>(value);
       // The upper limit is the largest value the 8-bit field can hold, so the cast below loses
       // nothing.
       if (!n || *n < 1 || *n > 255)
         return fmt::format("iterations must be a decimal number from 1 to 255, not '{}'", value);
       p.o.iterations = static_cast<std::uint8_t>(*n);
       return {};
     }},
}};

// Goes through the items from left to right. When an option that takes a value is repeated, the
// last one wins, because each function overwrites what was stored.
std::variant<SimOptions, SimOptionsError> Parse(std::string_view text) {
  Parsed parsed;
  SimOptions& o = parsed.o;
  auto fail = [](std::string m) { return SimOptionsError{"--simulate: " + std::move(m)}; };

  std::size_t pos = 0;
  // Empty text skips the loop and gives the defaults. Otherwise the position may equal the size,
  // so that a trailing comma is seen as an empty item: "erased," has seven characters, and the
  // second round starts at 7 and fails.
  while (!text.empty() && pos <= text.size()) {
    const std::size_t comma = text.find(',', pos);
    const std::string_view item =
        text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    // One past the size marks the end of the list; the size itself would start another round and
    // report an empty item.
    pos = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    if (item.empty()) return fail("empty option in the list (two commas, or a comma at an end)");

    const std::size_t eq = item.find('=');
    // Without an equals sign the position is npos, and substr then takes the whole item. Only the
    // name is lowered, because the case of a file name can matter. The first equals sign splits
    // the item, so state=a=b has the value "a=b", but a value cannot contain a comma.
    const std::string name = AsciiLower(item.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? item.substr(eq + 1) : std::string_view{};
    const auto* flag =
        std::find_if(kSimFlags.begin(), kSimFlags.end(), [&](const SimFlagSpec& f) { return f.name == name; });
    if (flag != kSimFlags.end()) {
      // Any equals sign is refused on a switch, even with nothing after it, so "erased=" is an
      // error.
      if (hasValue) return fail(fmt::format("'{}' takes no value (found '{}')", name, item));
      o.*(flag->flag) = true;
      continue;
    }
    const auto* spec =
        std::find_if(kSimOptions.begin(), kSimOptions.end(), [&](const SimOptionSpec& s) { return s.name == name; });
    if (spec == kSimOptions.end()) return fail(fmt::format("unknown option '{}'; see --help for the list", item));
    // This covers both "part" and "part=", so the functions in the table are never called with an
    // empty value.
    if (value.empty()) return fail(fmt::format("'{}' needs a value: {}", name, spec->form));
    if (Problem problem = spec->apply(value, parsed)) return fail(std::move(*problem));
  }

  // The lookup result is used without a test: a name given with part= was found in the catalogue
  // before it was stored, so the default name must be in the catalogue as well.
  const DeviceInfo& device = *FindDeviceByName(o.part);
  // The size comes from SimProgramWords because the catalogue has none for some parts. For a 16C83
  // it is 512 words, so 1FF is the last address accepted and 200 is refused.
  if (o.stuck && *o.stuck >= SimProgramWords(device))
    return fail(fmt::format("stuck={:X} is outside the {}'s program memory (0 to {:X})", *o.stuck, o.part,
                            SimProgramWords(device) - 1));
  // This test comes before the range test, whose message would otherwise give a last address of
  // -1.
  if (o.eepromStuck && device.eepromBytes == 0)
    return fail(fmt::format("the {} has no data EEPROM, so 'eestuck' cannot apply", o.part));
  if (o.eepromStuck && *o.eepromStuck >= device.eepromBytes)
    return fail(fmt::format("eestuck={:X} is outside the {}'s data EEPROM (0 to {:X})", *o.eepromStuck, o.part,
                            device.eepromBytes - 1));
  // The cable or the power has to go away first, or never be there, for a return to mean
  // something.
  if (o.replug && !o.pullAfter && !o.powerOffAfter && !o.noPower)
    return fail("replug needs something to come back from: pull-after=, power-off-after= or no-power");
  if (o.protect && device.layout == ProtectLayout::None)
    return fail(fmt::format("the {} has no code protection, so 'protected' cannot apply", o.part));
  // With lpt=2 and no ports= only the second entry is set. Waiting until here lets lpt= appear
  // anywhere in the list. An explicit list is not extended but has to contain the programmer's
  // port.
  if (!parsed.portsGiven) {
    o.ports = {};
    o.ports[static_cast<std::size_t>(o.lpt - 1)] = true;
  } else if (!o.ports[static_cast<std::size_t>(o.lpt - 1)]) {
    return fail(fmt::format("the programmer's port LPT{} is not in ports= (add it, or change lpt=)", o.lpt));
  }
  return o;
}

}  // namespace

// The text is a literal and is not built from the tables, so a new option, default or limit has to
// be written here too. The returned view stays valid for the whole run.
std::string_view SimHelpText() {
  return R"(  --simulate[=OPTIONS]
      Run with the built-in simulated programmer instead of a parallel port.
      OPTIONS is a comma-separated list of:
    part=NAME       the part in the socket, any catalogue name (default 16C84)
    image=FILE.HEX  start with the contents of this HEX file
    state=FILE      keep the part in FILE between runs (created when missing,
                    saved after every command that changes the part)
    erased          start with an erased part even if FILE holds one (the only
                    way to erase an EPROM part); the default without image=
                    or an existing state file
    protected       start with all of program memory code-protected
    port=bidirectional|standard
                    the port type (default bidirectional)
    lpt=N           the programmer's port, LPT1 to LPT3 (default 1)
    ports=LIST      installed ports, e.g. ports=1+2 (default: only the
                    programmer's); LPT1 is at 378, LPT2 at 278, LPT3 at 3BC
    serial=N        the firmware's serial number, 0 to 16383 (default 1000)
    log=FILE        write every pair sent, word answered and reset to FILE
                    (the simulator keeps only the last ones in memory)
    no-power        the programmer has no power: nothing answers
    pull-after=N    the cable comes out after N transfers (a transfer is a
                    pair sent or a word answered)
    power-off-after=N
                    the power goes after N transfers; the programmer forgets
                    the command it was in
    replug=N        the cable goes back in (the power comes back) once the
                    program has given up on the programmer N times, so the
                    Nth failed command is the last; with pull-after=,
                    power-off-after= or no-power
    stuck=ADDR      program-memory cell ADDR (hex) will not program
    eestuck=ADDR    data EEPROM cell ADDR (hex) will not write
    status236       a program-memory write answers 236 (failed) even though
                    every word reads back as sent
    config236       a configuration word write answers 236 (the word is
                    still written)
    slow=N          every answer comes N status reads late
    iterations=N    a program-memory write reports N as its highest
                    programming iteration (default 1)
)";
}

Result<SimOptions> ParseSimOptions(std::string_view text) {
  auto parsed = Parse(text);
  if (auto* error = std::get_if<SimOptionsError>(&parsed)) return Fail(std::move(error->message));
  // Moving the variant into get lets the strings in the options be moved out instead of copied.
  return std::get<SimOptions>(std::move(parsed));
}

}  // namespace vornix::sim

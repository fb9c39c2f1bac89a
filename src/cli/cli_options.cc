/*
 * Turns the argument list into CliOptions or into one refusal text. A first pass separates
 * operands from options, finds each option in a table and lets Apply check its value on its own.
 * Rules that involve the command, the device or several options run only after the whole line is
 * read, so options may stand before or after the command and in any order. The device name is held
 * back for the same reason. The public ParseCliOptions wraps this work and makes the refusal fit
 * to print.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <variant>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/ascii.h"
#include "base/printable.h"
#include "buffer/id_editor.h"
#include "sim/sim_options.h"

namespace vornix::cli {

namespace {

// An Optional value is taken only after "=", so in "--simulate x" the x is an operand. A Required
// value may also be the next argument.
enum class Arg : std::uint8_t { None, Required, Optional };

// Which commands an option applies to; global options apply to all.
enum Scope : unsigned {
  // Has no bit of its own, so it is tested by equality; a mask test against it would never match.
  kGlobal = 0,
  // One bit per command, taken from the enum's number. The parser shifts the chosen command the
  // same way to compare it with these.
  kProgram = 1u << static_cast<int>(Subcommand::Program),
  kProduction = 1u << static_cast<int>(Subcommand::Production),
  kVerify = 1u << static_cast<int>(Subcommand::Verify),
  kRead = 1u << static_cast<int>(Subcommand::Read),
};

// One row of the option table, which drives lookup, value handling and the check that an option
// suits the command.
struct OptionSpec {
  std::string_view name;
  // 0 when the option has only a long form.
  char shortName;
  Arg arg;
  unsigned scope;
};

// A new option needs the array size raised and a branch in Apply; without the branch it would be
// accepted and do nothing. The row order also decides which misplaced option is reported first.
constexpr std::array<OptionSpec, 21> kOptions{{
    {"help", 'h', Arg::None, kGlobal},
    {"version", 'V', Arg::None, kGlobal},
    {"simulate", 0, Arg::Optional, kGlobal},
    {"port", 0, Arg::Required, kGlobal},
    {"lpt", 0, Arg::Required, kGlobal},
    {"standard", 0, Arg::None, kGlobal},
    {"device", 'd', Arg::Required, kGlobal},
    {"force-device", 0, Arg::None, kGlobal},
    {"json", 0, Arg::None, kGlobal},
    {"quiet", 'q', Arg::None, kGlobal},
    {"verbose", 'v', Arg::None, kGlobal},
    {"smart", 0, Arg::None, kProgram},
    {"eeprom", 0, Arg::None, kProgram | kVerify | kRead | kProduction},
    {"area", 0, Arg::Required, kProgram | kVerify | kRead},
    {"id", 0, Arg::Required, kProgram | kProduction},
    {"patch", 0, Arg::None, kProgram},
    {"count", 0, Arg::Required, kProduction},
    {"serial", 0, Arg::Required, kProduction},
    {"log", 0, Arg::Required, kProduction},
    {"wait", 0, Arg::Required, kProduction},
    {"no-wait", 0, Arg::None, kProduction},
}};

struct SubcommandSpec {
  std::string_view name;
  Subcommand subcommand;
  bool operand;  // takes one operand
};

// The order here is the order in which a refusal lists the commands an option belongs to.
constexpr std::array<SubcommandSpec, 10> kSubcommands{{
    {"info", Subcommand::Info, true},
    {"program", Subcommand::Program, true},
    {"verify", Subcommand::Verify, true},
    {"read", Subcommand::Read, true},
    {"blank", Subcommand::Blank, false},
    {"erase", Subcommand::Erase, true},
    {"config", Subcommand::Config, false},
    {"serial", Subcommand::Serial, false},
    {"production", Subcommand::Production, true},
    {"ports", Subcommand::Ports, false},
}};

// Empty text is not a number, hence the first test. The cast is needed because isxdigit is
// undefined for negative char values.
bool IsHexDigits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Accepts the text only when all of it is the number: "12x", " 12" and "+12" are refused, as is a
// value too large for T.
template <typename T>
std::optional<T> Number(std::string_view s, int base) {
  if (s.empty()) return std::nullopt;
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Exact name, else the one option the name abbreviates.
Result<const OptionSpec*> FindOption(std::string_view name) {
  const OptionSpec* prefixMatch = nullptr;
  int prefixCount = 0;
  for (const OptionSpec& o : kOptions) {
    // An exact name returns at once, so it cannot be called ambiguous if a longer option starts
    // with it.
    if (o.name == name) return &o;
    // An empty name, as in "--=x", would be a prefix of every option; the test sends it to the
    // unknown-option refusal instead.
    if (!name.empty() && o.name.starts_with(name)) {
      prefixMatch = &o;
      ++prefixCount;
    }
  }
  // "--vers" finds only version, while "--ver" also fits verbose and is refused as ambiguous.
  if (prefixCount == 1) return prefixMatch;
  if (prefixCount > 1) return Fail(fmt::format("option --{} is ambiguous (try --help)", name));
  return Fail(fmt::format("unknown option --{} (try --help)", name));
}

// Keeps the ports in the order typed: "LPT2,1" gives 2, then 1.
Result<std::vector<int>> ParseLptList(std::string_view text) {
  std::vector<int> lpts;
  std::size_t p = 0;
  // The piece without a comma after it is the last one. A trailing comma leaves an empty last
  // piece, which is refused like any other text that is not a number.
  while (true) {
    const std::size_t comma = text.find(',', p);
    std::string_view one = text.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
    // The prefix is dropped only when something follows it, so "LPT" alone stays as it is and
    // fails as a number.
    if (one.size() > 3 && AsciiUpper(one.substr(0, 3)) == "LPT") one.remove_prefix(3);
    const auto n = Number<int>(one, 10);
    if (!n || *n < 1 || *n > 3)
      return Fail(fmt::format("--lpt takes port numbers 1 to 3 joined by commas (--lpt=1,2), not '{}'", text));
    // A second mention is refused rather than merged, and "1,LPT1" counts as one, because the
    // prefix is gone by now.
    if (std::find(lpts.begin(), lpts.end(), *n) != lpts.end()) return Fail(fmt::format("--lpt names LPT{} twice", *n));
    lpts.push_back(*n);
    if (comma == std::string_view::npos) break;
    p = comma + 1;
  }
  return lpts;
}

// Returns the text in upper case, either the word CHECKSUM or the eight digits; the digits are not
// turned into values here.
Result<std::string> ParseId(std::string_view text) {
  const std::string upper = AsciiUpper(text);
  // Has to come before the digit test, which the word would fail.
  if (upper == "CHECKSUM") return upper;
  if (upper.size() != kIdTextLength || !IsHexDigits(upper))
    return Fail(fmt::format(
        "--id takes 'checksum' or eight hexadecimal digits, two for each ID location (--id=01020304), not '{}'", text));
  // Length and digits are settled above, so the refusal left is a pair over 7F, which is what the
  // message says: 01800304 fails on its second pair.
  if (CheckIdEntry(upper).verdict != IdEntryVerdict::Accepted)
    return Fail(fmt::format("--id={}: {}", text, kIdTooLargeMessage));
  return upper;
}

// What one option does to the options being built.
// --area=program,id,config,eeprom: any of them, at least one.
Result<unsigned> ParseAreas(std::string_view text) {
  // Names are compared as typed, so "ID" in capitals is refused.
  static constexpr std::pair<std::string_view, unsigned> kNames[] = {
      {"program", area::kProgramMemory}, {"id", area::kId}, {"config", area::kConfig}, {"eeprom", area::kEeprom}};
  unsigned areas = 0;
  std::size_t p = 0;
  while (true) {
    const std::size_t comma = text.find(',', p);
    const std::string_view one = text.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
    const auto* found =
        std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& k) { return k.first == one; });
    if (found == std::end(kNames))
      return Fail(fmt::format("--area takes program, id, config and eeprom joined by commas, not '{}'", text));
    // Naming an area twice changes nothing, since its bits are already set.
    areas |= found->second;
    if (comma == std::string_view::npos) break;
    p = comma + 1;
  }
  return areas;
}

// Checks one option's value and stores it. Short and abbreviated forms are resolved by now, so the
// full name is enough to choose the branch. The three flags record that an option was typed, which
// the stored fields cannot show when the value equals a default.
Result<void> Apply(const OptionSpec& spec, const std::optional<std::string>& value, CliOptions& o, bool& noWaitGiven,
                   bool& waitGiven, bool& areaGiven) {
  const std::string_view n = spec.name;
  const std::string v = value.value_or("");
  if (n == "help") {
    o.help = true;
  } else if (n == "version") {
    o.version = true;
  } else if (n == "simulate") {
    // Parsed here only so that a bad text is refused at once. The text itself is stored, one entry
    // for each --simulate.
    const auto parsed = sim::ParseSimOptions(v);
    if (!parsed) return Fail(parsed.error());
    o.simulate.push_back(v);
  } else if (n == "port") {
    const auto port = ParsePortSpec(v);
    if (!port)
      return Fail(fmt::format("--port={}: the port is reached through ppdev, direct or direct:ADDR[,ADDR...]", v));
    // Backend and bases are set together, so a later --port replaces both.
    o.port = port->backend;
    o.directBases = port->bases;
  } else if (n == "lpt") {
    auto lpts = ParseLptList(v);
    if (!lpts) return Fail(lpts.error());
    o.lpts = std::move(*lpts);
  } else if (n == "standard") {
    o.standard = true;
  } else if (n == "device") {
    // Resolved once --force-device is known.
  } else if (n == "force-device") {
    o.forceDevice = true;
  } else if (n == "json") {
    o.json = true;
  } else if (n == "quiet") {
    o.quiet = true;
  } else if (n == "verbose") {
    o.verbose = true;
  } else if (n == "smart") {
    o.smart = true;
  } else if (n == "eeprom") {
    o.eeprom = true;
  } else if (n == "area") {
    auto areas = ParseAreas(v);
    if (!areas) return Fail(areas.error());
    o.areas = *areas;
    areaGiven = true;
  } else if (n == "patch") {
    o.patch = true;
  } else if (n == "id") {
    auto id = ParseId(v);
    if (!id) return Fail(id.error());
    o.id = std::move(*id);
  } else if (n == "count") {
    // A number below 1 is refused here, which lets the parser read a count of 0 as "not given".
    const auto c = Number<int>(v, 10);
    if (!c || *c < 1 || *c > 65536)
      return Fail(fmt::format("--count takes a number of parts from 1 to 65536, not '{}'", v));
    o.count = *c;
  } else if (n == "serial") {
    std::string_view s = v;
    if (s.starts_with("0x") || s.starts_with("0X")) s.remove_prefix(2);
    // The length test comes first: four digits at most keep the value within FFFF, so the cast to
    // 16 bits below loses nothing. "0x" alone leaves no digits and is refused.
    const auto serial = s.size() <= 4 && IsHexDigits(s) ? Number<unsigned>(s, 16) : std::nullopt;
    if (!serial)
      return Fail(fmt::format(
          "--serial takes the first serial number as one to four hexadecimal digits (--serial=0100), not '{}'", v));
    o.serial = static_cast<std::uint16_t>(*serial);
  } else if (n == "log") {
    if (v.empty()) return Fail("--log needs a file name");
    o.log = v;
  } else if (n == "wait") {
    // The words are accepted in any case.
    const std::string w = AsciiUpper(v);
    if (w == "ANY")
      o.wait = WaitMode::Any;
    else if (w == "ENTER")
      o.wait = WaitMode::Enter;
    else if (w == "BLANK")
      o.wait = WaitMode::Blank;
    else if (w == "NONE")
      o.wait = WaitMode::None;
    else
      return Fail(fmt::format("--wait takes any, enter, blank or none, not '{}'", v));
    waitGiven = true;
  } else if (n == "no-wait") {
    // Sets the same field as --wait, so the flag is the only trace of which option was used.
    o.wait = WaitMode::None;
    noWaitGiven = true;
  }
  return Ok();
}

// Commands need their exact name in lower case; unlike options they cannot be abbreviated.
const SubcommandSpec* FindSubcommand(std::string_view name) {
  for (const SubcommandSpec& c : kSubcommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// The reverse lookup in the same table; "?" stands for a value that has no row.
std::string_view SubcommandName(Subcommand subcommand) {
  for (const SubcommandSpec& c : kSubcommands)
    if (c.subcommand == subcommand) return c.name;
  return "?";
}

// Finds the device by name, with or without "PIC" and in any case: "pic16c84" and "16C84" look up
// the same entry. On success the pointer is not null and the device has a program memory size.
Result<const DeviceInfo*> ResolveDevice(const std::string& name, bool force) {
  std::string upper = AsciiUpper(name);
  if (upper.starts_with("PIC")) upper.erase(0, 3);
  const DeviceInfo* device = FindDeviceByName(upper);
  if (device == nullptr) {
    // Only devices that can be chosen without --force-device are offered, sorted by name.
    std::vector<std::string_view> selectable;
    for (const DeviceInfo& d : DeviceCatalogue())
      if (d.selectable) selectable.push_back(d.name);
    std::sort(selectable.begin(), selectable.end());
    return Fail(
        fmt::format("--device={}: no such device; the device list offers {}", name, fmt::join(selectable, ", ")));
  }
  // The greyed-out test is the one refusal that force lifts.
  if (!device->selectable && !force)
    return Fail(
        fmt::format("--device={}: the {} cannot be chosen in the device list (it is listed greyed out); "
                    "--force-device uses it anyway",
                    name, device->name));
  // Force does not help here: without a size there is no program range to work on.
  if (device->programWords == 0)
    return Fail(fmt::format("--device={}: the catalogue gives no program memory size for the {}", name, device->name));
  return device;
}

namespace {

// Does the parsing proper. Its refusals quote the arguments unchanged, so they must pass through
// ParseCliOptions before they are shown.
Result<CliOptions> ParseCliOptionsAsGiven(const std::vector<std::string>& args) {
  CliOptions o;
  std::vector<std::string> operands;
  // Kept as text until the loop ends, because --force-device may follow --device. When the option
  // is repeated, the last one counts.
  std::optional<std::string> deviceName;
  std::vector<std::string_view> scoped;  // the command options given
  bool noWaitGiven = false, waitGiven = false, areaGiven = false;
  bool onlyOperands = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is shorter than two characters and so becomes an operand, which lets it name
    // standard input or output.
    if (onlyOperands || a.size() < 2 || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    if (a == "--") {
      // From here on even "-x" is an operand, so a file name may start with a dash.
      onlyOperands = true;
      continue;
    }
    // One argument can hold several options, as -qv does, so they are gathered here and applied
    // together below.
    std::vector<std::pair<const OptionSpec*, std::optional<std::string>>> found;
    if (a[1] == '-') {
      // Only the first "=" divides name from value; later ones stay in the value.
      const std::size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      auto spec = FindOption(name);
      if (!spec) return Fail(spec.error());
      std::optional<std::string> value;
      if (eq != std::string::npos) {
        if ((*spec)->arg == Arg::None) return Fail(fmt::format("option --{} takes no value", (*spec)->name));
        value = a.substr(eq + 1);
      } else if ((*spec)->arg == Arg::Required) {
        // The next argument is taken whatever it looks like: "--log --json" logs to a file called
        // "--json".
        if (i + 1 >= args.size()) return Fail(fmt::format("option --{} needs a value", (*spec)->name));
        value = args[++i];
      }
      found.emplace_back(*spec, std::move(value));
    } else {
      // Short options, possibly bundled (-qv); -d takes a value.
      for (std::size_t k = 1; k < a.size(); ++k) {
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : kOptions)
          if (s.shortName == a[k]) spec = &s;
        if (spec == nullptr) return Fail(fmt::format("unknown option -{} (try --help)", a[k]));
        std::optional<std::string> value;
        if (spec->arg == Arg::Required) {
          // The rest of the argument is the value, so -d16C84, -qd16C84 and "-d 16C84" all name
          // the same device.
          if (k + 1 < a.size()) {
            value = a.substr(k + 1);
          } else if (i + 1 < args.size()) {
            value = args[++i];
          } else {
            return Fail(fmt::format("option -{} needs a value", a[k]));
          }
          found.emplace_back(spec, std::move(value));
          // The value has used up the argument, so no letters are left to read as options.
          break;
        }
        found.emplace_back(spec, std::nullopt);
      }
    }
    for (auto& [spec, value] : found) {
      if (spec->name == "help") {
        o.help = true;
        continue;
      }
      if (spec->name == "device") deviceName = value;
      // Only noted, not refused, because the command may still follow: "--smart program FILE" is
      // valid. The view points into the static table, so it stays good.
      if (spec->scope != kGlobal) scoped.push_back(spec->name);
      if (auto applied = Apply(*spec, value, o, noWaitGiven, waitGiven, areaGiven); !applied)
        return Fail(applied.error());
    }
  }
  // --help wins over everything that follows from the rest of the line.
  if (o.help || o.version) return o;

  if (operands.empty())
    return Fail(
        "no command given: info, program, verify, read, blank, erase, config, serial, production or ports (try "
        "--help)");
  const SubcommandSpec* command = FindSubcommand(operands[0]);
  if (command == nullptr) return Fail(fmt::format("unknown command '{}' (try --help)", operands[0]));
  o.subcommand = command->subcommand;
  // The command is itself the first operand, so 2 means the command and one argument.
  const std::size_t wanted = command->operand ? 2 : 1;
  if (operands.size() < wanted) {
    switch (o.subcommand) {
      case Subcommand::Read: return Fail("read needs the file to write: read OUT.HEX");
      case Subcommand::Erase: return Fail("erase needs the area: erase program, erase data or erase all");
      default: return Fail(fmt::format("{} needs a HEX file: {} FILE.HEX", command->name, command->name));
    }
  }
  // Quotes the first operand beyond those wanted.
  if (operands.size() > wanted)
    return Fail(fmt::format("{} takes {}; '{}' is one too many", command->name,
                            command->operand ? "one operand" : "no operand", operands[wanted]));
  if (command->operand) o.file = operands[1];

  if (o.subcommand == Subcommand::Erase) {
    // For erase the operand is an area, not a file. It is moved to eraseArea and the file name
    // cleared, so the file rules further down do not see it.
    const std::string area = AsciiUpper(o.file);
    if (area == "PROGRAM")
      o.eraseArea = EraseArea::Program;
    else if (area == "DATA")
      o.eraseArea = EraseArea::Data;
    else if (area == "ALL")
      o.eraseArea = EraseArea::All;
    else
      return Fail(fmt::format("erase takes program, data or all, not '{}'", o.file));
    o.file.clear();
  }

  // Options that belong to other commands.
  const unsigned mine = 1u << static_cast<int>(o.subcommand);
  // Goes through the table rather than the typed options, so with two misplaced options the one
  // higher in the table is reported.
  for (const OptionSpec& s : kOptions) {
    // An option passes when it is global or carries the bit of the chosen command.
    if (s.scope == kGlobal || (s.scope & mine) != 0) continue;
    if (std::find(scoped.begin(), scoped.end(), s.name) == scoped.end()) continue;
    // "program, verify and read"
    std::string owners;
    std::vector<std::string_view> names;
    for (const SubcommandSpec& c : kSubcommands)
      if ((s.scope & (1u << static_cast<int>(c.subcommand))) != 0) names.push_back(c.name);
    // The first name takes no separator, even when it is also the last, so a single owner gets no
    // "and".
    for (std::size_t k = 0; k < names.size(); ++k)
      owners += fmt::format("{}{}", k == 0 ? "" : k + 1 == names.size() ? " and " : ", ", names[k]);
    return Fail(fmt::format("--{} applies to {} only, not to {}", s.name, owners, command->name));
  }
  // Refused even when both ask for the same thing, as in "--wait=none --no-wait".
  if (noWaitGiven && waitGiven) return Fail("--no-wait and --wait exclude each other");

  // The port.
  if (o.port && !o.simulate.empty())
    return Fail("--port and --simulate exclude each other: the simulated programmer needs no port");
  // One port is fine for any command; only a list of two or more is tied to production.
  if (o.lpts.size() > 1 && o.subcommand != Subcommand::Production)
    return Fail(fmt::format("several programmers (--lpt={}) work together on production only", fmt::join(o.lpts, ",")));

  // The device.
  if (deviceName) {
    // The whole line has been read, so forceDevice is final wherever it stood.
    auto device = ResolveDevice(*deviceName, o.forceDevice);
    if (!device) return Fail(device.error());
    o.device = *device;
  } else if (o.subcommand != Subcommand::Serial && o.subcommand != Subcommand::Ports) {
    // Serial and ports go on without a device, which is why the rules below test o.device before
    // using it.
    return Fail(fmt::format("{} needs the device: --device=16C84, say (try --help)", command->name));
  }
  // An explicit --eeprom is refused on a device without one, whereas read's default areas are
  // quietly trimmed further down.
  if (o.eeprom && o.device && !HasDataEeprom(*o.device))
    return Fail(fmt::format("--eeprom: the {} has no data EEPROM", o.device->name));
  // Only read starts from all areas, and only when --area was not typed. This must precede the
  // next line, so that --eeprom adds to the final choice: "--area=id --eeprom" reads both.
  if (!areaGiven && o.subcommand == Subcommand::Read) o.areas = area::kAll;
  if (o.eeprom) o.areas |= area::kEeprom;
  // On a device without data EEPROM the area is dropped from a longer list. If it was the only
  // one, nothing would be left to do, so that is refused.
  if (o.device && !HasDataEeprom(*o.device)) {
    if (o.areas == area::kEeprom) return Fail(fmt::format("--area=eeprom: the {} has no data EEPROM", o.device->name));
    o.areas &= ~area::kEeprom;
  }
  if (o.subcommand == Subcommand::Program || o.subcommand == Subcommand::Verify) {
    const unsigned side = o.areas & area::kProgramSide;
    const bool whole = side == area::kProgramSide;
    // Partial means the EEPROM alone, or ID and configuration word without program memory or
    // EEPROM. So "id,config" passes, while "program,id" and "id,eeprom" are refused.
    const bool partial = o.areas == area::kEeprom || (o.areas & (area::kProgramMemory | area::kEeprom)) == 0;
    if (!whole && !partial)
      return Fail(
          fmt::format("{}: program memory goes with the ID and the configuration word "
                      "(--area=program,id,config, and eeprom with it), or name id, config or eeprom alone",
                      command->name));
  }
  // Comes before the check on the data area, so a part that cannot be bulk-erased gets this reason
  // whichever area was named.
  if (o.subcommand == Subcommand::Erase && o.device && !o.device->bulkErase)
    return Fail(fmt::format("erase: the {} cannot be bulk-erased (an EPROM part is erased with ultraviolet light)",
                            o.device->name));
  // Only the data area is refused for lack of an EEPROM; "erase all" is let through.
  if (o.subcommand == Subcommand::Erase && o.eraseArea == EraseArea::Data && o.device && !HasDataEeprom(*o.device))
    return Fail(fmt::format("erase data: the {} has no data EEPROM", o.device->name));

  // The two clashes over "-" are read with --json, where both would write to standard output, and
  // production waiting for Enter, where both would read standard input.
  if (o.file == "-") {
    if (o.subcommand == Subcommand::Read && o.json)
      return Fail("read - writes the HEX file on standard output, which --json needs for itself");
    if (o.subcommand == Subcommand::Production && (o.wait == WaitMode::Any || o.wait == WaitMode::Enter))
      return Fail(
          "production - reads the HEX file from standard input, where Enter would be pressed: "
          "give --wait=blank or --wait=none");
  }
  if (o.subcommand == Subcommand::Production) {
    // 0 can only mean that --count was not typed, since Apply refuses it as a value.
    if (o.count == 0) return Fail("production needs the number of parts: --count=N");
    if (o.serial && o.id) return Fail("--serial and --id exclude each other: the serial number goes into the ID");
    // The last serial is the first plus count minus 1: FFFE with two parts ends at FFFF and
    // passes, with three it is refused. A start of 0 leaves room for the full 65536 parts.
    if (o.serial && static_cast<long>(*o.serial) + o.count - 1 > 0xFFFF)
      return Fail(
          fmt::format("--serial={:04X} with --count={} runs past FFFF, the highest serial number", *o.serial, o.count));
  }
  return o;
}

}  // namespace

// The entry point for callers. A success passes through unchanged; only a refusal is rewritten.
Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args) {
  auto parsed = ParseCliOptionsAsGiven(args);
  // The refusals quote what was typed, which may carry escape sequences.
  if (!parsed) return Fail(Printable(parsed.error()));
  return parsed;
}

std::string CliUsageText() {
  // The text is a format string: the {} near its end takes the simulator's own help, and a literal
  // brace added to it would have to be doubled.
  return fmt::format(
      R"(Usage: vornix-cli [OPTIONS] --device=NAME COMMAND [ARGUMENT] [COMMAND OPTIONS]

Programs, verifies and reads PIC16C6x/7x/8x parts in the Vornix programmer on a
parallel port, for scripts and production benches. The rules are those of the
interactive program vornix: the same exchanges, checksums, file layout and
messages, printed as "TITLE: text" lines. Nothing waits for a key; questions
are answered by options. Any file name will do; "-" is standard input (info,
program, verify, production) or standard output (read).

Commands:
  info FILE.HEX        the file for the device: checksum under each code
                       protection the device offers, ID, configuration word
                       field by field (no programmer needed)
  program FILE.HEX     blank-check, program and verify the part
  verify FILE.HEX      compare the part with the file
  read OUT.HEX         read the part into an Intel HEX file
  blank                blank-check the part
  erase program|data|all
                       bulk-erase an electrically erasable part
  config               read and decode the part's configuration memory
  serial               the programmer's firmware serial number
  production FILE.HEX --count=N
                       program and verify N parts one after another
  ports                the parallel ports: LPT number, device, base address,
                       modes, whether this user can open each (and if not,
                       why), and where a programmer answers

Options:
  -d, --device=NAME    the device: 16C64, 16C71, 16C74 or 16C84 (a "PIC" in
                       front is allowed); required except for serial
      --force-device   accept a device the device list shows greyed out, with
                       the catalogue's sizes
      --simulate[=OPTIONS]
                       use a simulated programmer instead of a port; give it
                       once for each simulated programmer (see below)
      --port=ppdev|direct|direct:ADDR[,ADDR...]
                       how real ports are reached (default ppdev); direct:
                       gives LPT1.. their base addresses (hex) outright
      --lpt=N[,N...]   the programmer's port, LPT1 to LPT3 (default: the first
                       port where a programmer answers); several ports for
                       production only
      --standard       treat the port as a standard one (no bidirectional test)
      --json           print one JSON object on standard output instead of text
                       (schema 1: the manual page's JSON OUTPUT)
  -q, --quiet          no progress and no success messages
  -v, --verbose        list every differing word of a failed verify
  -h, --help           print this text and exit
  -V, --version        print the version and exit

Options of program, verify and read:
      --area=AREA[,AREA...]
                       the areas covered: program (program memory), id,
                       config (the configuration word), eeprom (the data
                       EEPROM); program memory goes with id and config, or
                       id, config or eeprom go alone. Default for program
                       and verify: program,id,config, so that verify covers
                       what program wrote; for read: all of them
      --eeprom         add the data EEPROM (16C84) to the areas

Options of program:
      --smart          program only up to the highest 256-word block that
                       differs from the part (the Smart-Vornix algorithm)
      --id=checksum|HHHHHHHH
                       the ID: the buffer's checksum, or two hex digits for
                       each of the four ID locations (each 7F at most);
                       default: the file's ID
      --patch          program an EPROM part that is not blank (an EPROM cell
                       can only go from 1 to 0)

Options of production (and --eeprom and --id as for program):
      --count=N        the number of parts, failures included
      --serial=HHHH    each part's ID carries the next serial number instead
                       of the file's ID: four hex digits, one per ID location;
                       a part that fails gives its number to the next part
      --log=FILE       append one CSV line per part to FILE, each on the disk
                       before the next part: time (ISO 8601 with the UTC
                       offset), port, serial, checksum, outcome; a new file
                       starts with that header line
      --wait=any|enter|blank|none
                       what to wait for between parts: Enter on standard input
                       or a blank part in the socket (any, the default), only
                       one of them, or nothing
      --no-wait        the same as --wait=none
  A programmer that stops answering fails its part; with a wait for Enter
  the operator is asked to check it and it goes on after the next Enter,
  otherwise it takes no more parts.
  With --lpt=1,2,3 the job runs on several programmers at once, one progress
  line each; Enter releases every programmer that waits. Without a terminal,
  each line of standard input releases one wait of each programmer, so feed
  it newlines (yes '' | vornix-cli ...), or use --no-wait when a handler
  changes the parts.

Simulated programmers: each --simulate puts one in the PC, on its lpt= port
(default LPT1). A single --simulate without lpt= puts one on every port that
--lpt names, each with its own part built from the same options (state= then
keeps port N's part in FILE.lptN). During production the
simulated operator puts a fresh erased part in the socket after each part; the
options (stuck=, protected, image=) describe the first part only.
{}
Exit status:
  0  success
  1  the part failed: verify differences, not blank, programming error,
     code-protected
  2  usage error or a bad file (missing, unreadable, damaged records,
     larger than the device)
  3  no programmer, or a communication failure
  4  standard output or the production log could not be written (takes
     precedence over 1 to 3)
  128+N  ended by signal N: SIGINT (130), SIGTERM (143), SIGHUP or SIGQUIT
     unwind the exchange in hand, power the programmer down, log the parts
     in the sockets and print the summary first; the same signal again
     ends the program at once
  With several programmers the exit status is the worst of them.
)",
      sim::SimHelpText());
}

}  // namespace vornix::cli

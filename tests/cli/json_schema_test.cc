// The --json document of every command in each way it can end: one JSON
// document (read by a real parser), schema version 1, the same keys in the
// same order whatever the outcome, one outcome vocabulary, the file as given,
// and addresses as four hex digits. The key lists are the manual page's.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "buffer/buffer_ops.h"
#include "cli_process.h"
#include "device/device_lookup.h"

namespace vornix::cli::testing {
namespace {

using vornix::testing::Device;
using Keys = std::vector<std::string>;

// The order counts as much as the names, because the test compares whole lists with the keys as
// they came.
const Keys kCommon = {"schema", "command", "outcome",      "exit_code", "device",
                      "file",   "error",   "error_number", "messages"};

Keys KeysOf(const std::string& command) {
  // The empty name is for command lines refused before a command was settled; such a document has
  // the common keys and no more.
  static const std::map<std::string, Keys> kCommands = {
      {"info",
       {"program_words", "program_words_not_erased", "eeprom_bytes_not_erased", "checksum", "protection", "checksums",
        "id", "config"}},
      {"program", {"port", "port_type", "checksum", "id", "reason", "failing_areas", "areas", "first_difference"}},
      {"verify", {"port", "port_type", "checksum", "id", "reason", "failing_areas", "areas", "first_difference"}},
      {"read", {"port", "port_type", "checksum", "id"}},
      {"blank", {"port", "port_type", "reason", "failing_areas"}},
      {"erase", {"port", "port_type"}},
      {"config", {"port", "port_type", "words", "config"}},
      {"serial", {"port", "port_type", "software_serial", "firmware_serial"}},
      {"production", {"checksum", "count", "passed", "failed", "parts", "summary"}},
      {"ports", {"ports"}},
      {"", {}},
  };
  Keys keys = kCommon;
  // at() throws for a command missing from the table, so a new command cannot pass the test
  // without its key list.
  const Keys& more = kCommands.at(command);
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Every address the document holds, in keys and in "address" values.
void CheckAddresses(const testjson::Value& v, const std::string& where) {
  // regex_match needs the whole text to fit, so lower-case digits, a "0x" prefix or a fifth digit
  // fail.
  static const std::regex kAddress("[0-9A-F]{4}");
  for (const auto& [key, member] : v.members) {
    // An "address" must be a string: a null or a number leaves `text` empty, which does not match.
    if (key == "address") {
      EXPECT_TRUE(std::regex_match(member.text, kAddress)) << where << ": " << member.text;
    }
    // The keys of a "words" object are themselves addresses. Under the same name a value of
    // another kind is passed over here.
    if (key == "words" && member.kind == testjson::Value::Kind::Object) {
      for (const std::string& k : member.keys) {
        EXPECT_TRUE(std::regex_match(k, kAddress)) << where << ": " << k;
      }
    }
    // Descends into members here and into array items below; plain values have neither, which ends
    // the recursion.
    CheckAddresses(member, where);
  }
  for (const auto& item : v.items) CheckAddresses(item, where);
}

class JsonSchema : public CliTest {};

TEST_F(JsonSchema, EveryCommandInEveryOutcomeHasItsKeys) {
  Buffer b = Erased(Device("16C84"));
  for (int a = 0; a < 16; ++a) b.program[a] = static_cast<std::int16_t>(0x2800 + a);
  b.config = 0x3FF9;
  Hex("fw.hex", b, Device("16C84"));
  // Word 0x500 is 1280, beyond the 1024 words of the 16C84 that all the cases run with, so
  // programming this file must end as bad_input.
  Buffer big = Erased(Device("16C74"));
  big.program[0x500] = 0x1234;
  Hex("big.hex", big, Device("16C74"));
  // Leaves a programmed part in used.state. The `used` cases below start from it, to verify
  // cleanly and to fail the blank check, so this has to come before the loop and succeed.
  ASSERT_EQ(Cli({"--simulate=state=used.state,erased", "-d", "16C84", "-q", "program", "fw.hex"}).code, 0);

  // `sim` begins with an erased part in each run: the blank check passes on it, though an earlier
  // case has programmed one. `none` finds no programmer, and `used` picks up the saved part.
  const std::string sim = "--simulate", none = "--simulate=no-power", used = "--simulate=state=used.state";
  struct Case {
    std::vector<std::string> args;
    std::string command, outcome;
  };
  const Case cases[] = {
      {{"info", "fw.hex"}, "info", "success"},
      {{"info", "missing.hex"}, "info", "bad_input"},
      {{sim, "program", "fw.hex"}, "program", "success"},
      {{"--simulate=stuck=3", "program", "fw.hex"}, "program", "failed"},
      {{sim, "program", "big.hex"}, "program", "bad_input"},
      {{none, "program", "fw.hex"}, "program", "no_programmer"},
      {{used, "verify", "fw.hex"}, "verify", "success"},
      {{sim, "verify", "fw.hex"}, "verify", "failed"},
      {{none, "verify", "fw.hex"}, "verify", "no_programmer"},
      {{sim, "read", "r.hex"}, "read", "success"},
      {{sim, "read", "nodir/r.hex"}, "read", "bad_input"},
      {{none, "read", "r.hex"}, "read", "no_programmer"},
      {{sim, "blank"}, "blank", "success"},
      {{used, "blank"}, "blank", "failed"},
      {{none, "blank"}, "blank", "no_programmer"},
      {{sim, "erase", "all"}, "erase", "success"},
      {{none, "erase", "all"}, "erase", "no_programmer"},
      {{used, "config"}, "config", "success"},
      {{none, "config"}, "config", "no_programmer"},
      {{sim, "serial"}, "serial", "success"},
      {{none, "serial"}, "serial", "no_programmer"},
      {{sim, "production", "fw.hex", "--count=2", "--no-wait"}, "production", "success"},
      {{"--simulate=stuck=3", "production", "fw.hex", "--count=1"}, "production", "failed"},
      {{sim, "production", "missing.hex", "--count=1"}, "production", "bad_input"},
      {{none, "production", "fw.hex", "--count=1"}, "production", "no_programmer"},
      {{sim, "ports"}, "ports", "success"},
      // Refused command lines answer with a document too.
      {{"--bogus"}, "", "bad_input"},
      {{"program"}, "", "bad_input"},
  };
  // One table serves two checks: the document's exit_code and the exit status of the process must
  // both agree with the outcome.
  const std::map<std::string, int> kCodes = {{"success", 0}, {"failed", 1}, {"bad_input", 2}, {"no_programmer", 3}};
  for (const Case& c : cases) {
    // The common options go in front, so --json has already been given when a case is refused for
    // "--bogus" or for a missing file name.
    std::vector<std::string> args = {"--device=16C84", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string where = fmt::format("{}", fmt::join(args, " "));
    const Ran r = Cli(args);
    // The document must be the whole output, on a single line; ASSERT stops here, as there is no
    // point in parsing anything else.
    ASSERT_EQ(r.lines().size(), 1u) << where << "\n" << r.out << r.err;
    testjson::Value v;
    // The parser's exception becomes a test failure that shows the command line and the output.
    ASSERT_NO_THROW(v = r.json()) << where << "\n" << r.out;
    EXPECT_EQ(v.keys, KeysOf(c.command)) << where << "\n" << r.out;
    EXPECT_EQ(v["schema"].number, 1) << where;
    EXPECT_EQ(v["outcome"].text, c.outcome) << where << "\n" << r.out << r.err;
    EXPECT_EQ(v["exit_code"].number, kCodes.at(c.outcome)) << where;
    EXPECT_EQ(r.code, kCodes.at(c.outcome)) << where;
    // Without a command there is no name to report, so the key is null and the error text has to
    // carry the explanation.
    if (c.command.empty()) {
      EXPECT_TRUE(v["command"].isNull()) << where;
      EXPECT_FALSE(v["error"].text.empty()) << where;
    } else {
      EXPECT_EQ(v["command"].text, c.command) << where;
    }
    EXPECT_EQ(v["messages"].kind, testjson::Value::Kind::Array) << where;
    // The file as given, never upper-cased; null for the commands without one.
    const auto file =
        std::find_if(c.args.begin(), c.args.end(), [](const std::string& a) { return a.ends_with(".hex"); });
    // The first argument ending in ".hex" is the file. It must come back even if it cannot be
    // opened, as with missing.hex or nodir/r.hex.
    if (file != c.args.end()) {
      EXPECT_EQ(v["file"].text, *file) << where;
    } else {
      EXPECT_TRUE(v["file"].isNull()) << where;
    }
    // Commands other than production have no "parts"; a missing member reads as null with no
    // items, so the loop does nothing for them.
    for (const auto& part : v["parts"].items) {
      EXPECT_TRUE(part["outcome"].text == "success" || part["outcome"].text == "failed") << where;
      EXPECT_EQ(part.keys, (Keys{"part", "port", "serial", "checksum", "outcome", "reason", "serial_tried", "time"}))
          << where;
    }
    // Runs on failed and refused documents too, so an address in any of them has to keep the
    // four-digit form.
    CheckAddresses(v, where);
  }
}

}  // namespace
}  // namespace vornix::cli::testing

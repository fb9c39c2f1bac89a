/*
 * Checks how the text after --simulate becomes a SimOptions value or an error message. Accepted
 * texts are compared as whole structures against the defaults plus the changes each case names, so
 * a side effect on another field fails too. Refused texts must give a message with a telling
 * fragment and the common prefix. A last test holds the help text to the option list and to 80
 * columns.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace vornix::sim {
namespace {

// What an empty text must parse to: one port fitted, LPT1. The lpt= and ports= cases change this
// array, so it is spelled out here.
SimOptions Defaults() {
  SimOptions o;
  o.ports = {true, false, false};
  return o;
}

TEST(SimOptions, ParsesEveryOption) {
  struct Case {
    const char* text;
    // An empty function marks a text that must be refused; the loop below tests for that before
    // calling it.
    std::function<void(SimOptions&)> expect;  // changes from the defaults
  };
  // Option names, part names and port types are accepted in either case, with the part stored in
  // the catalogue's spelling. A repeated option keeps its last value: slow=1,slow=3 gives 3.
  const Case cases[] = {
      {"", [](SimOptions&) {}},
      {"part=16C74", [](SimOptions& o) { o.part = "16C74"; }},
      {"part=16c64", [](SimOptions& o) { o.part = "16C64"; }},
      {"image=/tmp/a,b.HEX", nullptr},  // a comma splits the list: "b.HEX" is unknown
      {"image=/tmp/BLINK.HEX", [](SimOptions& o) { o.image = "/tmp/BLINK.HEX"; }},
      {"state=part.state", [](SimOptions& o) { o.state = "part.state"; }},
      {"log=/tmp/wire.log", [](SimOptions& o) { o.logFile = "/tmp/wire.log"; }},
      {"protected", [](SimOptions& o) { o.protect = true; }},
      {"erased", [](SimOptions& o) { o.erased = true; }},
      {"port=standard", [](SimOptions& o) { o.port = PortType::Standard; }},
      {"PORT=Bidirectional", [](SimOptions&) {}},
      {"lpt=3",
       [](SimOptions& o) {
         o.lpt = 3;
         // Without ports=, the chosen port is the only one fitted, so LPT1 disappears.
         o.ports = {false, false, true};
       }},
      {"ports=1+2",
       [](SimOptions& o) {
         o.ports = {true, true, false};
       }},
      {"lpt=2,ports=3+2",
       [](SimOptions& o) {
         o.lpt = 2;
         // The order in ports= does not matter: 3+2 sets the second and third entries.
         o.ports = {false, true, true};
       }},
      // clang-format off
      {"serial=16383", [](SimOptions& o) { o.serialNumber = 16383; }},
      {"serial=0", [](SimOptions& o) { o.serialNumber = 0; }},
      {"no-power", [](SimOptions& o) { o.noPower = true; }},
      {"pull-after=0", [](SimOptions& o) { o.pullAfter = 0; }},
      {"pull-after=1200", [](SimOptions& o) { o.pullAfter = 1200; }},
      {"power-off-after=0", [](SimOptions& o) { o.powerOffAfter = 0; }},
      {"power-off-after=77", [](SimOptions& o) { o.powerOffAfter = 77; }},
      {"pull-after=5,replug=1", [](SimOptions& o) { o.pullAfter = 5; o.replug = 1; }},
      {"power-off-after=5,replug=3", [](SimOptions& o) { o.powerOffAfter = 5; o.replug = 3; }},
      {"no-power,replug=2", [](SimOptions& o) { o.noPower = true; o.replug = 2; }},
      {"eestuck=3F", [](SimOptions& o) { o.eepromStuck = 0x3F; }},
      {"eestuck=0x0", [](SimOptions& o) { o.eepromStuck = 0; }},
      {"status236", [](SimOptions& o) { o.programStatus236 = true; }},
      {"CONFIG236", [](SimOptions& o) { o.configStatus236 = true; }},
      {"stuck=3FF", [](SimOptions& o) { o.stuck = 0x3FF; }},
      {"stuck=0x1a", [](SimOptions& o) { o.stuck = 0x1A; }},
      {"slow=25", [](SimOptions& o) { o.slow = 25; }},
      {"iterations=25", [](SimOptions& o) { o.iterations = 25; }},
      {"iterations=255", [](SimOptions& o) { o.iterations = 255; }},
      // clang-format on
      {"part=16C74,stuck=FFF,port=standard,slow=2",
       [](SimOptions& o) {
         o.part = "16C74";
         // FFF is the last word of the 16C74 and lies beyond the default 16C84's 3FF, so the range
         // must be checked against the part named in the same text.
         o.stuck = 0xFFF;
         o.port = PortType::Standard;
         o.slow = 2;
       }},
      {"slow=1,slow=3", [](SimOptions& o) { o.slow = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = ParseSimOptions(c.text);
    if (!c.expect) {
      EXPECT_FALSE(r.ok());
      continue;
    }
    SimOptions want = Defaults();
    c.expect(want);
    // ASSERT, because the value is dereferenced on the next line.
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, want);
  }
}

TEST(SimOptions, RejectsWhatItCannotUseWithAMessageNamingTheProblem) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Many cases sit one step outside a limit: eestuck=40 is byte 64 of a 64-byte EEPROM, stuck=400
  // is word 1024 of 1024, and 16384 is one more than fourteen bits hold. Others are wrong only in
  // combination: ports=2 leaves out the default LPT1, and replug=1 needs a pulled cable, a power
  // cut or no-power beside it.
  const Case cases[] = {
      {"part=16C99", "unknown part '16C99'"},
      {"part=", "needs a value"},
      {"part", "needs a value"},
      {"image=", "needs a value"},
      {"log", "needs a value"},
      {"colour=red", "unknown option 'colour=red'"},
      {"erased=yes", "takes no value"},
      {"protected,", "empty option"},
      {",erased", "empty option"},
      {"erased,,protected", "empty option"},
      {"port=ecp", "'bidirectional' or 'standard'"},
      {"lpt=4", "lpt must be 1, 2 or 3"},
      {"lpt=0", "lpt must be 1, 2 or 3"},
      {"lpt=x", "lpt must be 1, 2 or 3"},
      {"ports=1+4", "LPT numbers 1 to 3"},
      {"ports=1+", "LPT numbers 1 to 3"},
      {"ports=2", "LPT1 is not in ports="},
      {"serial=16384", "0 to 16383"},
      {"serial=-1", "0 to 16383"},
      {"pull-after=many", "pull-after must be"},
      {"pull-after=99999999999999999999", "pull-after must be"},
      {"power-off-after=x", "power-off-after must be"},
      {"replug=1", "replug needs something to come back from"},
      {"pull-after=3,replug=0", "replug must be a decimal number from 1"},
      {"pull-after=3,replug", "needs a value"},
      {"eestuck=40", "outside the 16C84's data EEPROM (0 to 3F)"},
      {"eestuck=zz", "hexadecimal address"},
      {"part=16C74,eestuck=1", "the 16C74 has no data EEPROM"},
      {"status236=1", "takes no value"},
      {"config236=yes", "takes no value"},
      {"stuck=G0", "hexadecimal address"},
      {"stuck=400", "outside the 16C84's program memory (0 to 3FF)"},
      {"part=16C620,stuck=200", "outside the 16C620's"},
      {"slow=1.5", "slow must be"},
      {"iterations=0", "1 to 255"},
      {"iterations=256", "1 to 255"},
      {"iterations", "needs a value"},
      {"slow=2000000", "slow must be"},
      {"part=16C70,protected", "no code protection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = ParseSimOptions(c.text);
    ASSERT_FALSE(r.ok());
    const std::string& m = r.error();
    EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    // Every message names the command-line option it came from, whichever check refused the text.
    EXPECT_TRUE(m.starts_with("--simulate: ")) << m;
  }
}

TEST(SimOptions, HelpNamesEveryOption) {
  const std::string_view help = SimHelpText();
  for (const char* name :
       {"--simulate", "part=",  "image=",   "state=",    "log=",      "protected",   "erased",
        "port=",      "lpt=",   "ports=",   "serial=",   "no-power",  "pull-after=", "power-off-after=",
        "replug=",    "stuck=", "eestuck=", "status236", "config236", "slow=",       "iterations="})
    EXPECT_NE(help.find(name), std::string_view::npos) << name;
  // Walks the text line by line; the length leaves out the newline itself.
  for (std::size_t p = 0, nl; p < help.size(); p = nl + 1) {
    nl = help.find('\n', p);
    // A last line without a newline ends at the end of the text. Without this, npos + 1 would wrap
    // to 0 and the loop would start over for ever.
    if (nl == std::string_view::npos) nl = help.size();
    EXPECT_LE(nl - p, 80u) << help.substr(p, nl - p);
  }
}

}  // namespace
}  // namespace vornix::sim

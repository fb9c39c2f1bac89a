/*
 * Feeds argument lists to ParseCliOptions, and device names and simulator texts to the helpers
 * ResolveDevice and SimulatorTexts, then checks the options or the refusal that comes back. No
 * process is started and no programmer is opened. Parsed and Refused wrap the parser for the two
 * outcomes; both record a failure without stopping the test, so one wrong row does not hide the
 * rows after it. Refusals are matched by a fragment of their message, which leaves the rest of the
 * wording free to change.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ports.h"

namespace vornix::cli {
namespace {

using Args = std::vector<std::string>;

// An unexpected refusal is reported with its message, then default options are returned, so the
// caller goes on and its later expectations may fail as a consequence. Look at the first failure.
CliOptions Parsed(const Args& args) {
  auto r = ParseCliOptions(args);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  return r.ok() ? *r : CliOptions{};
}

// If the parser accepts the arguments after all, the result holds no error to read; the text
// returned instead contains none of the fragments callers look for, so their search fails too.
std::string Refused(const Args& args) {
  auto r = ParseCliOptions(args);
  EXPECT_FALSE(r.ok());
  return r.ok() ? "" : r.error();
}

TEST(CliOptions, OptionsAnywhereAroundTheCommandInBothSpellings) {
  // The value of --simulate itself contains an equals sign, so only the first one separates name
  // from value. The short options -q and -v share one dash, and the lower-case device and ID words
  // must come back in upper case.
  const CliOptions o = Parsed({"--simulate=part=16C74", "program", "--device", "16c74", "--smart", "FW.HEX",
                               "--id=checksum", "-qv", "--lpt=LPT2"});
  EXPECT_EQ(o.subcommand, Subcommand::Program);
  EXPECT_EQ(o.file, "FW.HEX");
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(o.device, nullptr);
  EXPECT_EQ(o.device->name, "16C74");
  EXPECT_TRUE(o.smart);
  EXPECT_EQ(o.id, "CHECKSUM");
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.lpts, std::vector<int>{2});
  ASSERT_EQ(o.simulate.size(), 1u);
  EXPECT_EQ(o.simulate[0], "part=16C74");

  // Abbreviations that name one option, "--" before an operand that looks
  // like an option, a device with "PIC" in front, -d with its value glued.
  const CliOptions a = Parsed({"--dev=PIC16C84", "--sim", "read", "--", "-odd-name.hex"});
  EXPECT_EQ(a.device->name, "16C84");
  EXPECT_EQ(a.file, "-odd-name.hex");
  // A bare --simulate must not take the next word as its value: read stays the command, and the
  // entry recorded shows that the option was given.
  EXPECT_EQ(a.simulate, std::vector<std::string>{""});
  EXPECT_EQ(Parsed({"-d16C71", "blank"}).device->name, "16C71");
}

TEST(CliOptions, EachCommandWithItsOperand) {
  struct Case {
    Args args;
    Subcommand subcommand;
    std::string file;
  };
  const Case cases[] = {
      {{"-d", "16C84", "info", "a.hex"}, Subcommand::Info, "a.hex"},
      {{"-d", "16C84", "verify", "a.hex"}, Subcommand::Verify, "a.hex"},
      {{"-d", "16C84", "read", "out.hex"}, Subcommand::Read, "out.hex"},
      {{"-d", "16C84", "blank"}, Subcommand::Blank, ""},
      {{"-d", "16C84", "config"}, Subcommand::Config, ""},
      {{"serial"}, Subcommand::Serial, ""},
      {{"-d", "16C84", "production", "a.hex", "--count=3"}, Subcommand::Production, "a.hex"},
  };
  for (const Case& c : cases) {
    const CliOptions o = Parsed(c.args);
    // The label for a failing row is the command word: index 2 after "-d 16C84", or index 0 for
    // serial, which has a single argument.
    EXPECT_EQ(o.subcommand, c.subcommand) << c.args[c.args.size() > 2 ? 2 : 0];
    EXPECT_EQ(o.file, c.file);
  }
  EXPECT_EQ(Parsed({"-d", "16C84", "erase", "program"}).eraseArea, EraseArea::Program);
  // The area word is matched without regard to case.
  EXPECT_EQ(Parsed({"-d", "16C84", "erase", "DATA"}).eraseArea, EraseArea::Data);
  EXPECT_EQ(Parsed({"-d", "16C84", "erase", "all"}).eraseArea, EraseArea::All);
}

TEST(CliOptions, HelpAndVersionWinOverAMissingCommand) {
  EXPECT_TRUE(Parsed({"--help"}).help);
  // program without a file is refused on its own, as the table of refusals shows; -h has to win
  // before that check.
  EXPECT_TRUE(Parsed({"program", "-h"}).help);
  EXPECT_TRUE(Parsed({"--version"}).version);
  EXPECT_TRUE(Parsed({"-V"}).version);
}

TEST(CliOptions, RefusalsNameWhatIsWrong) {
  struct Case {
    Args args;
    std::string says;
  };
  // Apart from the row under test, a row should be acceptable; otherwise another check may answer
  // first with a different message. Some limits show in the numbers: --count=2 with --serial=FFFF
  // would need FFFF and 10000, one past four digits. The 16C83 is refused even with
  // --force-device, since forcing cannot supply a missing memory size.
  const Case cases[] = {
      {{}, "no command"},
      {{"-d", "16C84", "frob"}, "unknown command 'frob'"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--s", "info"}, "ambiguous"},
      {{"-d", "16C84", "program"}, "program needs a HEX file"},
      {{"-d", "16C84", "read"}, "read OUT.HEX"},
      {{"-d", "16C84", "erase"}, "erase program, erase data or erase all"},
      {{"-d", "16C84", "erase", "everything"}, "not 'everything'"},
      {{"-d", "16C84", "blank", "extra"}, "'extra' is one too many"},
      {{"blank"}, "needs the device"},
      {{"-d", "16C99", "blank"}, "no such device; the device list offers 16C64, 16C71, 16C74, 16C84"},
      {{"-d", "16C61", "blank"}, "--force-device"},
      {{"-d", "16C83", "--force-device", "blank"}, "no program memory size"},
      {{"-d", "16C84", "--smart", "verify", "a.hex"}, "--smart applies to program only, not to verify"},
      {{"-d", "16C84", "--count=3", "program", "a.hex"}, "--count applies to production only"},
      {{"-d", "16C84", "--id=01020304", "read", "x.hex"}, "--id applies to program and production only"},
      {{"-d", "16C84", "--id=0102030", "program", "a.hex"}, "eight hexadecimal digits"},
      {{"-d", "16C84", "--id=0102038G", "program", "a.hex"}, "eight hexadecimal digits"},
      {{"-d", "16C84", "--id=01020380", "program", "a.hex"}, "Each of the four ID values must be '7F' or less."},
      {{"-d", "16C64", "--eeprom", "program", "a.hex"}, "the 16C64 has no data EEPROM"},
      {{"-d", "16C74", "erase", "all"}, "cannot be bulk-erased"},
      {{"-d", "16C84", "--lpt=4", "blank"}, "1 to 3"},
      {{"-d", "16C84", "--lpt=1,1", "production", "a.hex", "--count=2"}, "LPT1 twice"},
      {{"-d", "16C84", "--lpt=1,2", "blank"}, "production only"},
      {{"-d", "16C84", "--simulate", "--port=ppdev", "blank"}, "exclude each other"},
      {{"-d", "16C84", "--port=lpt1", "blank"}, "ppdev, direct or direct:ADDR"},
      {{"-d", "16C84", "--simulate=bogus", "blank"}, "--simulate: unknown option 'bogus'"},
      {{"-d", "16C84", "production", "a.hex"}, "--count=N"},
      {{"-d", "16C84", "production", "a.hex", "--count=0"}, "from 1 to 65536"},
      {{"-d", "16C84", "production", "a.hex", "--count=2", "--serial=12345"}, "one to four hexadecimal digits"},
      {{"-d", "16C84", "production", "a.hex", "--count=2", "--serial=FFFF"}, "runs past FFFF"},
      {{"-d", "16C84", "production", "a.hex", "--count=2", "--serial=1", "--id=checksum"}, "exclude each other"},
      {{"-d", "16C84", "production", "a.hex", "--count=2", "--wait=later"}, "any, enter, blank or none"},
      {{"-d", "16C84", "production", "a.hex", "--count=2", "--wait=any", "--no-wait"}, "exclude each other"},
      {{"-d", "16C84", "--json=yes", "blank"}, "takes no value"},
      {{"-d", "16C84", "blank", "--device"}, "needs a value"},
  };
  for (const Case& c : cases) {
    const std::string error = Refused(c.args);
    EXPECT_NE(error.find(c.says), std::string::npos) << "said: " << error << "\nexpected: " << c.says;
  }
}

TEST(CliOptions, ProductionOptions) {
  const CliOptions o = Parsed({"-d", "16C84", "production", "a.hex", "--count", "20", "--serial=0x00FF",
                               "--log=parts.csv", "--no-wait", "--lpt=1,2,3", "--eeprom"});
  EXPECT_EQ(o.count, 20);
  // The serial is read as hexadecimal, and the 0x in front does not count towards its four digits:
  // 0x00FF gives 255. The count above is decimal.
  EXPECT_EQ(o.serial, 0xFF);
  EXPECT_EQ(o.log, "parts.csv");
  EXPECT_EQ(o.wait, WaitMode::None);
  EXPECT_EQ(o.lpts, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(o.eeprom);
  // Without --wait or --no-wait, a production run waits for any key.
  EXPECT_EQ(Parsed({"-d", "16C84", "production", "a.hex", "--count=1"}).wait, WaitMode::Any);
  EXPECT_EQ(Parsed({"-d", "16C84", "production", "a.hex", "--count=1", "--wait=ENTER"}).wait, WaitMode::Enter);
  // The last serial a run can give out is FFFF.
  EXPECT_EQ(Parsed({"-d", "16C84", "production", "a.hex", "--count=2", "--serial=FFFE"}).serial, 0xFFFE);
}

TEST(CliOptions, DevicesAndForcing) {
  EXPECT_EQ(Parsed({"--device=16C61", "--force-device", "blank"}).device->name, "16C61");
  // The result wraps a pointer to the device, hence the double dereference below. The PIC prefix
  // is dropped in either case, as on the command line.
  auto d = ResolveDevice("pic16c71", false);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ((*d)->name, "16C71");
  EXPECT_FALSE(ResolveDevice("14000", true).ok());  // no size in the catalogue
  EXPECT_TRUE(ResolveDevice("16C620", true).ok());
}

TEST(CliOptions, OneSimulatedProgrammerForEachPort) {
  using Texts = std::vector<std::string>;
  // A --simulate that names no port serves every port of --lpt, each part in
  // a state file of its own.
  auto each = SimulatorTexts({"part=16C74,State=p.state"}, {1, 3});
  // One text becomes two, in the order of the port list. Each gets its port appended as lpt=N, and
  // the state path gets the suffix .lptN, so that two simulated parts never write to the same
  // file. The key is recognised as State too.
  ASSERT_TRUE(each.ok());
  EXPECT_EQ(*each, (Texts{"part=16C74,State=p.state.lpt1,lpt=1", "part=16C74,State=p.state.lpt3,lpt=3"}));
  // One port: the file keeps its name.
  EXPECT_EQ(*SimulatorTexts({"state=p.state"}, {2}), (Texts{"state=p.state,lpt=2"}));
  EXPECT_EQ(*SimulatorTexts({""}, {}), (Texts{""}));
  // Given one by one, they stay as given; two on one port are refused.
  EXPECT_EQ(*SimulatorTexts({"lpt=2", "stuck=3"}, {1, 2}), (Texts{"lpt=2", "stuck=3"}));
  // The port is found whatever the case of its key and whatever options follow it, so LPT=2,erased
  // collides with lpt=2.
  auto twice = SimulatorTexts({"lpt=2", "LPT=2,erased"}, {});
  ASSERT_FALSE(twice.ok());
  EXPECT_NE(twice.error().find("two simulated programmers on LPT2"), std::string::npos);
  EXPECT_FALSE(SimulatorTexts({"", ""}, {}).ok());  // both on LPT1
}

TEST(CliOptions, UsageGivesTheExitCodesAndTheNonInteractiveProduction) {
  // These fragments include the spacing of the exit code table, two blanks after each number, so
  // realigning that table in the usage text means changing them here as well.
  const std::string usage = CliUsageText();
  for (const char* text : {"0  success", "1  the part failed", "2  usage error or a bad file",
                           "3  no programmer, or a communication failure", "--no-wait", "--json", "--quiet",
                           "--force-device", "yes '' | vornix-cli", "stuck=ADDR", "production FILE.HEX --count=N"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace vornix::cli

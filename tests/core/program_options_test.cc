#include "core/program_options.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

// The options of a command line that parses.
ProgramOptions Parsed(const std::vector<std::string>& args) {
  auto r = ParseProgramOptions(args);
  if (!r.ok()) {
    ADD_FAILURE() << r.error();
    return {};
  }
  return *r;
}

// The error of one that does not; "" when it parses.
std::string ErrorOf(const std::vector<std::string>& args) {
  auto r = ParseProgramOptions(args);
  return r.ok() ? "" : r.error();
}

TEST(ProgramOptions, OwnOptionsAreTakenOutAndTheRestIsTheCommandLine) {
  const ProgramOptions o = Parsed({"p84", "--simulate", "blink.hex", "osc:xt"});
  ASSERT_TRUE(o.simulate.has_value());
  EXPECT_EQ(*o.simulate, "");
  EXPECT_EQ(o.commandLine, "p84 blink.hex osc:xt") << "as typed: the classic reading upper-cases it";
  EXPECT_FALSE(o.help);
}

TEST(ProgramOptions, HelpVersionAndErrors) {
  EXPECT_TRUE(Parsed({"--help"}).help);
  EXPECT_TRUE(Parsed({"--version"}).version);
  EXPECT_EQ(Parsed({}).commandLine, "");
  EXPECT_NE(ErrorOf({"--frobnicate"}).find("--frobnicate"), std::string::npos);
  EXPECT_EQ(ErrorOf({"--simulate=bogus"}), "vornix: --simulate: unknown option 'bogus'; see --help for the list");
  EXPECT_FALSE(ErrorOf({"--simulate=nonsense=1"}).empty());
  const ProgramOptions sim = Parsed({"--simulate=part=16C64"});
  EXPECT_EQ(sim.simulate, "part=16C64");
}

TEST(ProgramOptions, PortBackend) {
  EXPECT_EQ(Parsed({}).port, PortBackend::Ppdev);
  EXPECT_EQ(Parsed({"--port=direct"}).port, PortBackend::Direct);
  EXPECT_EQ(Parsed({"--port=direct"}).directBases, (std::array<std::uint16_t, 3>{}));
  const ProgramOptions given = Parsed({"--port=direct:378,0x3BC"});
  EXPECT_EQ(given.port, PortBackend::Direct);
  EXPECT_EQ(given.directBases, (std::array<std::uint16_t, 3>{0x378, 0x3BC, 0}));
  const ProgramOptions ppdev = Parsed({"--port=PPDEV", "p84"});
  EXPECT_EQ(ppdev.port, PortBackend::Ppdev);
  EXPECT_EQ(ppdev.commandLine, "p84");
  EXPECT_NE(ErrorOf({"--port=lpt1"}).find("--port=lpt1"), std::string::npos);
  EXPECT_FALSE(ErrorOf({"--port="}).empty());
  EXPECT_FALSE(ErrorOf({"--port=direct", "--simulate"}).empty());
}

// --file takes a path as it stands: a "-" in it does not end it, nor is it
// upper-cased or read for options.
TEST(ProgramOptions, FileTakesAnyPath) {
  const ProgramOptions o = Parsed({"--file=/home/me/my-proj/led.hex", "p84"});
  EXPECT_EQ(o.file, "/home/me/my-proj/led.hex");
  EXPECT_EQ(o.commandLine, "p84");
  EXPECT_EQ(Parsed({"--file=-lpt2 smart.hex"}).file, "-lpt2 smart.hex");
  EXPECT_EQ(Parsed({"--file=-lpt2 smart.hex"}).commandLine, "");
  EXPECT_FALSE(Parsed({}).file.has_value());
  EXPECT_NE(ErrorOf({"--file="}).find("--file"), std::string::npos);
}

TEST(ProgramOptions, DashHAloneIsHelp) {
  EXPECT_TRUE(Parsed({"-h"}).help);
  EXPECT_TRUE(Parsed({"--simulate", "-h"}).help);
  // Among other classic options it is text like any other.
  const ProgramOptions more = Parsed({"-h", "p84"});
  EXPECT_FALSE(more.help);
  EXPECT_EQ(more.commandLine, "-h p84");
  EXPECT_FALSE(Parsed({"-H"}).help);
}

// An error quotes what was typed; an escape sequence in it is shown, so the
// terminal that prints the error does not obey it.
TEST(ProgramOptions, ControlCharactersInAnOptionAreShownNotSentToTheTerminal) {
  struct Case {
    std::string arg;
    std::string shown;
  } cases[] = {
      // clang-format off
      {"--bogus\x1B]0;owned\x07", "vornix: unknown option --bogus^[]0;owned^G (try --help)"},
      {"--port=\x1B[2J", "vornix: --port=^[[2J: the port is reached through ppdev or direct (try --help)"},
      {"--simulate=part=\x1B[31m", "^[[31m"},
      {"--simulate=\x9B" "2J", "\\x9B2J"},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string error = ErrorOf({c.arg});
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
    for (char ch : error) {
      const unsigned char u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F && u < 0x80) << "byte " << int(u) << " in " << error;
    }
  }
}

TEST(ProgramOptions, UsageNamesEveryOptionKeyAndExitStatus) {
  const std::string usage = UsageText();
  for (const char* word : {"Usage: vornix [OPTION]... [COMMAND LINE]", "-h, --help", "--version", "--port=ppdev",
                           "--port=direct", "--simulate", "Alt-X", "80 columns by 24 lines",
                           // The classic options.
                           "LPT1, LPT2, LPT3", "P61 ... PR84", "NAME.HEX", "OSC:LP, OSC:XT, OSC:HS, OSC:RC",
                           "WDT:ON, WDT:OFF", "PUT:ON, PUT:OFF", "BOD:OFF", "ID:hhhh", "STATUS:OFF", "BYPASS",
                           "STANDARD, SPP", "AUTO", "SMART", "TRACK", "TOP10", "INI",
                           // The settings file's keys.
                           "VORNIXPG.INI", "DEVICE=16C84", "HEX FILE=", "ID=hhhh", "OSC=LP, OSC=XT, OSC=HS",
                           "WDT=OFF, PUT=OFF, PUT=ON, BOD=OFF", "STANDARD MODE=ON", "STATUS=OFF", "SCREEN=ON",
                           "EE DATA=ON", "ALGORITHM=ON", "CHECKSUM=ON", "10 FILES=ON",
                           // Where the program's own files are, and the option for any path.
                           "--file=PATH", "my-proj", "$XDG_CONFIG_HOME/vornix/", "~/.config/vornix/",
                           "$XDG_STATE_HOME/vornix/", "~/.local/state/vornix/", "TOPFILES.INI", "0700",
                           // The exit status.
                           "Exit status:", "  0  ", "  1  ", "  2  "})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // Nothing wider than a classic terminal.
  std::size_t start = 0;
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    EXPECT_LE((end == std::string::npos ? usage.size() : end) - start, 80u) << usage.substr(start, 80);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace
}  // namespace vornix

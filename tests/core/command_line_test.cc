// The classic command line: options found as substrings of the upper-cased
// text, tested in a fixed order, with the HEX name cut out at "-" and blanks.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace vornix {
namespace {

using Id = std::array<std::int16_t, 4>;

TEST(ParseCommandLine, EmptyGivesTheDefaultsAndReadsTheSettingsFile) {
  const CommandLineResult r = ParseCommandLine("");
  EXPECT_EQ(r.commandLine, "");
  EXPECT_EQ(r.portChoice, 0);
  EXPECT_EQ(r.hexFileName, "");
  EXPECT_FALSE(r.illegalFileName);
  EXPECT_EQ(r.requestedDevice, 6);
  EXPECT_EQ(r.config, 0x3FFFu);
  EXPECT_FALSE(r.id.has_value());
  EXPECT_TRUE(r.statusEnabled);
  EXPECT_FALSE(r.bypassSplash || r.forcedStandard || r.autoProgramEeprom || r.smartAlgorithm || r.trackChecksum ||
               r.topFileOptions);
  EXPECT_TRUE(ReadsSettingsFile(r.commandLine));
}

// The port, the file and the device together, as the person types them.
TEST(ParseCommandLine, PortFileAndDevice) {
  struct Case {
    const char* line;
    int port;
    const char* hex;
    int device;
  } cases[] = {
      {"-P84 -LPT2 /WORK/TEST.HEX", 2, "/WORK/TEST.HEX", 12},
      // The name keeps the case it was typed in.
      {"-p84 -lpt2 /work/test.hex", 2, "/work/test.hex", 12},
      // "/" is part of the path, as "\" is on DOS: only "-" and blanks end a name.
      {"/P84 /home/me/BLINK.HEX", 0, "/home/me/BLINK.HEX", 12},
      {"MY-FILE.HEX", 0, "FILE.HEX", 6},
      {"BLINK.HEX", 0, "BLINK.HEX", 6},
      // Everything after ".HEX" is ignored, and only the first ".HEX" counts.
      {"A.HEXB B.HEX", 0, "A.HEX", 6},
      // Glued options read as with blanks.
      {"-P84-LPT2-SMART", 2, "", 12},
      // The test order decides, not the place on the line.
      {"-P71 -P64", 0, "", 15},
      {"-P64 -P71", 0, "", 15},
      {"-P74", 0, "", 10},
      // Devices that cannot be chosen in the device dialog give 16C64.
      {"-P84A", 0, "", 6},
      {"-P61", 0, "", 6},
      {"-P62A", 0, "", 6},
      {"-16CR83", 0, "", 6},
      // The later LPT test overrides the earlier one.
      {"LPT3 LPT1", 3, "", 6},
      // A digit above 3 after the first "LPT" names a port that cannot exist.
      {"-LPT4", kNoSuchPort, "", 6},
      {"-LPT9", kNoSuchPort, "", 6},
      {"-LPT5 -LPT1", kNoSuchPort, "", 6},
      {"-LPT1 -LPT5", 1, "", 6},
      {"-LPT0", 0, "", 6},
      {"-LPTX", 0, "", 6},
      {"-LPT", 0, "", 6},
  };
  for (const Case& c : cases) {
    const CommandLineResult r = ParseCommandLine(c.line);
    EXPECT_EQ(r.portChoice, c.port) << c.line;
    EXPECT_EQ(r.hexFileName, c.hex) << c.line;
    EXPECT_EQ(r.requestedDevice, c.device) << c.line;
    EXPECT_FALSE(r.illegalFileName) << c.line;
  }
}

TEST(ParseCommandLine, AHexExtensionWithoutANameIsIllegal) {
  for (const char* line : {".HEX", "-.HEX", "P84 .HEX", "X-.HEX"}) {
    const CommandLineResult r = ParseCommandLine(line);
    EXPECT_TRUE(r.illegalFileName) << line;
    EXPECT_EQ(r.hexFileName, "") << line;
  }
  EXPECT_FALSE(ParseCommandLine("A.HEX").illegalFileName);
}

TEST(ParseCommandLine, AFileNameThatHoldsAnOptionSetsIt) {
  const CommandLineResult mini = ParseCommandLine("MINI.HEX");
  EXPECT_EQ(mini.hexFileName, "MINI.HEX");
  EXPECT_EQ(mini.commandLine, "USE INI");
  EXPECT_TRUE(ReadsSettingsFile(mini.commandLine));
  // AUTO counts only where the menu item is enabled: on a part with data EEPROM.
  EXPECT_TRUE(ParseCommandLine("P84 AUTO1.HEX").autoProgramEeprom);
  EXPECT_FALSE(ParseCommandLine("AUTO1.HEX").autoProgramEeprom);
  EXPECT_FALSE(ParseCommandLine("P71 AUTO").autoProgramEeprom);
}

TEST(ParseCommandLine, TheCommandLineTextAndWhetherTheSettingsFileFollows) {
  struct Case {
    const char* line;
    const char* commandLine;
    bool settings;
  } cases[] = {
      // clang-format off
      {"   p84 osc:xt", "P84 OSC:XT", false},
      {"   ", "", true},
      {"-INI", "USE INI", true},
      {"p84 ini", "USE INI", true},
      {"P84", "P84", false},
      // clang-format on
  };
  for (const Case& c : cases) {
    const CommandLineResult r = ParseCommandLine(c.line);
    EXPECT_EQ(r.commandLine, c.commandLine) << c.line;
    EXPECT_EQ(ReadsSettingsFile(r.commandLine), c.settings) << c.line;
  }
  // Trailing blanks do not make a command line.
  EXPECT_TRUE(ReadsSettingsFile("  "));
  EXPECT_FALSE(ReadsSettingsFile("USE INI "));
}

TEST(ParseCommandLine, ConfigurationBits) {
  struct Case {
    const char* line;
    std::uint32_t config;
  } cases[] = {
      {"OSC:LP", 0x3FFC},
      {"OSC:XT", 0x3FFD},
      {"OSC:HS", 0x3FFE},
      {"OSC:RC", 0x3FFF},
      // The masks accumulate: XT with HS is LP.
      {"OSC:XT OSC:HS", 0x3FFC},
      {"OSC:HS OSC:XT", 0x3FFC},
      {"WDT:OFF", 0x3FFB},
      {"WDT:ON", 0x3FFF},
      {"WDT:ON WDT:OFF", 0x3FFB},
      // The four devices that can be chosen all clear bit 3 with PUT:OFF.
      {"PUT:OFF", 0x3FF7},
      {"P84 PUT:OFF", 0x3FF7},
      {"P71 PUT:ON", 0x3FFF},
      // None of them has a brown-out bit.
      {"BOD:OFF", 0x3FFF},
      {"P74 BOD:OFF", 0x3FFF},
      {"P84 OSC:HS WDT:OFF PUT:OFF", 0x3FF2},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.line).config, c.config) << c.line;
}

TEST(ParseCommandLine, IdDigits) {
  struct Case {
    const char* line;
    Id id;
  } cases[] = {
      // Past the end of the line the character reads as 0.
      {"ID:12", {1, 2, 0, 0}},
      {"ID:", {0, 0, 0, 0}},
      // A character above "F" leaves its word cleared; a blank reads as 0.
      {"ID:1G3Z", {1, 0x3F7F, 3, 0x3F7F}},
      {"ID:ABCD", {10, 11, 12, 13}},
      {"ID:F0 9", {15, 0, 0, 9}},
      {"id:1234 p84", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    const CommandLineResult r = ParseCommandLine(c.line);
    ASSERT_TRUE(r.id.has_value()) << c.line;
    EXPECT_EQ(*r.id, c.id) << c.line;
  }
}

TEST(ParseCommandLine, Switches) {
  const CommandLineResult all = ParseCommandLine("STATUS:OFF BYPASS STANDARD SMART TRACK TOP10");
  EXPECT_FALSE(all.statusEnabled);
  EXPECT_TRUE(all.bypassSplash);
  EXPECT_TRUE(all.forcedStandard);
  EXPECT_TRUE(all.smartAlgorithm);
  EXPECT_TRUE(all.trackChecksum);
  EXPECT_TRUE(all.topFileOptions);
  EXPECT_TRUE(ParseCommandLine("SPP").forcedStandard);
  EXPECT_TRUE(ParseCommandLine("STATUS:ON").statusEnabled);
}

TEST(ApplyCommandLine, PutsTheDeviceIdAndSwitchesIntoForce) {
  ProgramState state;
  const DeviceSelection sel = ApplyCommandLine(state, ParseCommandLine("-p84 -lpt3 auto standard x.hex id:12"));
  const Session& s = state.session;
  EXPECT_EQ(state.commandLine, "-P84 -LPT3 AUTO STANDARD X.HEX ID:12");
  EXPECT_EQ(state.portChoice, 3);
  EXPECT_EQ(state.hexFileName, "x.hex");
  EXPECT_EQ(state.requestedDevice, 12);
  EXPECT_EQ(s.deviceIndex, 12);
  EXPECT_EQ(s.deviceName, "16C84");
  EXPECT_EQ(sel.lblDevice, "16C84");
  EXPECT_EQ(s.buffer.programTop, 1023);
  EXPECT_TRUE(state.idFromSettings);
  EXPECT_EQ(s.buffer.id, (Id{1, 2, 0, 0}));
  EXPECT_EQ(s.buffer.idText, (std::array<std::string, 4>{"01", "02", "00", "00"}));
  EXPECT_EQ(s.link.portMode, PortMode::ForcedStandard);
  EXPECT_TRUE(s.autoProgramEeprom);
  EXPECT_FALSE(s.smartAlgorithm);
}

TEST(ApplyCommandLine, WithoutAnIdOptionTheIdIsLeftAlone) {
  ProgramState state;
  ApplyCommandLine(state, ParseCommandLine("P71"));
  EXPECT_FALSE(state.idFromSettings);
  EXPECT_EQ(state.session.buffer.id[0], kClearedId);
  EXPECT_EQ(state.session.link.portMode, PortMode::Standard);
}

}  // namespace
}  // namespace vornix

// The settings file: keys found as substrings of the upper-cased line, values
// from fixed columns, ";" only in column 1, the device in force line by line.
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/command_line.h"
#include "core/file_locations.h"
#include "support/temp_dir.h"

namespace vornix {
namespace {

using Id = std::array<std::int16_t, 4>;

TEST(ReadSettingsFile, TheExampleFile) {
  const SettingsResult r = ReadSettingsFile(
      "; my settings\r\nDEVICE=16C84\r\nOSC=XT\r\nWDT=OFF\r\nPUT=OFF\r\nID=1234\r\n"
      "HEX FILE=/WORK/LED.HEX\r\nEE DATA=ON\r\n");
  EXPECT_EQ(r.requestedDevice, 12);
  EXPECT_TRUE(r.deviceSelected);
  EXPECT_EQ(r.config, 0x3FF1u);  // XT, watchdog off, power-up timer off
  ASSERT_TRUE(r.id.has_value());
  EXPECT_EQ(*r.id, (Id{1, 2, 3, 4}));
  EXPECT_EQ(r.hexFileName, "/WORK/LED.HEX");
  EXPECT_TRUE(r.autoProgramEeprom);
  EXPECT_TRUE(r.statusEnabled);
}

TEST(ReadSettingsFile, LinesAndColumns) {
  struct Case {
    const char* what;
    const char* text;
    int device;
    std::uint32_t config;
  } cases[] = {
      {"lower case works", "device=16c84\n", 12, 0x3FFF},
      {"trailing blanks after the name", "DEVICE=16C71   \r\n", 15, 0x3FFF},
      {"a name cut short matches nothing", "DEVICE=16C7\r\n", 6, 0x3FFF},
      {"a comment", ";DEVICE=16C84\r\n", 6, 0x3FFF},
      // A blank first: not a comment, and the name is read one column too early.
      {"a blank before the comment mark", " ;DEVICE=16C61\r\n", 6, 0x3FFF},
      {"a blank before the key", " DEVICE=16C84\r\n", 6, 0x3FFF},
      {"a device that cannot be chosen", "DEVICE=16C61\r\n", 6, 0x3FFF},
      {"14000 has no name here", "DEVICE=16C71\r\nDEVICE=14000\r\n", 15, 0x3FFF},
      {"the last device named wins", "DEVICE=16C71\r\nDEVICE=16C74\r\n", 10, 0x3FFF},
      {"the oscillator masks accumulate", "OSC=XT\r\nOSC=HS\r\n", 6, 0x3FFC},
      {"OSC=LP", "OSC=LP", 6, 0x3FFC},
      // Only PUT=OFF has an effect with the devices that can be chosen, and
      // none of them has a brown-out bit.
      {"PUT=OFF", "DEVICE=16C84\r\nPUT=OFF\r\n", 12, 0x3FF7},
      {"PUT=ON", "DEVICE=16C84\r\nPUT=ON\r\n", 12, 0x3FFF},
      {"BOD=OFF before the device", "BOD=OFF\r\nDEVICE=16C74\r\n", 10, 0x3FFF},
      {"several keys on one line", "WDT=OFF OSC=HS\r\n", 6, 0x3FFA},
      {"a last line without its end", "DEVICE=16C84\r\nWDT=OFF", 12, 0x3FFB},
  };
  for (const Case& c : cases) {
    const SettingsResult r = ReadSettingsFile(c.text);
    EXPECT_EQ(r.requestedDevice, c.device) << c.what;
    EXPECT_EQ(r.config, c.config) << c.what;
  }
}

TEST(ReadSettingsFile, ValuesComeFromFixedColumns) {
  EXPECT_EQ(ReadSettingsFile("HEX FILE=/work/led.hex  \r\n").hexFileName, "/work/led.hex  ");
  // Not in column 1: the key is found, the value read from column 10 all the same.
  EXPECT_EQ(ReadSettingsFile(" HEX FILE=X.HEX\r\n").hexFileName, "=X.HEX");
  const SettingsResult id = ReadSettingsFile("ID=12\r\n");
  ASSERT_TRUE(id.id.has_value());
  EXPECT_EQ(*id.id, (Id{1, 2, 0, 0}));
  const SettingsResult odd = ReadSettingsFile("ID=1G3Z\r\n");
  ASSERT_TRUE(odd.id.has_value());
  EXPECT_EQ(*odd.id, (Id{1, 0x3F7F, 3, 0x3F7F}));
}

TEST(ReadSettingsFile, Switches) {
  const SettingsResult r =
      ReadSettingsFile("STANDARD MODE=ON\r\nSTATUS=OFF\r\nSCREEN=ON\r\nALGORITHM=ON\r\nCHECKSUM=ON\r\n10 FILES=ON\r\n");
  EXPECT_TRUE(r.forcedStandard);
  EXPECT_FALSE(r.statusEnabled);
  EXPECT_TRUE(r.bypassSplash);
  EXPECT_TRUE(r.smartAlgorithm);
  EXPECT_TRUE(r.trackChecksum);
  EXPECT_TRUE(r.topFileOptions);
  EXPECT_FALSE(r.autoProgramEeprom);
}

TEST(ReadSettingsFile, AnEmptyFileOnlyResets) {
  for (const char* text : {"", ";only a comment\r\n"}) {
    const SettingsResult r = ReadSettingsFile(text);
    EXPECT_FALSE(r.deviceSelected) << text;
    EXPECT_EQ(r.requestedDevice, 6);
    EXPECT_EQ(r.config, 0x3FFFu);
    EXPECT_EQ(r.hexFileName, "");
    EXPECT_TRUE(r.statusEnabled);
    EXPECT_FALSE(r.id.has_value());
  }
  // An empty line is not a comment: the device is put into force.
  EXPECT_TRUE(ReadSettingsFile("\r\n").deviceSelected);
}

// The command line first, then the settings file, as start-up applies them.
TEST(ApplySettingsFile, ReplacesTheCommandLinesChoicesButNotItsPort) {
  ProgramState state;
  ApplyCommandLine(state, ParseCommandLine("-P84 -LPT2 X.HEX STATUS:OFF OSC:HS INI"));
  ASSERT_EQ(state.commandLine, "USE INI");
  const auto sel = ApplySettingsFile(state, ReadSettingsFile("DEVICE=16C71\r\nOSC=XT\r\n"));
  ASSERT_TRUE(sel.has_value());
  EXPECT_EQ(sel->lblDevice, "16C71");
  EXPECT_EQ(state.session.deviceIndex, 15);
  EXPECT_EQ(state.session.deviceName, "16C71");
  EXPECT_EQ(state.session.buffer.config, 0x3FFDu);
  EXPECT_EQ(state.hexFileName, "") << "the file's (empty) HEX name replaces the command line's";
  EXPECT_TRUE(state.session.link.statusEnabled);
  EXPECT_EQ(state.portChoice, 2);
}

TEST(ApplySettingsFile, AnEmptyFileDropsTheHexNameAndLeavesTheDeviceInForce) {
  ProgramState state;
  ApplyCommandLine(state, ParseCommandLine("-P84 -INI BLINK.HEX"));
  ASSERT_EQ(state.hexFileName, "BLINK.HEX");
  EXPECT_FALSE(ApplySettingsFile(state, ReadSettingsFile("")).has_value());
  EXPECT_EQ(state.hexFileName, "");
  EXPECT_EQ(state.requestedDevice, 6);
  EXPECT_EQ(state.session.deviceIndex, 12) << "no line put a device into force";
}

class SettingsTextTest : public testing::TempDirTest {};

TEST_F(SettingsTextTest, TheFileIsFoundCaseBlindInTheDirectory) {
  EXPECT_FALSE(ReadSettingsText(LocateSettingsFile(root, {})).has_value());
  Make("vornixpg.ini", "DEVICE=16C84\r\n");
  const auto text = ReadSettingsText(LocateSettingsFile(root, {}));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "DEVICE=16C84\r\n");
  // A directory of that name is no settings file.
  MakeDir("sub/VORNIXPG.INI");
  EXPECT_FALSE(ReadSettingsText(LocateSettingsFile(Path("sub"), {})).has_value());
}

}  // namespace
}  // namespace vornix

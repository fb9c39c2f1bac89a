#include "device/config_word.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "device/catalogue.h"
#include "device/device_lookup.h"

namespace vornix {
namespace {

using testing::Device;

using PC = ProtectChoice;
using Osc = Oscillator;
constexpr std::optional<bool> kKeep = std::nullopt;

struct DecodeCase {
  std::string_view device;
  std::uint32_t word;
  ConfigControls expected;
};

TEST(ConfigToControls, DecodesByDeviceFamily) {
  const DecodeCase cases[] = {
      // Unprogrammed: RC, watchdog on, power-up timer by display polarity, OFF.
      {"16C64", 0x3FFF, {Osc::RC, true, true, kKeep, kKeep, PC::Off}},
      {"16C622", 0x3FFF, {Osc::RC, true, false, true, kKeep, PC::Off}},
      {"16C84A", 0x3FFF, {Osc::RC, true, true, kKeep, kKeep, PC::Off}},  // display H, click L
      {"16C622", 0x3FB7, {Osc::RC, true, true, false, kKeep, PC::Off}},
      {"16C64", 0x3FFC, {Osc::LP, true, true, kKeep, kKeep, PC::Off}},
      {"16C64", 0x3FF9, {Osc::XT, false, true, kKeep, kKeep, PC::Off}},
      {"16C64", 0x3FF6, {Osc::HS, true, false, kKeep, kKeep, PC::Off}},
      // Bit 4 clear, bit 5 set: 1/2 on the two-bit field, ALL on the one-bit layout.
      {"16C64", 0x3FEF, {Osc::RC, true, true, kKeep, kKeep, PC::OneHalf}},
      {"16C84", 0x3FEF, {Osc::RC, true, true, kKeep, kKeep, PC::All}},
      {"16C64", 0x3FDF, {Osc::RC, true, true, kKeep, kKeep, PC::ThreeFourths}},
      {"16C64", 0x3FCF, {Osc::RC, true, true, kKeep, kKeep, PC::All}},
      // Mirrored devices read only bits 5:4, by their enabled choices.
      {"16C622", 0x3FDF, {Osc::RC, true, false, true, kKeep, PC::ThreeFourths}},
      {"16C621", 0x3FDF, {Osc::RC, true, false, true, kKeep, PC::OneHalf}},
      {"16C621", 0x3FEF, {Osc::RC, true, false, true, kKeep, PC::Off}},
      {"16C620", 0x3FDF, {Osc::RC, true, false, true, kKeep, PC::Off}},
      {"16C620", 0x00CF, {Osc::RC, true, false, true, kKeep, PC::All}},
      // Data protect: bit 7 clear means protected.
      {"16CR84", 0x3F7F, {Osc::RC, true, true, kKeep, true, PC::Off}},
      {"16CR84", 0x008F, {Osc::RC, true, true, kKeep, false, PC::All}},
      {"16C84A", 0x000F, {Osc::RC, true, true, kKeep, kKeep, PC::All}},
      // No encoding: the one-bit reading.
      {"16C70", 0x3FEF, {Osc::RC, true, true, kKeep, kKeep, PC::All}},
      // Only the low 14 bits count.
      {"16C64", 0xFFFFC00C, {Osc::LP, true, true, kKeep, kKeep, PC::All}},
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(ConfigToControls(c.word, Device(c.device)), c.expected) << c.device << " word " << std::hex << c.word;
}

struct ClickCase {
  std::string_view device;
  std::uint32_t word;
  ConfigControl control;
  bool ticked;
  std::uint32_t expected;
};

TEST(ConfigClick, RewritesOnlyTheControlsBits) {
  using CC = ConfigControl;
  const ClickCase cases[] = {
      {"16C64", 0x3FFF, CC::LP, true, 0x3FFC},
      {"16C64", 0x3FFE, CC::XT, true, 0x3FFD},
      {"16C64", 0x3FFD, CC::HS, true, 0x3FFE},
      {"16C64", 0x3FFC, CC::RC, true, 0x3FFF},
      {"16C64", 0x3FFB, CC::WDT, true, 0x3FFF},
      {"16C64", 0x3FFF, CC::WDT, false, 0x3FFB},
      // Click polarity H sets bit 3 for "on"; L clears it.
      {"16C64", 0x3FF7, CC::PUT, true, 0x3FFF},
      {"16C64", 0x3FFF, CC::PUT, false, 0x3FF7},
      {"16C84A", 0x3FFF, CC::PUT, true, 0x3FF7},
      {"16C622", 0x3FF7, CC::PUT, false, 0x3FFF},
      {"16C622", 0x3FBF, CC::BOD, true, 0x3FFF},
      {"16C622", 0x3FFF, CC::BOD, false, 0x3FBF},
      {"16CR84", 0x3FFF, CC::DP, true, 0x3F7F},
      {"16CR84", 0x3F7F, CC::DP, false, 0x3FFF},
      {"16C84", 0x3FFF, CC::DP, true, 0x3FFF},  // no data protect: no change
      // One-bit layout: ALL keeps bit 5 set, OFF sets 5 and 4; 3/4 and 1/2 do nothing.
      {"16C84", 0x3FFF, CC::ProtectAll, true, 0x3FEF},
      {"16C84", 0x3FCF, CC::ProtectAll, true, 0x3FEF},
      {"16C84", 0x3FCF, CC::ProtectOff, true, 0x3FFF},
      {"16C71", 0x3FFF, CC::ProtectOneHalf, true, 0x3FFF},
      // Full: ALL clears 13..4, keeps 3..0.
      {"16C84A", 0x3FFF, CC::ProtectAll, true, 0x000F},
      {"16C84A", 0x0005, CC::ProtectOff, true, 0x3FF5},
      // ROM: ALL keeps bit 7 as it was.
      {"16CR84", 0x3FFF, CC::ProtectAll, true, 0x008F},
      {"16CR84", 0x3F7F, CC::ProtectAll, true, 0x000F},
      {"16CR84", 0x008F, CC::ProtectOff, true, 0x3FFF},
      // Dual bit.
      {"16C64", 0x3FCF, CC::ProtectOneHalf, true, 0x3FEF},
      {"16C64", 0x3FFF, CC::ProtectThreeFourths, true, 0x3FDF},
      {"16C64", 0x3FFF, CC::ProtectAll, true, 0x3FCF},
      {"16C64", 0x3FCF, CC::ProtectOff, true, 0x3FFF},
      // Mirrored: all four copies alike; 16C621 writes 01 for 1/2; 16C620 has neither.
      {"16C622", 0x3FFF, CC::ProtectThreeFourths, true, 0x15DF},
      {"16C622", 0x3FFF, CC::ProtectOneHalf, true, 0x2AEF},
      {"16C622", 0x3FFF, CC::ProtectAll, true, 0x00CF},
      {"16C622", 0x00CF, CC::ProtectOff, true, 0x3FFF},
      {"16C621", 0x3FFF, CC::ProtectThreeFourths, true, 0x3FFF},
      {"16C621", 0x3FFF, CC::ProtectOneHalf, true, 0x15DF},
      {"16C620", 0x3FFF, CC::ProtectThreeFourths, true, 0x3FFF},
      {"16C620", 0x3FFF, CC::ProtectOneHalf, true, 0x3FFF},
      {"16C70", 0x3FFF, CC::ProtectAll, true, 0x3FFF},
      // The AND masks clear bits 14 and 15 and the upper half; the ORs leave them.
      {"16C64", 0xFFFFFFFF, CC::ProtectAll, true, 0x3FCF},
      {"16C64", 0xFFFFFFFF, CC::LP, true, 0x3FFC},
      {"16C64", 0xFFFFFFFF, CC::WDT, false, 0x3FFB},
      {"16C84A", 0xFFFFFFFF, CC::ProtectAll, true, 0x000F},
      {"16C64", 0xFFFF0000, CC::RC, true, 0xFFFF0003},
  };
  for (const ClickCase& c : cases)
    EXPECT_EQ(ConfigClick(c.word, Device(c.device), c.control, c.ticked), c.expected)
        << c.device << " word " << std::hex << c.word << " control " << static_cast<int>(c.control) << " ticked "
        << c.ticked;
}

TEST(ConfigClick, EveryProtectionClickOnTheSelectableDevicesShowsItsChoice) {
  for (std::string_view name : {"16C64", "16C74", "16C71", "16C84", "16C622", "16C621", "16C84A", "16CR84"}) {
    const DeviceInfo& d = Device(name);
    const ProtectEnables enabled = SetProtectChoices(d);
    for (PC choice : {PC::Off, PC::ThreeFourths, PC::OneHalf, PC::All}) {
      if ((choice == PC::ThreeFourths && !enabled.threeFourths) || (choice == PC::OneHalf && !enabled.oneHalf))
        continue;
      for (std::uint32_t start : {0x3FFFu, 0x0000u, 0x3FCFu})
        EXPECT_EQ(ConfigToControls(ProtectClick(start, d, choice), d).protect, choice)
            << name << " from " << std::hex << start << " choice " << static_cast<int>(choice);
    }
  }
}

TEST(SetProtectChoices, FollowsTheChoicesColumn) {
  EXPECT_EQ(SetProtectChoices(Device("16C64")), (ProtectEnables{true, true}));
  EXPECT_EQ(SetProtectChoices(Device("16C71")), (ProtectEnables{false, false}));
  EXPECT_EQ(SetProtectChoices(Device("16C84")), (ProtectEnables{false, false}));
  EXPECT_EQ(SetProtectChoices(Device("16C621")), (ProtectEnables{false, true}));
  EXPECT_EQ(SetProtectChoices(Device("16C70")), (ProtectEnables{true, true}));
}

TEST(ApplyDevice, DataEepromDevicesEnableTheirItems) {
  const DeviceControls c84 = ApplyDevice(Device("16C84"), 2047, 64);
  EXPECT_TRUE(c84.mnuEEoptions);
  EXPECT_TRUE(c84.mnuBulkErase);
  EXPECT_TRUE(c84.mnuautopgm);
  EXPECT_FALSE(c84.chkDPEnabled);
  EXPECT_FALSE(c84.chkBODEnabled);
  EXPECT_EQ(c84.lblProgrammingIterationN, "--");
  EXPECT_EQ(c84.programTop, 1023);
  EXPECT_EQ(c84.eepromSize, 64);

  const DeviceControls c74 = ApplyDevice(Device("16C74"), c84.programTop, c84.eepromSize);
  EXPECT_FALSE(c74.mnuEEoptions);
  EXPECT_FALSE(c74.mnuBulkErase);
  EXPECT_FALSE(c74.mnuautopgm);
  EXPECT_EQ(c74.lblProgrammingIterationN, "0");
  EXPECT_EQ(c74.programTop, 4095);
  EXPECT_TRUE(c74.mnuProgIDOnly && c74.mnueditID && c74.mnuclearID && c74.mnuVerID && c74.mnuTrackChecksum &&
              c74.mnuReadID);
  EXPECT_EQ(c74.editAddress, 0);
  EXPECT_EQ(c74.txtAddress, "0000");

  const DeviceControls cr84 = ApplyDevice(Device("16CR84"), 4095, 64);
  EXPECT_TRUE(cr84.chkDPEnabled);
  EXPECT_FALSE(cr84.mnuBulkErase);
  EXPECT_TRUE(cr84.mnuEEoptions);

  const DeviceControls c622 = ApplyDevice(Device("16C622"), 4095, 64);
  EXPECT_TRUE(c622.chkBODEnabled);
  EXPECT_FALSE(c622.chkBODValue);
  EXPECT_EQ(c622.programTop, 2047);
}

TEST(ApplyDevice, DeviceWithoutSizeKeepsTheLimitsInForce) {
  EXPECT_EQ(ApplyDevice(Device("16C83"), 511, 64).programTop, 511);
  EXPECT_EQ(ApplyDevice(Device("14000"), 1023, 64).programTop, 1023);
}

TEST(SelectRequestedDevice, NonSelectableOrUnknownRequestsGet16C64) {
  for (int requested : {0, 3, 24, -1, 25, 236}) {
    const DeviceSelection s = SelectRequestedDevice(requested, 4095, 64);
    EXPECT_EQ(s.deviceIndex, kDefaultDeviceIndex) << requested;
    EXPECT_EQ(s.lblDevice, "16C64");
    EXPECT_EQ(s.controls.programTop, 2047);
    EXPECT_EQ(s.protect, (ProtectEnables{true, true}));
  }
  const DeviceSelection s71 = SelectRequestedDevice(15, 4095, 64);
  EXPECT_EQ(s71.deviceIndex, 15);
  EXPECT_EQ(s71.lblDevice, "16C71");
  EXPECT_EQ(s71.protect, (ProtectEnables{false, false}));
  EXPECT_EQ(s71.controls.programTop, 1023);
  EXPECT_EQ(SelectRequestedDevice(12, 4095, 64).controls.lblProgrammingIterationN, "--");
}

TEST(RefreshDeviceName, IsTheUpperCaseCaption) {
  EXPECT_EQ(RefreshDeviceName(12), "16C84");
  EXPECT_EQ(RefreshDeviceName(22), "16CR83");
}

TEST(SettingsPut, ClearingKeyFollowsTheSettingsPolarity) {
  EXPECT_FALSE(SettingsPutClearingKeyIsOn(Device("16C64")));
  EXPECT_FALSE(SettingsPutClearingKeyIsOn(Device("16C84")));
  EXPECT_TRUE(SettingsPutClearingKeyIsOn(Device("16C84A")));
  EXPECT_TRUE(SettingsPutClearingKeyIsOn(Device("16C622")));
  EXPECT_TRUE(SettingsPutClearingKeyIsOn(Device("16C70")));
}

TEST(ConfigWordText, FieldTextsByDevice) {
  // Buffer F1 against a part that differs in bit 2 only.
  const ConfigWordTexts buffer74 = ConfigWordText(0x3FF1, Device("16C74"));
  const ConfigWordTexts part74 = ConfigWordText(0x3FF5, Device("16C74"));
  EXPECT_EQ(buffer74, (ConfigWordTexts{"OSC=XT ", "WDT=OFF", "PUT=OFF", "", "", " CP=OFF"}));
  EXPECT_EQ(part74.watchdog, "WDT=ON ");
  EXPECT_EQ(part74.oscillator, buffer74.oscillator);
  EXPECT_EQ(part74.codeProtect, buffer74.codeProtect);

  EXPECT_EQ(ConfigWordText(0x3FDF, Device("16C621")).codeProtect, " CP=1/2");
  EXPECT_EQ(ConfigWordText(0x3FCF, Device("16C621")).codeProtect, " CP=ALL");
  EXPECT_EQ(ConfigWordText(0x3FEF, Device("16C621")).codeProtect, " CP=OFF");
  EXPECT_EQ(ConfigWordText(0x3FDF, Device("16C620")).codeProtect, " CP=OFF");
  EXPECT_EQ(ConfigWordText(0x3FDF, Device("16C64")).codeProtect, " CP=3/4");
  EXPECT_EQ(ConfigWordText(0x3FDF, Device("16C622")).codeProtect, " CP=3/4");
  // The other mirrored devices are read by bit 4 in these texts.
  EXPECT_EQ(ConfigWordText(0x3FEF, Device("16C63")).codeProtect, " CP=ALL");
  EXPECT_EQ(ConfigWordText(0x3FEF, Device("16C84")).codeProtect, " CP=ALL");

  EXPECT_EQ(ConfigWordText(0x3FF4, Device("16C622")),
            (ConfigWordTexts{"OSC=LP ", "WDT=ON ", "PUT=ON ", "BOD=ON ", "", " CP=OFF"}));
  EXPECT_EQ(ConfigWordText(0x3FBE, Device("16C620")).brownOut, "BOD=OFF");
  EXPECT_EQ(ConfigWordText(0x3FFE, Device("16C63")).powerUpTimer, "PUT=ON ");
  EXPECT_EQ(ConfigWordText(0x3F7F, Device("16CR84")).dataProtect, "DP=ON ");
  EXPECT_EQ(ConfigWordText(0x3FFF, Device("16CR83")).dataProtect, "DP=OFF");
  EXPECT_EQ(ConfigWordText(0x3FFF, Device("16C84")).dataProtect, "");
  // Every oscillator value carries its trailing blank.
  EXPECT_EQ(ConfigWordText(0x3FFE, Device("16C84")).oscillator, "OSC=HS ");
  EXPECT_EQ(ConfigWordText(0x3FFF, Device("16C84")).oscillator, "OSC=RC ");
}

TEST(ConfigMemoryView, BufferColumnAndRows) {
  const auto texts = ConfigMemoryBufferTexts({0x3F7F, 0x0001, 0x007F, -1}, {0x3FFF, 0x12345, 0}, 0x3FFF);
  EXPECT_EQ(texts, (std::array<std::string, 8>{"3FFF", "3F81", "3FFF", "FFFF", "3FFF", "2345", "0000", "3FFF"}));
  const auto rows = ConfigMemoryRows();
  EXPECT_EQ(rows[0].parameter, "User ID Location     (ID0):");
  EXPECT_EQ(rows[4].parameter, "Reserved Location   (RSV0):");
  EXPECT_EQ(rows[7].parameter, "Configuration Word (Fuses):");
  EXPECT_EQ(rows[7].bufferLabel, "lblCnfgbuff");
  EXPECT_EQ(rows[3].deviceLabel, "lblI3");
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].address, fmt::format("0x{:04X}", 0x2000 + k));
}

}  // namespace
}  // namespace vornix

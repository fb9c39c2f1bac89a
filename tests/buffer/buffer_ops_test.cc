/*
 * Exercises the operations that change the buffer and the BufferRefresh they return, a set of
 * requests telling the caller what to recompute or repaint. The SmallDevice tests start from cells
 * holding neither erased nor zero values, so a cell that an operation leaves alone can be seen.
 * The ConfirmDevice tests follow a choice of device, which sets the limits that later erases obey.
 */
#include "buffer/buffer_ops.h"

#include <gtest/gtest.h>

#include "buffer/checksum.h"
#include "device/device_lookup.h"

namespace vornix {
namespace {

using testing::Device;

// A 16C84-sized buffer with words everywhere, so that erases show their range.
class SmallDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // programTop is the last valid address while eepromSize is a count, so the limits here are
    // cells 1023 and 63. The fills cover the whole tables, so an erase that runs one cell too far
    // shows at 1024 or 64.
    b.programTop = 1023;
    b.eepromSize = 64;
    b.program.fill(0x1234);
    b.eeprom.fill(0x55);
    b.id = {1, 2, 3, 4};
    // The texts are stored beside the words and do not follow a write to id, so they must be
    // rebuilt after one.
    RebuildIdText(b);
    b.config = 0x3FF1;
  }
  Buffer b;
};

TEST_F(SmallDevice, EraseAndZeroStopAtTheDeviceLimits) {
  EXPECT_TRUE(EraseProgram(b).checksum);
  EXPECT_EQ(b.program[0], kErasedWord);
  EXPECT_EQ(b.program[1023], kErasedWord);
  EXPECT_EQ(b.program[1024], 0x1234);

  EXPECT_TRUE(ZeroProgram(b).checksum);
  EXPECT_EQ(b.program[1023], 0);
  EXPECT_EQ(b.program[1024], 0x1234);

  // The checksum does not sum the data EEPROM, so erasing it asks for no new one.
  EXPECT_FALSE(EraseEeprom(b).checksum);
  EXPECT_EQ(b.eeprom[63], kErasedEepromByte);
  EXPECT_EQ(b.eeprom[64], 0x55);
  ZeroEeprom(b);
  EXPECT_EQ(b.eeprom[0], 0);
  EXPECT_EQ(b.eeprom[64], 0x55);
}

TEST_F(SmallDevice, FillIsInclusiveAndAsksForItsPage) {
  const BufferRefresh p = FillProgram(b, 0x10, 0x12, 0x2800);
  EXPECT_TRUE(p.checksum && p.programPage);
  EXPECT_EQ(b.program[0x0F], 0x1234);
  EXPECT_EQ(b.program[0x10], 0x2800);
  EXPECT_EQ(b.program[0x12], 0x2800);
  EXPECT_EQ(b.program[0x13], 0x1234);

  const BufferRefresh e = FillEeprom(b, 0, 0, 0xAA);
  EXPECT_TRUE(e.eepromPage);
  EXPECT_FALSE(e.checksum);
  EXPECT_EQ(b.eeprom[0], 0xAA);
  EXPECT_EQ(b.eeprom[1], 0x55);

  // A range past the table is cut to it rather than writing beyond.
  FillProgram(b, 4090, 9000, 0);
  // The cut is to the table, not to the device: cell 4096 is written although programTop is 1023,
  // and cell 64 although the device has 64 bytes. A caller must check the device's limits before
  // filling.
  EXPECT_EQ(b.program[4096], 0);
  FillEeprom(b, -5, 200, 1);
  EXPECT_EQ(b.eeprom[64], 1);
}

TEST_F(SmallDevice, CellsMoveThroughEditValue) {
  // editAddress picks the cell; a read copies it into editValue and a write copies editValue back.
  b.editAddress = 5;
  b.program[5] = 0x2801;
  ReadProgramCell(b);
  EXPECT_EQ(b.editValue, 0x2801);
  b.editValue = 0x12345;  // low 16 bits only
  WriteProgramCell(b);
  EXPECT_EQ(b.program[5], 0x2345);
  // Stored as a signed 16-bit word, -1 must come back as FFFF and not sign-extended into the wider
  // editValue.
  b.program[5] = -1;  // 16 bits from a file
  ReadProgramCell(b);
  EXPECT_EQ(b.editValue, 0xFFFF);

  b.editAddress = 3;
  b.eeprom[3] = 0x7E;
  ReadEepromCell(b);
  EXPECT_EQ(b.editValue, 0x7E);
  b.editValue = 0x41;
  WriteEepromCell(b);
  EXPECT_EQ(b.eeprom[3], 0x41);

  // The table ends at index 64, so both calls must do nothing. The 9 still in editValue shows that
  // the read took nothing from beyond the table.
  b.editAddress = 65;  // outside the data EEPROM table
  b.editValue = 9;
  WriteEepromCell(b);
  ReadEepromCell(b);
  EXPECT_EQ(b.editValue, 9);
}

TEST(IdText, LastTwoUpperCaseHexDigits) {
  EXPECT_EQ(IdTextOf(0x3F7F), "7F");
  EXPECT_EQ(IdTextOf(0x0003), "03");
  EXPECT_EQ(IdTextOf(0x3FFF), "FF");
  EXPECT_EQ(IdTextOf(0x0100), "00");
  EXPECT_EQ(IdTextOf(-1), "FF");
  // The HEX reader's rebuild takes the word AND 0x7F first.
  EXPECT_EQ(IdTextOf(static_cast<std::int16_t>(0x3FFF & 0x7F)), "7F");
}

TEST_F(SmallDevice, SetIdRebuildsTheTexts) {
  SetId(b, {0x7F, 0x0A, 0x3F00, 0});
  EXPECT_EQ(b.id, (std::array<std::int16_t, 4>{0x7F, 0x0A, 0x3F00, 0}));
  // Each word gives only its low byte, so 3F00 shows as 00. The words cannot be recovered from the
  // text.
  EXPECT_EQ(JoinedIdText(b), "7F0A0000");
}

TEST_F(SmallDevice, ClearIdShowsTheLabelOnlyWhenNotTracking) {
  const BufferRefresh shown = ClearId(b, false);
  EXPECT_EQ(b.id, (std::array<std::int16_t, 4>{kClearedId, kClearedId, kClearedId, kClearedId}));
  EXPECT_EQ(JoinedIdText(b), "7F7F7F7F");
  EXPECT_TRUE(shown.lblId);
  EXPECT_TRUE(shown.enableProgIdOnly);
  EXPECT_FALSE(shown.checksum);
  EXPECT_FALSE(ClearId(b, true).lblId);
}

TEST_F(SmallDevice, ClearConfigRecomputesTheChecksumItself) {
  // The upper half is set and the lower clear, so the result shows that the whole value is
  // replaced.
  b.config = 0xFFFF0000;
  const BufferRefresh r = ClearConfig(b, false);
  EXPECT_EQ(b.config, kErasedConfig);
  EXPECT_TRUE(r.configControls);
  EXPECT_TRUE(r.checksum);
  EXPECT_EQ(r.focus, BufferRefresh::Focus::ProgramScroll);
  // The flag says whether the data EEPROM page shows; the focus returns to the control that
  // belongs to that page.
  EXPECT_EQ(ClearConfig(b, true).focus, BufferRefresh::Focus::EepromPage);
  EXPECT_EQ(b.program[0], 0x1234);
}

TEST_F(SmallDevice, ClearBufferOnTheDataEepromPageKeepsTheFile) {
  // Only the page on show is cleared. The program words are untouched, so neither the checksum nor
  // the file name needs to change.
  const BufferRefresh r = ClearBuffer(b, true);
  EXPECT_EQ(b.eeprom[0], kErasedEepromByte);
  EXPECT_EQ(b.program[0], 0x1234);
  EXPECT_EQ(b.config, 0x3FF1u);
  EXPECT_EQ(JoinedIdText(b), "01020304");
  EXPECT_TRUE(r.eepromPage);
  EXPECT_TRUE(r.editorFields);
  EXPECT_FALSE(r.forgetFile);
  EXPECT_FALSE(r.checksum);
}

TEST_F(SmallDevice, ClearBufferOnTheProgramPageForgetsTheFile) {
  const BufferRefresh r = ClearBuffer(b, false);
  EXPECT_EQ(b.program[0], kErasedWord);
  EXPECT_EQ(b.eeprom[0], 0x55);
  // Unlike New, clearing the program page keeps the configuration and the ID, so the configuration
  // controls need no update.
  EXPECT_EQ(b.config, 0x3FF1u);
  EXPECT_EQ(b.id[0], 1);
  EXPECT_TRUE(r.checksum && r.scrollToTop && r.programPage && r.forgetFile && r.editorFields);
  EXPECT_FALSE(r.configControls);
}

TEST_F(SmallDevice, NewKeepsATrackedId) {
  // A tracked ID is left alone here because the checksum that New asks for writes fresh digits
  // into it when it is computed.
  const BufferRefresh tracked = NewBuffer(b, true);
  EXPECT_EQ(b.id[0], 1);
  EXPECT_EQ(b.config, kErasedConfig);
  EXPECT_EQ(b.program[1023], kErasedWord);
  EXPECT_EQ(b.eeprom[63], kErasedEepromByte);
  EXPECT_TRUE(tracked.configControls && tracked.untickDp && tracked.checksum && tracked.scrollToTop &&
              tracked.programPage && tracked.eepromPage && tracked.forgetFile);
  EXPECT_FALSE(tracked.lblId);

  const BufferRefresh cleared = NewBuffer(b, false);
  EXPECT_EQ(JoinedIdText(b), "7F7F7F7F");
  EXPECT_TRUE(cleared.lblId);
}

TEST(ConfirmDevice, SmallerDeviceLeavesTheCellsAboveItsLimitUntilALargerOneErasesThem) {
  Buffer b;
  DeviceControls controls;
  ConfirmDevice(b, Device("16C74"), false, controls);
  b.program[2000] = 0x0101;
  b.program[3000] = 0x0202;
  b.editAddress = 7;

  // The new limit must be in force before the erase: the 16C64 ends at 2047, so cell 2000 is
  // erased but 3000 keeps its 0202. The return to the 16C74, with its top at 4095, brings 3000
  // back into range and erases it.
  ConfirmDevice(b, Device("16C64"), false, controls);
  EXPECT_EQ(b.programTop, 2047);
  EXPECT_EQ(controls.programTop, 2047);
  EXPECT_EQ(b.program[2000], kErasedWord);
  EXPECT_EQ(b.program[3000], 0x0202);
  EXPECT_EQ(b.editAddress, 0);

  ConfirmDevice(b, Device("16C74"), false, controls);
  EXPECT_EQ(b.program[3000], kErasedWord);
}

TEST(ConfirmDevice, ResetsIdAndConfigurationEvenWhenTrackingAndForTheSameDevice) {
  const DeviceInfo& d = Device("16C84");
  Buffer b;
  DeviceControls controls;
  ConfirmDevice(b, d, true, controls);
  b.id = {1, 2, 3, 4};
  b.config = 0x3FEF;
  b.program[0] = 0x2801;
  b.eeprom[0] = 0;

  // The tracking flag is true, yet the ID is cleared, where NewBuffer would have kept it. Choosing
  // the same device again is a full reset too, not a no-op.
  const BufferRefresh r = ConfirmDevice(b, d, true, controls);
  EXPECT_EQ(JoinedIdText(b), "7F7F7F7F");
  EXPECT_EQ(b.config, kErasedConfig);
  EXPECT_EQ(b.program[0], kErasedWord);
  EXPECT_EQ(b.eeprom[0], kErasedEepromByte);
  EXPECT_EQ(b.editValue, kErasedWord);
  EXPECT_TRUE(r.lblId && r.configControls && r.untickDp && r.checksum && r.forgetFile && r.editorData);
  EXPECT_EQ(controls.lblProgrammingIterationN, "--");

  // The checksum the erase asks for then rewrites the tracked ID.
  std::string text;
  EXPECT_TRUE(UpdateChecksum(b, d, ProtectChoice::Off, true, text));
  // 1024 erased words sum to FC00, and adding the configuration's 3FFF gives 3BFF modulo 10000
  // hex. Its digits 3, B, F and F go into the four ID words, one each.
  EXPECT_EQ(JoinedIdText(b), "030B0F0F");
}

TEST(BufferRefresh, MergingKeepsEveryRequest) {
  BufferRefresh a;
  a.checksum = true;
  BufferRefresh c;
  c.eepromPage = true;
  c.focus = BufferRefresh::Focus::EepromPage;
  a |= c;
  EXPECT_TRUE(a.checksum && a.eepromPage);
  EXPECT_EQ(a.focus, BufferRefresh::Focus::EepromPage);
  // A default focus means no request, so merging it must not overwrite the choice already made.
  a |= BufferRefresh{};
  EXPECT_EQ(a.focus, BufferRefresh::Focus::EepromPage);
}

}  // namespace
}  // namespace vornix

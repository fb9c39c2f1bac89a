// Reading the part into the buffer: the whole part, the configuration word
// and the ID alone, the configuration memory for the RS view and the
// firmware serial number.
#include "operations/read.h"

#include <gtest/gtest.h>

#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;

// Every area gets its own pattern, so a word stored in the wrong cell shows up. The step of 3
// keeps the program words distinct over 4096 addresses, and the mask holds them to 14 bits:
// address 4095 gives 0x2000 + 0x2FFD = 0x4FFD, cut to 0x0FFD.
void FillPart(OpRig& rig) {
  for (int a = 0; a < rig.part().programWords(); ++a)
    rig.part().SetRawProgram(a, static_cast<std::uint16_t>((0x2000 + a * 3) & 0x3FFF));
  for (int a = 0; a < rig.part().eepromBytes(); ++a) rig.part().SetRawEeprom(a, static_cast<std::uint8_t>(a ^ 0x5A));
  rig.part().SetRawId(0, 0x3FC5);  // bit 7 set: cleared in the buffer
  rig.part().SetRawId(1, 0x0012);
  rig.part().SetRawId(2, 0x3F7F);
  rig.part().SetRawId(3, 0x3FFF);
  for (int k = 0; k < 3; ++k) rig.part().SetRawReserved(k, static_cast<std::uint16_t>(0x1111 * (k + 1)));
}

// The expected image and words are taken from the part before the read, and the wire log then has
// to show the program up to address 4095 followed by one configuration read, with no data EEPROM
// read between them.
TEST(Read, Pic16C74FillsProgramMemoryAndConfigurationMemoryButNotTheDataEeprom) {
  OpRig rig("part=16C74");
  FillPart(rig);
  rig.part().SetRawConfig(0x3FA1);  // CP bits 5:4 = 10: 1/2
  Buffer& b = rig.s.buffer;
  // 0x33 is a marker: finding it in every cell afterwards proves that the read did not touch the
  // data EEPROM buffer.
  b.eeprom.fill(0x33);
  const DeviceConfigImage part = rig.PartConfig();
  const std::vector<std::uint16_t> words = rig.PartProgram();

  ReadDevice(rig.s, rig.op, Memory::Program);

  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadProgram(4095, words).ReadConfig(part).log));
  for (int a = 0; a <= 4095; ++a)
    ASSERT_EQ(static_cast<std::uint16_t>(b.program[static_cast<std::size_t>(a)]), words[static_cast<std::size_t>(a)]);
  for (std::int16_t v : b.eeprom) ASSERT_EQ(v, 0x33);
  // Only bit 7 is lost on the way into the buffer: 0x3FC5 becomes 0x3F45 and 0x3FFF becomes
  // 0x3F7F. The text form shows the low byte of the result, hence "45" and "7F".
  EXPECT_THAT(b.id, ElementsAre(0x3F45, 0x0012, 0x3F7F, 0x3F7F));
  EXPECT_THAT(b.idText, ElementsAre("45", "12", "7F", "7F"));
  EXPECT_THAT(b.reserved, ElementsAre(0x1111u, 0x2222u, 0x3333u));
  EXPECT_EQ(b.config, 0x3FA1u);
  EXPECT_EQ(rig.s.protectChoice, ProtectChoice::OneHalf);
  EXPECT_EQ(rig.s.results.deviceConfig, part);
  // The 0x1c covers the 0x04 that an ID read reports alone and the 0x10 that a configuration word
  // read reports alone, along with 0x08.
  EXPECT_THAT(rig.op.events, ElementsAre("hint READ on", "changed 0x21", "changed 0x1c", "hint READ off"));
  EXPECT_TRUE(rig.op.Reports().empty()) << "a read shows no message";
}

TEST(Read, Pic16C84ReadsItsDataEepromBetweenProgramAndConfigurationMemory) {
  OpRig rig("part=16C84");
  FillPart(rig);
  std::vector<std::uint8_t> bytes(64);
  for (int a = 0; a < 64; ++a) bytes[static_cast<std::size_t>(a)] = rig.part().ReadEeprom(a);

  ReadDevice(rig.s, rig.op, Memory::Program);

  EXPECT_TRUE(SameWire(rig.Log(),
                       Wire().ReadProgram(1023, rig.PartProgram()).ReadEeprom(bytes).ReadConfig(rig.PartConfig()).log));
  for (int a = 0; a < 64; ++a)
    ASSERT_EQ(rig.s.buffer.eeprom[static_cast<std::size_t>(a)], bytes[static_cast<std::size_t>(a)]);
  // The data EEPROM step brings its own hint pair, nested inside the pair of the whole read, so
  // "on" appears twice before the first "off".
  EXPECT_THAT(rig.op.events, ElementsAre("hint READ on", "changed 0x21", "hint READ on", "changed 0x02",
                                         "hint READ off", "changed 0x1c", "hint READ off"));
}

TEST(Read, SmallerDeviceLeavesTheCellsAboveItsProgramMemory) {
  OpRig rig("part=16C71");
  Buffer& b = rig.s.buffer;
  // 0x0ABC marks all cells beforehand. The part is left erased, so cell 1023, the last one it has,
  // must turn to 0x3FFF while 1024 and up keep the marker.
  b.program.fill(0x0ABC);
  ReadDevice(rig.s, rig.op, Memory::Program);
  EXPECT_EQ(b.program[1023], 0x3FFF);
  for (int a = 1024; a < kProgramCells; ++a) ASSERT_EQ(b.program[static_cast<std::size_t>(a)], 0x0ABC) << a;
}

TEST(Read, ErasedPartGivesClearedIdsAndErasedWords) {
  OpRig rig("part=16C84");
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  // The word and the reserved words start at values an erased part does not hold, so the 0x3FFF
  // found later must come from the read. The IDs end as 0x3F7F because bit 7 is cleared for them
  // but not for the reserved words.
  b.config = 0x0010;
  b.reserved.fill(0);
  ReadDevice(rig.s, rig.op, Memory::Program);
  EXPECT_THAT(b.id, ElementsAre(0x3F7F, 0x3F7F, 0x3F7F, 0x3F7F));
  EXPECT_THAT(b.reserved, ElementsAre(0x3FFFu, 0x3FFFu, 0x3FFFu));
  EXPECT_EQ(b.config, 0x3FFFu);
  EXPECT_EQ(JoinedIdText(b), "7F7F7F7F");
}

// Both reads fetch the same configuration memory over the wire and differ only in what they store.
// 0x3F81 has bits 5:4 = 00, which selects ProtectChoice::All.
TEST(Read, ConfigurationBitsAloneLeaveTheIdAndTheIdAloneLeavesTheWord) {
  OpRig rig("part=16C74");
  FillPart(rig);
  rig.part().SetRawConfig(0x3F81);
  Buffer& b = rig.s.buffer;
  SetId(b, {1, 2, 3, 4});
  b.config = 0x3FFF;

  ReadConfigBits(rig.s, rig.op);
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(rig.PartConfig()).log));
  EXPECT_EQ(b.config, 0x3F81u);
  EXPECT_EQ(rig.s.protectChoice, ProtectChoice::All);
  EXPECT_THAT(b.id, ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(rig.op.events, ElementsAre("hint READ on", "changed 0x10", "hint READ off"));

  rig.ClearLog();
  rig.op.events.clear();
  // The word is put back to 0x3FFF, unlike the part's 0x3F81, so that an ID read that also stored
  // the word would be noticed.
  b.config = 0x3FFF;
  ReadIdOnly(rig.s, rig.op);
  EXPECT_TRUE(SameWire(rig.Log(), Wire(0).ReadConfig(rig.PartConfig()).log));
  EXPECT_THAT(b.id, ElementsAre(0x3F45, 0x0012, 0x3F7F, 0x3F7F));
  EXPECT_EQ(b.config, 0x3FFFu);
  // The part holds 0x1111, 0x2222 and 0x3333 here, so neither of the two reads has stored the
  // reserved words.
  EXPECT_THAT(b.reserved, ElementsAre(0x3FFFu, 0x3FFFu, 0x3FFFu));
  EXPECT_THAT(rig.op.events, ElementsAre("hint READ on", "changed 0x04", "hint READ off"));
}

TEST(Read, DataEepromPageReadsOnlyTheDataEeprom) {
  OpRig rig("part=16C84");
  FillPart(rig);
  std::vector<std::uint8_t> bytes(64);
  for (int a = 0; a < 64; ++a) bytes[static_cast<std::size_t>(a)] = rig.part().ReadEeprom(a);
  const BufferSnapshot before(rig.s.buffer);
  ReadDevice(rig.s, rig.op, Memory::DataEeprom);
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadEeprom(bytes).log));
  EXPECT_EQ(rig.s.buffer.program, before.program);
  EXPECT_EQ(rig.s.buffer.eeprom[5], bytes[5]);
  EXPECT_THAT(rig.op.events, ElementsAre("hint READ on", "changed 0x02", "hint READ off"));
}

TEST(Read, ConfigurationMemoryForTheViewAndTheSerialNumber) {
  OpRig rig("part=16C74");
  FillPart(rig);
  const BufferSnapshot before(rig.s.buffer);
  const auto image = ReadConfigMemory(rig.s, rig.op);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(*image, rig.PartConfig());
  EXPECT_TRUE(before == BufferSnapshot(rig.s.buffer)) << "the view changes nothing in the buffer";

  rig.ClearLog();
  const auto serial = ReadSerialNumber(rig.s, rig.op);
  ASSERT_TRUE(serial.has_value());
  EXPECT_EQ(*serial, sim::kDefaultSerialNumber);
  EXPECT_TRUE(SameWire(rig.Log(), Wire().C(0xDC).A(sim::kDefaultSerialNumber).log));
  // The events are not cleared between the two calls, so this covers both: neither shows a hint
  // nor reports a change.
  EXPECT_TRUE(rig.op.events.empty());
}

}  // namespace
}  // namespace vornix::ops_testing

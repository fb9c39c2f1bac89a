// The data EEPROM page's PROGRAM and its failure report.
#include "operations/data_eeprom.h"

#include <gtest/gtest.h>

#include "operations/texts.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;

TEST(ProgramEeprom, SendsTheMarkerAndSixtyFourOneByteTransfers) {
  OpRig rig("part=16C84");
  Buffer& b = rig.s.buffer;
  // Bit 8 is set in every cell so that a transfer of more than the low byte would show. Cell 0
  // holds 0x100 and goes out as 0x00; cell 63 holds 0x1BD and goes out as 0xBD.
  for (int a = 0; a < 64; ++a) b.eeprom[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(0x100 | (a * 3));
  ProgramDevice(rig.s, rig.op, Memory::DataEeprom);
  const WireLog log = rig.Log();
  EXPECT_TRUE(SameWire(log, Wire().WriteEeprom(b, 0).log));
  ASSERT_EQ(log.size(), 1u + 67u) << "block count, 100, 64 bytes and the status after the code";
  // Entry 0 is the code, 1 the block count and 2 the 100, so the first data byte is entry 3.
  EXPECT_EQ(log[3], WireEntry::Sent(0x00, 0)) << "only the low eight bits go out";
  for (int a = 0; a < 64; ++a) ASSERT_EQ(rig.part().ReadEeprom(a), (a * 3) & 0xFF);
}

TEST(ProgramEeprom, Status236WithAnEqualReadBackShowsNothing) {
  OpRig rig("part=16C84");
  FillPattern(rig.s.buffer);
  rig.Patch([](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
    // Replaces just the status that ends the programming exchange; nullopt leaves the other
    // answers as they are.
    if (FirstAnswerOf(log, 0x0A, 67)) return 236;
    return std::nullopt;
  });
  ProgramDevice(rig.s, rig.op, Memory::DataEeprom);
  EXPECT_TRUE(rig.op.Reports().empty());
  const WireLog log = rig.Log();
  ASSERT_EQ(log.size(), 68u + 66u);
  EXPECT_EQ(log[68].lo, 0x09) << "the read-back";
  for (int a = 0; a < 64; ++a)
    EXPECT_EQ(rig.s.buffer.deviceEeprom[static_cast<std::size_t>(a)], rig.s.buffer.eeprom[static_cast<std::size_t>(a)]);
}

TEST(ProgramEeprom, AnyNonZeroStatusLooksForTheFirstDifferingByte) {
  OpRig rig("part=16C84");
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  // Both cells get the same buffer value but different device values below, so address 05 with A7
  // in the report proves the search stopped at the first difference.
  b.eeprom[5] = 0x3C;
  b.eeprom[9] = 0x3C;
  sim::PartModel& part = rig.part();
  rig.Patch([&part](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
    if (!FirstAnswerOf(log, 0x0A, 67)) return std::nullopt;
    // Changed while the status is being answered, after the 64 bytes have gone out. Set any
    // earlier, these values would be overwritten by the programming itself.
    part.SetRawEeprom(5, 0xA7);
    part.SetRawEeprom(9, 0x00);
    return 1;
  });
  ProgramDevice(rig.s, rig.op, Memory::DataEeprom);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message   WARNING:  PROGRAMMING ERROR!  "));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text,
            "        [DATA EEPROM area]\r\n\r\n ADDRESS:     BUFFER:     DEVICE:\r\n    05          3C          A7");
}

TEST(EepromTexts, ErrorLineUsesTwoDigitsEach) {
  // 0x3F is the last of the 64 addresses, and 0x01 shows that a leading zero is kept.
  EXPECT_EQ(EepromErrorText(0x3F, 0x01, 0xFF, "\r\n"),
            "        [DATA EEPROM area]\r\n\r\n ADDRESS:     BUFFER:     DEVICE:\r\n    3F          01          FF");
}

}  // namespace
}  // namespace vornix::ops_testing

// The firmware's side of the handshake, register by register.
#include <gtest/gtest.h>

#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

PartModel Part(std::string_view name) { return PartModel(*FindDeviceByName(name)); }

// Default settings apart from the port type.
ProgrammerSettings With(PortType port) {
  ProgrammerSettings s;
  s.port = port;
  return s;
}

TEST(Handshake, BidirectionalPortReadsFloatingLinesAsFFAndStandardReadsBack) {
  for (PortType t : {PortType::Bidirectional, PortType::Standard}) {
    SimulatedProgrammer sim(Part("16C84"), With(t));
    sim.WriteData(0x00);
    sim.WriteControl(0x20);
    // Turned round, a bidirectional port stops driving the lines, which then float high. A
    // standard port can't let go of them, so it reads back its own latch.
    EXPECT_EQ(sim.ReadData(), t == PortType::Bidirectional ? 0xFF : 0x00);
    // Written while the lines are turned round: the latch takes the value although a bidirectional
    // port doesn't show it. Clearing bit 5 below brings out 0x5C with no second write.
    sim.WriteData(0x5C);
    EXPECT_EQ(sim.ReadData(), t == PortType::Bidirectional ? 0xFF : 0x5C);
    sim.WriteControl(0x00);
    EXPECT_EQ(sim.ReadData(), 0x5C);
    EmptyPort empty(t);
    empty.WriteData(0x00);
    empty.WriteControl(0x20);
    EXPECT_EQ(empty.ReadData(), t == PortType::Bidirectional ? 0xFF : 0x00);
  }
}

TEST(Handshake, AcknowledgeFollowsTheStrobeAndLatchesTheDataAtItsRise) {
  SimulatedProgrammer sim(Part("16C84"), {});
  EXPECT_EQ(sim.ReadStatus() & 0x08, 0);
  sim.WriteData(0xDC);
  sim.WriteControl(0x01);
  sim.WriteData(0x11);  // too late: the byte was latched when the strobe rose
  EXPECT_EQ(sim.ReadStatus() & 0x08, 0x08);
  sim.WriteControl(0x00);
  EXPECT_EQ(sim.ReadStatus() & 0x08, 0);
  // A transfer is two bytes, so the command is complete only after this second one.
  sim.WriteData(0x00);
  sim.WriteControl(0x01);
  EXPECT_EQ(sim.ReadStatus() & 0x08, 0x08);
  sim.WriteControl(0x00);
  // The low byte is 0xDC and not 0x11, which proves the latch at the rising strobe.
  EXPECT_EQ(TransfersOf(sim.wireLog()), (WireLog{WireEntry::Sent(0xDC, 0x00)}));
  EXPECT_TRUE(sim.firmware().answering());
}

TEST(Handshake, SixGroupAnswerSettlesOneReadingAfterSelectFalls) {
  ProgrammerSettings s;
  s.port = PortType::Standard;
  // All three bits of the first group are ones, the opposite of the idle lines, so an early
  // reading can't pass for a settled one.
  s.serialNumber = 0x0007;  // group 1 carries bits 2, 1, 0: all set
  SimulatedProgrammer sim(Part("16C84"), s);
  LinkPort link(sim);
  SteppingClock clock;
  link.SetClock(clock);
  SendByte(link, 0xDC);
  const std::uint8_t first = sim.ReadStatus();
  const std::uint8_t second = sim.ReadStatus();
  // SELECT is low in both readings, so on its own it doesn't show that the group has settled; the
  // host has to read once more.
  EXPECT_EQ(first & 0x10, 0);
  EXPECT_EQ(second & 0x10, 0);
  EXPECT_EQ(first & 0xE0, 0x80);   // idle lines: all three low
  // Bits 5 and 6 are set for two of the ones, and the third appears as a 0 in bit 7.
  EXPECT_EQ(second & 0xE0, 0x60);  // bit 7 inverted: 0 means 1
  // The link's receive takes the second reading and decodes the whole word.
  SimulatedProgrammer sim2(Part("16C84"), s);
  LinkPort link2(sim2);
  link2.SetClock(clock);
  SendByte(link2, 0xDC);
  EXPECT_EQ(ReceiveWord(link2), 7);
  ExpectStrictHost(sim2);
}

TEST(Handshake, SelectLinePulseResetsToSixGroupAnswersAndDropsAHalfAnsweredCommand) {
  Rig rig("part=16C84");
  ASSERT_TRUE(rig.StartUp());
  ASSERT_TRUE(rig.sim().firmware().byteWide());
  SendByte(rig.link, 0x05);
  // Four blocks promise 1024 words. Only two are taken below, so the pulse hits the firmware in
  // the middle of its answer.
  SendByte(rig.link, 4);
  ReceiveWord(rig.link);
  ReceiveWord(rig.link);
  PulseSelectLine(rig.link);
  EXPECT_FALSE(rig.sim().firmware().byteWide());
  EXPECT_TRUE(rig.sim().firmware().idle());
  // The pulse changes the firmware alone. The link would go on expecting whole bytes, so its mode
  // has to be brought into step by hand.
  rig.link.portMode = PortMode::Standard;
  EXPECT_EQ(ReadFirmwareSerialNumber(rig.link), kDefaultSerialNumber);
}

TEST(Handshake, UnknownCommandIsTakenAndIgnored) {
  Rig rig("part=16C84");
  ASSERT_TRUE(rig.StartUp());
  rig.ClearLog();
  SendByte(rig.link, 0x33);
  // Taken as a second unknown command, not as a parameter of the first. Its high byte 0x55 then
  // stays on the serial number command.
  SendPair(rig.link, 0x44, 0x55);
  EXPECT_EQ(ReadFirmwareSerialNumber(rig.link), kDefaultSerialNumber);
  EXPECT_EQ(rig.Log(), (WireLog{S(0x33, 0), S(0x44, 0x55), S(0xDC, 0x55), A(kDefaultSerialNumber)}));
}

TEST(Handshake, AfterPowerDownPairsAreAcknowledgedAndNothingAnswersUntilAReset) {
  // A standard port, because a reset returns the firmware to six-group answers. The check after
  // the pulse then works with no new announcement.
  Rig rig("part=16C84,port=standard");
  ASSERT_TRUE(rig.StartUp());
  PowerDownProgrammer(rig.link, true);
  rig.ClearLog();
  EXPECT_THROW(BlankCheck(rig.link, 1023), CommunicationFailure);
  EXPECT_EQ(rig.Log(), (WireLog{S(0x06, 0), S(4, 0)}));  // both pairs taken, no answer
  PulseSelectLine(rig.link);
  EXPECT_EQ(BlankCheck(rig.link, 1023), StatusBlank);
}

TEST(Handshake, AReceiveWithNothingToAnswerEndsInCommunicationFailure) {
  for (const char* port : {"port=bidirectional", "port=standard"}) {
    SCOPED_TRACE(port);
    Rig rig(std::string("part=16C84,") + port);
    ASSERT_TRUE(rig.StartUp());
    // After the start-up no command is pending, so the wait has to end by the timeout on both
    // ports.
    EXPECT_THROW(ReceiveWord(rig.link), CommunicationFailure);
  }
}

TEST(Handshake, EveryTransferCostsTheDocumentedControlWrites) {
  for (const char* port : {"port=bidirectional", "port=standard"}) {
    SCOPED_TRACE(port);
    Rig rig(std::string("part=16C74,") + port);
    ASSERT_TRUE(rig.StartUp());
    const bool bidir = rig.link.portMode == PortMode::Bidirectional;
    // Taken after the start-up, so only the read of the 4096 words is counted.
    const AccessCounts before = rig.sim().accessCounts();
    ReadProgramMemory(rig.link, 4095);
    const AccessCounts after = rig.sim().accessCounts();
    // Two pairs are sent at four writes each, a rise and a fall of the strobe per byte. The
    // answers cost 7 or 13 writes a word, which comes to 28,680 in all on a bidirectional port and
    // 53,256 on a standard one.
    EXPECT_EQ(after.controlWrites - before.controlWrites, 2u * 4u + 4096u * (bidir ? 7u : 13u));
    EXPECT_EQ(after.controlReads, before.controlReads);
  }
}

}  // namespace
}  // namespace vornix::sim::testing

namespace vornix::sim::testing {
namespace {

TEST(Handshake, SlowProgrammerAnswersEachStepAfterExactlyThatManyExtraReads) {
  ProgrammerSettings s;
  s.slow = 3;
  SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C84")), s);
  sim.WriteControl(0x00);
  sim.WriteData(0xDC);
  sim.WriteControl(0x01);
  // Three readings still show the old level and the fourth the new one. The same delay holds below
  // when the strobe falls.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.ReadStatus() & 0x08, 0) << i;
  EXPECT_EQ(sim.ReadStatus() & 0x08, 0x08);
  sim.WriteControl(0x00);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.ReadStatus() & 0x08, 0x08) << i;
  EXPECT_EQ(sim.ReadStatus() & 0x08, 0);
}

TEST(Handshake, PulledCableFreezesTheLines) {
  ProgrammerSettings s;
  // One transfer still gets through: the pair that SendByte sends below.
  s.pullAfter = 1;
  SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C84")), s);
  LinkPort link(sim);
  SteppingClock clock;
  link.SetClock(clock);
  SendByte(link, 0x33);
  EXPECT_FALSE(sim.cableConnected());
  // The list includes strobe and other control line changes, none of which may alter the status or
  // add to the log.
  for (std::uint8_t control : {0x00, 0x02, 0x01, 0x00, 0x08, 0x00}) {
    sim.WriteControl(control);
    EXPECT_EQ(sim.ReadStatus(), kFloatingStatus);
  }
  EXPECT_EQ(TransfersOf(sim.wireLog()), (WireLog{WireEntry::Sent(0x33, 0)}));
  ExpectStrictHost(sim);
}

}  // namespace
}  // namespace vornix::sim::testing

namespace vornix::sim::testing {
namespace {

// SendWord ends with the strobe falling and does not wait for the byte to be
// released, so a slow firmware is still holding its acknowledge when the host
// starts polling for the first bit group. SELECT must not read low before the
// group is on the lines, or the host decodes whatever the lines held before.
TEST(Handshake, SlowProgrammerOffersTheFirstGroupOnlyOnceItIsOnTheLines) {
  for (std::uint32_t slow : {1u, 3u, 200u}) {
    SCOPED_TRACE(::testing::Message() << "slow=" << slow);
    ProgrammerSettings s;
    // The start-up is skipped, so the firmware has had no announcement and answers in groups,
    // which is what this test is about.
    s.port = PortType::Standard;
    s.serialNumber = 0x2AAD;  // bits set in every group, group 1 = 101
    s.slow = slow;
    SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C84")), s);
    LinkPort link(sim);
    SteppingClock clock;
    link.SetClock(clock);
    EXPECT_EQ(ReadFirmwareSerialNumber(link), 0x2AAD);
    EXPECT_EQ(ReadFirmwareSerialNumber(link), 0x2AAD) << "the second answer, after a full word";
    ExpectStrictHost(sim);
  }
}

}  // namespace
}  // namespace vornix::sim::testing

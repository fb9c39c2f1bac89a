// The byte streams of the command set, as the simulated programmer saw them,
// through the program's own link on both port types.
#include <gtest/gtest.h>

#include <numeric>

#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

// Each test body runs once per port type. Expected logs are written with S(low, high) for a pair
// the host sent and A(word) for a word the programmer answered, and are the same on both ports
// except where a test asks bidirectional().
class Exchange : public ::testing::TestWithParam<PortType> {
 protected:
  // A started-up rig with the start-up transfers cleared from the log.
  std::unique_ptr<Rig> Start(const std::string& options) {
    auto rig = std::make_unique<Rig>(std::string(options) + "," + PortOption(GetParam()));
    // EXPECT and not ASSERT, since gtest's fatal assertions return void and can't be used in a
    // function that returns a value.
    EXPECT_TRUE(rig->StartUp());
    // The start-up leaves the high byte at 0, so the first command of a test shows up as S(code,
    // 0).
    rig->ClearLog();
    return rig;
  }
  bool bidirectional() const { return GetParam() == PortType::Bidirectional; }
};

TEST_P(Exchange, StartUpProbesWithZeroPairAndAnnouncesOnlyABidirectionalPort) {
  Rig rig(std::string("part=16C84,") + PortOption(GetParam()));
  ASSERT_TRUE(rig.StartUp());
  // The zero pair is the probe. The two pairs added for a bidirectional port are the announcement:
  // the command 0x9A, then its status option 0x5A.
  WireLog want{S(0, 0)};
  if (bidirectional()) want.insert(want.end(), {S(0x9A, 0), S(0x5A, 0)});
  EXPECT_EQ(rig.Log(), want);
  EXPECT_EQ(rig.portText, bidirectional() ? kPortTypeBidirectional : kPortTypeStandard);
  // The firmware sends whole bytes only once it has been announced to; until then it answers in
  // six groups of bits.
  EXPECT_EQ(rig.sim().firmware().byteWide(), bidirectional());
  // Every start-up step after the probe begins with a reset of the firmware.
  const WireLog& full = rig.sim().wireLog();
  ASSERT_GE(full.size(), 3u);
  EXPECT_EQ(full[0], WireEntry::Reset());
  EXPECT_EQ(full[1], S(0, 0));
  EXPECT_EQ(full[2], WireEntry::Reset());
}

TEST_P(Exchange, ReadProgramSendsBlockCountAndTakesEveryWord) {
  struct Case {
    const char* part;
    int programTop;
    // The count in blocks of 256 words: programTop 511 gives 512 / 256 = 2, and 4095 gives 16.
    std::uint8_t blocks;
  };
  for (const Case c :
       {Case{"16C620", 511, 2}, Case{"16C71", 1023, 4}, Case{"16C64", 2047, 8}, Case{"16C74", 4095, 16}}) {
    SCOPED_TRACE(c.part);
    auto rig = Start(std::string("part=") + c.part);
    // 7 is odd, so no two addresses share a value within 14 bits, and a skipped or swapped word
    // shows. The last address of the 16C74 holds 4095 * 7 = 0x6FF9, cut to 0x2FF9.
    for (int a = 0; a <= c.programTop; ++a) rig->part().SetRawProgram(a, static_cast<std::uint16_t>((a * 7) & 0x3FFF));
    const auto words = ReadProgramMemory(rig->link, c.programTop);
    WireLog want{S(0x05, 0), S(c.blocks, 0)};
    for (int a = 0; a <= c.programTop; ++a) want.push_back(A(static_cast<std::uint16_t>((a * 7) & 0x3FFF)));
    EXPECT_EQ(rig->Log(), want);
    // Fatal, because the loop below indexes `words` up to programTop.
    ASSERT_EQ(words.size(), static_cast<std::size_t>(c.programTop + 1));
    for (int a = 0; a <= c.programTop; ++a) ASSERT_EQ(words[static_cast<std::size_t>(a)], (a * 7) & 0x3FFF) << a;
  }
}

TEST_P(Exchange, TwoBlockWriteSendsExactly512PairsEndingAtAddress511) {
  auto rig = Start("part=16C620");
  std::vector<std::uint16_t> words(512);
  // The word carries its own address: a = 511 gives 0x31FF, sent as low byte 0xFF and high byte
  // 0x31.
  for (std::size_t a = 0; a < words.size(); ++a) words[a] = static_cast<std::uint16_t>(0x3000 | a);
  const ProgramResult r = ProgramProgramMemory(rig->link, 2, false, words);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.iteration, 1);

  const WireLog log = rig->Log();
  // Four opening pairs (command, block count and the two class bytes), 512 words and two answers:
  // 518 entries, of which the last two sit at 516 and 517.
  ASSERT_EQ(log.size(), 4u + 512u + 2u);
  EXPECT_EQ(log[0], S(0x07, 0));
  EXPECT_EQ(log[1], S(2, 0));
  EXPECT_EQ(log[2], S(1, 0));  // EPROM class pair
  EXPECT_EQ(log[3], S(0, 0));
  for (std::size_t a = 0; a < 512; ++a)
    ASSERT_EQ(log[4 + a], S(static_cast<std::uint8_t>(a & 0xFF), static_cast<std::uint8_t>(0x30 | (a >> 8)))) << a;
  EXPECT_EQ(log[4 + 511], S(0xFF, 0x31));
  // The status comes first and the iteration second, the order in which ProgramResult gets filled.
  EXPECT_EQ(log[516], A(0));
  EXPECT_EQ(log[517], A(1));
  for (int a = 0; a < 512; ++a) ASSERT_EQ(rig->part().ReadProgram(a), 0x3000 | a);
}

TEST_P(Exchange, WriteReportsTheIterationTheOptionsAsk) {
  auto rig = Start("part=16C64,iterations=5,stuck=10");
  // 0x2800 differs from the erased 0x3FFF, so a cell that can't be programmed makes the write
  // fail.
  std::vector<std::uint16_t> words(2048, 0x2800);
  const ProgramResult r = ProgramProgramMemory(rig->link, 8, false, words);
  EXPECT_EQ(r.status, kStatusFailed) << "the stuck cell still fails the write";
  EXPECT_EQ(r.iteration, 5);
  // The iteration is the last word of the exchange, and it arrives even when the status says
  // failed.
  EXPECT_EQ(rig->Log().back(), A(5));
}

TEST_P(Exchange, CommandCodeCarriesTheHighByteLeftFromTheLastDataWord) {
  auto rig = Start("part=16C84");
  // The last word leaves 0x3F as the high byte. A command code replaces only the low byte, so the
  // next one goes out as 0x08 with 0x3F beside it.
  std::vector<std::uint16_t> words(1024, 0x3FFF);
  ProgramProgramMemory(rig->link, 4, true, words);
  // Empties the simulator's log only; the high byte the link holds is untouched, and that is what
  // the test looks at.
  rig->ClearLog();
  ReadConfigurationMemory(rig->link);
  const WireLog log = rig->Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], S(0x08, 0x3F));
}

TEST_P(Exchange, ConfigAreaAnswersReservedWordsBeforeTheConfigurationWord) {
  auto rig = Start("part=16C74");
  for (int k = 0; k < 4; ++k) rig->part().SetRawId(k, static_cast<std::uint16_t>(0x3F80 | k));
  // 0x1110, 0x2220 and 0x3330, so each reserved word can be told from the others by its position.
  for (int k = 0; k < 3; ++k) rig->part().SetRawReserved(k, static_cast<std::uint16_t>(0x1110 * (k + 1)));
  // The raw value is 0x0031 but the answer is 0x3FB1: the bits of 0x3F80 read back as ones on top
  // of it.
  rig->part().SetRawConfig(0x0031);
  const DeviceConfigImage image = ReadConfigurationMemory(rig->link);
  // One command, then eight answers in a fixed order: four ID words, three reserved words and the
  // configuration word last.
  EXPECT_EQ(rig->Log(), (WireLog{S(0x08, 0), A(0x3F80), A(0x3F81), A(0x3F82), A(0x3F83), A(0x1110), A(0x2220),
                                 A(0x3330), A(0x3FB1)}));
  EXPECT_EQ(image.reserved(0), 0x1110);
  EXPECT_EQ(image.config(), 0x3FB1);
}

TEST_P(Exchange, DisableProtectionIsOneTransferWithNoAnswer) {
  auto rig = Start("part=16C84,protected");
  DisableCodeProtection(rig->link);
  EXPECT_EQ(rig->Log(), (WireLog{S(0x0F, 0)}));
  // With no answer to wait for, the firmware's own state is what shows that the command has
  // finished.
  EXPECT_TRUE(rig->sim().firmware().idle());
  EXPECT_EQ(rig->part().ReadConfig(), 0x3FFF);
  // The programmer is ready for the next command at once.
  EXPECT_EQ(ReadFirmwareSerialNumber(rig->link), kDefaultSerialNumber);
}

TEST_P(Exchange, DataEepromWriteIs67TransfersAndOneAnswer) {
  auto rig = Start("part=16C84");
  std::vector<std::uint8_t> bytes(64);
  // Fills 0x40 to 0x7F, so each byte gives away its address.
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0x40});
  EXPECT_EQ(ProgramDataEeprom(rig->link, bytes), 0);

  // Command, block count 1 and the marker 100: three pairs before the 64 data bytes, which makes
  // the 67 transfers.
  WireLog want{S(0x0A, 0), S(1, 0), S(100, 0)};
  for (std::uint8_t b : bytes) want.push_back(S(b, 0));
  want.push_back(A(0));
  EXPECT_EQ(rig->Log(), want);
  EXPECT_EQ(want.size(), 67u + 1u);

  rig->ClearLog();
  const auto back = ReadDataEeprom(rig->link, 64);
  EXPECT_EQ(back, bytes);
  const WireLog log = rig->Log();
  ASSERT_EQ(log.size(), 2u + 64u);
  EXPECT_EQ(log[0], S(0x09, 0));
  EXPECT_EQ(log[1], S(1, 0));
  // The byte in the low half, 0 in the high half.
  for (std::size_t a = 0; a < 64; ++a) ASSERT_EQ(log[2 + a], A(static_cast<std::uint16_t>(0x40 + a)));
}

TEST_P(Exchange, SmallExchangesFollowTheTable) {
  auto rig = Start("part=16C84,serial=4321");
  EXPECT_EQ(BlankCheck(rig->link, 1023), StatusBlank);
  // The configuration word goes out as the pair 0xF9, 0xFF. Its high byte then stays on every
  // single-byte send until the first erase pair replaces it with 1.
  EXPECT_EQ(ProgramConfigurationWord(rig->link, true, 0xF9, 0xFF), 0);
  // Each ID byte is sent with bit 7 set, so 0x01 goes out as 0x81 and 0x7F as 0xFF. Three more
  // 0xFF bytes follow the four IDs.
  EXPECT_EQ(ProgramIdLocations(rig->link, true, {0x01, 0x02, 0x03, 0x7F}), 0);
  // Each erase is two commands, step 1 and then step 7, for area 2 here and area 3 in the next
  // call. The step is the high byte, which is why the codes after them carry 1 and 7.
  EraseProgramArea(rig->link);
  EraseDataArea(rig->link);
  EXPECT_EQ(ReadFirmwareSerialNumber(rig->link), 4321);
  // `false` selects the option 0xA5, where the tests that pass true send 0x5A.
  PowerDownProgrammer(rig->link, false);
  EXPECT_EQ(rig->Log(), (WireLog{
                            S(0x06, 0),    S(4, 0),       A(StatusBlank), S(0x0B, 0),    S(100, 0),     S(1, 0),
                            S(0xF9, 0xFF), A(0),          S(0x10, 0xFF),  S(100, 0xFF),  S(1, 0xFF),    S(0x81, 0xFF),
                            S(0x82, 0xFF), S(0x83, 0xFF), S(0xFF, 0xFF),  S(0xFF, 0xFF), S(0xFF, 0xFF), S(0xFF, 0xFF),
                            A(0),          S(0x12, 0xFF), S(2, 1),        S(0x12, 1),    S(2, 7),       S(0x12, 7),
                            S(3, 1),       S(0x12, 1),    S(3, 7),        S(0xDC, 7),    A(4321),       S(0xAA, 7),
                            S(0xA5, 7),
                        }));
  EXPECT_TRUE(rig->sim().firmware().poweredDown());
}

TEST_P(Exchange, ShellReturnResetsAndAnnouncesAgainOnlyOnABidirectionalPort) {
  auto rig = Start("part=16C84");
  ShellPowerDown(rig->link, true);
  ShellReturn(rig->link, true);
  WireLog want{S(0xAA, 0), S(0x5A, 0)};
  if (bidirectional()) want.insert(want.end(), {S(0x9A, 0), S(0x5A, 0)});
  EXPECT_EQ(rig->Log(), want);
  const WireLog& full = rig->sim().wireLog();
  // Entries 0 and 1 are the power-down command and its option, so the reset comes before any new
  // announcement.
  EXPECT_EQ(full[2], WireEntry::Reset());
  EXPECT_FALSE(rig->sim().firmware().poweredDown());
  EXPECT_EQ(ReadFirmwareSerialNumber(rig->link), kDefaultSerialNumber);
}

TEST_P(Exchange, AFailedExchangeLeavesTheLinkUsableAfterAReset) {
  auto rig = Start("part=16C84,serial=77");
  // A powered-down programmer takes the command but never answers it.
  PowerDownProgrammer(rig->link, true);
  // The command pair itself is acknowledged; it is the wait for the answer that runs into the
  // link's time limit.
  EXPECT_THROW(ReadFirmwareSerialNumber(rig->link), CommunicationFailure);
  // The reset brings the firmware back, and on a bidirectional port it is announced again. Without
  // that the link would wait for whole bytes from a firmware answering in groups.
  ShellReturn(rig->link, true);
  rig->ClearLog();
  EXPECT_EQ(ReadFirmwareSerialNumber(rig->link), 77);
  EXPECT_EQ(rig->Log(), (WireLog{S(0xDC, 0), A(77)}));
}

TEST_P(Exchange, ExitPowerDownSucceedsAgainstALiveProgrammer) {
  auto rig = Start("part=16C84");
  EXPECT_TRUE(ExitPowerDown(rig->link, true));
  // The same two pairs as a plain power-down; the return value is what tells the caller that a
  // programmer took them.
  EXPECT_EQ(rig->Log(), (WireLog{S(0xAA, 0), S(0x5A, 0)}));
}

INSTANTIATE_TEST_SUITE_P(Ports, Exchange, ::testing::Values(PortType::Bidirectional, PortType::Standard), PortName);

}  // namespace
}  // namespace vornix::sim::testing

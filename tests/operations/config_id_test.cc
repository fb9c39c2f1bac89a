// The configuration word and the ID locations alone: the pairs sent, the
// protection probe, and every message with its exact lines.
#include "operations/config_id.h"

#include <gtest/gtest.h>

#include "operations/texts.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;

// On the 16C74 the low six bits go out with bit 7 set and bit 6 clear: 0x3F31 gives 0x31 | 0x80 =
// 0xB1. On the 16C84 bits 6 and 7 are both set, so 0x0001 gives 0xC1. Both send 0xFF as the second
// byte. The 16C620 and 16C622 cases send the word's own bytes, low byte first: 0x3FB1 gives 0xB1,
// 0x3F.
TEST(ConfigPairs, EachDeviceGroupSendsItsOwnForm) {
  struct Case {
    const char* device;
    std::uint32_t word;
    ConfigPair pair;
  };
  for (const Case c : {Case{"16C74", 0x3FFF, {0xBF, 0xFF}}, Case{"16C74", 0x3F31, {0xB1, 0xFF}},
                       Case{"16C84", 0x3FF9, {0xF9, 0xFF}}, Case{"16C84", 0x0001, {0xC1, 0xFF}},
                       Case{"16C622", 0x3FB1, {0xB1, 0x3F}}, Case{"16C620", 0x0000, {0x00, 0x00}}}) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(ConfigWordPair(c.word, testing::Device(c.device)), c.pair);
  }
}

// A clear bit means protected. 0x3FEF has bit 4 clear and 0x3FDF has bit 5 clear: on the 16C74
// either is enough, on the 16C84 bit 5 does not count. Bit 6, clear in 0x3FBF, is no sign of
// protection. The 16C70 and 14000 are not reported as protected even when the word reads 0.
TEST(ProtectionProbe, ReadsTheWordAsTheDeviceGroupSays) {
  struct Case {
    const char* device;
    std::uint16_t config;
    bool protectedPart;
  };
  for (const Case c : {Case{"16C84", 0x3FEF, true}, Case{"16C84", 0x3FDF, false}, Case{"16C71", 0x0000, true},
                       Case{"16C74", 0x3FEF, true}, Case{"16C74", 0x3FDF, true}, Case{"16C74", 0x3FFF, false},
                       Case{"16C74", 0x3FBF, false}, Case{"16C70", 0x0000, false}, Case{"14000", 0x0000, false}}) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.config));
    EXPECT_EQ(ReadsAsProtected(c.config, testing::Device(c.device)), c.protectedPart);
  }
}

TEST(ProgramConfigBits, Pic16C84SendsItsPairAndReportsSuccess) {
  OpRig rig("part=16C84");
  rig.s.buffer.config = 0x3FF9;
  // Copied before the run, since the probe reads the word as it was before the write.
  const DeviceConfigImage erased = rig.PartConfig();
  ProgramConfigBits(rig.s, rig.op);
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(erased).WriteConfig(true, 0xF9, 0xFF, 0).log));
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM CONFIGURATION BITS ONLY"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "Configuration Bits programmed successfully.");
  // The pair 0xF9, 0xFF carries 16 bits but the word has 14, so the part holds 0x3FF9.
  EXPECT_EQ(rig.part().ReadConfig(), 0x3FF9);
}

TEST(ProgramConfigBits, ErasedWordOn16C74IsASuccessEvenWhenTheProgrammerSays236) {
  OpRig rig("part=16C74");
  rig.part().SetRawConfig(0x3FB1);  // already programmed: it cannot go back to 1s
  const DeviceConfigImage part = rig.PartConfig();
  ProgramConfigBits(rig.s, rig.op);
  // The programmer answers 236 because programming only clears bits: 0x3FB1 cannot regain the 1s
  // of the erased word.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(part).WriteConfig(false, 0xBF, 0xFF, 236).log));
  // The 236 seen on the wire is not kept; the stored status is 0 and the success message follows.
  EXPECT_EQ(rig.s.results.programStatus, 0);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM CONFIGURATION BITS ONLY"));
}

TEST(ProgramConfigBits, ProtectedPartGetsTheWarningAndNothingIsWritten) {
  OpRig rig("part=16C74,protected");
  const DeviceConfigImage part = rig.PartConfig();
  ProgramConfigBits(rig.s, rig.op);
  // Only the probe's read is on the wire, so the warning comes before any write is tried.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(part).log));
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message WARNING"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text,
            "               PIC16C74 is code-protected.\r\nThis function is not available for a code-protected part.");
}

TEST(ProgramConfigBits, FailedWordIsExplainedAndAWordThatVerifiesAnywayIsSilent) {
  {
    OpRig rig("part=16C74");
    rig.part().SetRawConfig(0x3FB1);
    // 0x3FF5 and 0x3FB1 differ in bits 2 and 6. Bit 2 is the WDT field, set in the buffer and
    // stuck at 0 in the part; bit 6 belongs to no field of this device, so one line is listed.
    rig.s.buffer.config = 0x3FF5;
    ProgramConfigBits(rig.s, rig.op);
    EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message   WARNING:  PROGRAMMING ERROR!               "));
    ASSERT_GE(rig.op.messages.size(), 1u);
    EXPECT_EQ(rig.op.messages[0].text,
              "             [Configuration Bits]\r\n\r\n             Buffer:        Device:\r\n\r\n"
              "             WDT=ON         WDT=OFF\r\n");
    // The flag must not be left set once the run is over, whether the failure was explained or
    // not.
    EXPECT_FALSE(rig.s.results.configAfterFailure);
  }
  {
    OpRig rig("part=16C84");
    // Only the answer is forged; the part itself takes the word. The verify that follows the
    // failure therefore finds no difference and has nothing to show.
    rig.Patch([](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
      if (FirstAnswerOf(log, 0x0B, 4)) return 236;
      return std::nullopt;
    });
    ProgramConfigBits(rig.s, rig.op);
    EXPECT_EQ(rig.s.results.programStatus, 236);
    EXPECT_TRUE(rig.op.Reports().empty());
    EXPECT_FALSE(rig.s.results.configAfterFailure);
    EXPECT_EQ(rig.Log().back().kind, WireEntry::Kind::Answered);
    // A configuration read takes nine log entries and starts with command 0x08, so this entry is
    // the start of the last read.
    EXPECT_EQ(rig.Log()[rig.Log().size() - 9].lo, 0x08) << "the verify's read ends the run";
  }
}

TEST(VerifyConfigBits, FromTheMenuReportsSuccessOrTheDiscrepancy) {
  OpRig rig("part=16C74");
  rig.s.buffer.config = 0x3FF1;
  rig.part().SetRawConfig(0x3FF1);
  VerifyConfigBits(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message   VERIFY CONFIGURATION BITS ONLY  "));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "Configuration Bits verified successfully.");
  // A single configuration read is both fetched and compared; no write or second read follows.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(rig.PartConfig()).log));

  // Bit 2 is now set in the part and clear in the buffer, which gives WDT=ON on the device side.
  rig.part().SetRawConfig(0x3FF5);
  rig.op.events.clear();
  rig.op.messages.clear();
  VerifyConfigBits(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message   WARNING:  Configuration Bits Discrepancy!  "));
  EXPECT_EQ(rig.op.messages[0].text,
            "             Buffer:        Device:\r\n\r\n             WDT=OFF        WDT=ON \r\n");
  // Bit 7 is the configuration word; the ID and reserved words below it are not flagged here.
  EXPECT_EQ(rig.s.results.configAreaMismatch, 0x80);
}

TEST(VerifyConfigBits, DeviceWithoutAMaskAlwaysVerifies) {
  OpRig rig("part=16C73A");
  // All bits are 0 and the verify still succeeds: without a mask there are no bits to compare.
  rig.part().SetRawConfig(0x0000);
  VerifyConfigBits(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message   VERIFY CONFIGURATION BITS ONLY  "));
}

// The same bits can read differently by device. With 0x3F9F the two code protection bits say 1/2
// on the 16C621 but 3/4 on the 16C622. Bit 3 set means PUT=ON on the 16C84 and PUT=OFF on the
// 16C620.
TEST(DiscrepancyText, ListsOnlyTheFieldsThatDifferInTheirOrder) {
  const std::string head = "             Buffer:        Device:\r\n\r\n";
  struct Case {
    const char* device;
    // The buffer's word fills the left column and the part's word the right one.
    std::uint32_t buffer, part;
    std::string lines;
  };
  const Case cases[] = {
      {"16C74", 0x3FF1, 0x3FF5, "             WDT=OFF        WDT=ON \r\n"},
      {"16C621", 0x3F9F, 0x3F8F, "              CP=1/2         CP=ALL"},
      {"16C622", 0x3F9F, 0x3F8F, "              CP=3/4         CP=ALL"},
      {"16C620", 0x3F9F, 0x3FDF, "             BOD=OFF        BOD=ON \r\n"},
      {"16C84", 0x3FFF, 0x3FE0,
       "             OSC=RC         OSC=LP \r\n             WDT=ON         WDT=OFF\r\n"
       "             PUT=ON         PUT=OFF\r\n              CP=OFF         CP=ALL"},
      {"16CR84", 0x3FFF, 0x3F7F, "              DP=OFF         DP=ON \r\n"},
      {"16C620", 0x3FF7, 0x3FFF, "             PUT=ON         PUT=OFF\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The line end is passed in. The CP line comes out without one, while the other fields' lines
    // end with it.
    EXPECT_EQ(ConfigDiscrepancyText(c.buffer, c.part, testing::Device(c.device), kCrLf), head + c.lines);
  }
}

TEST(ProgramIdOnly, WritesTheIdAndComparesItsTexts) {
  OpRig rig("part=16C74");
  Buffer& b = rig.s.buffer;
  // 0x7F has all seven ID bits set and 0x0A needs a leading zero in the text.
  SetId(b, {0x01, 0x7F, 0x20, 0x0A});
  const DeviceConfigImage erased = rig.PartConfig();
  ProgramIdOnly(rig.s, rig.op);
  const WireLog log = rig.Log();
  // Nine entries for the probe, eleven for the write and nine for the read-back.
  ASSERT_EQ(log.size(), 9u + 11u + 9u);
  EXPECT_TRUE(SameWire(WireLog(log.begin(), log.begin() + 20), Wire().ReadConfig(erased).WriteIds(false, b, 0).log));
  // The write starts at entry 9 and its first ID pair is three entries in. Each ID goes out with
  // bit 7 set and 0xFF as the second byte: 0x01 gives 0x81, and 0x7F gives 0xFF.
  EXPECT_EQ(log[9 + 3], WireEntry::Sent(0x81, 0xFF));
  EXPECT_EQ(log[9 + 4], WireEntry::Sent(0xFF, 0xFF));
  EXPECT_EQ(log[20], WireEntry::Sent(0x08, 0xFF)) << "the read-back";
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message   PROGRAM ID ONLY  "));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "ID locations programmed successfully.");
  // 0x20 with bit 7 set is 0xA0, under the six upper bits left at 1.
  EXPECT_EQ(rig.part().ReadId(2), 0x3FA0);
}

TEST(ProgramIdOnly, IdThatDoesNotTakeShowsBothTexts) {
  OpRig rig("part=16C74");
  SetId(rig.s.buffer, {0x01, 0x7F, 0x20, 0x0A});
  // Already programmed to 0x15, this location cannot become 0x7F because its 0 bits stay 0. The
  // second byte of the device text therefore reads 15 where the buffer has 7F.
  rig.part().SetRawId(1, 0x3F80 | 0x15);
  ProgramIdOnly(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message   WARNING:  PROGRAMMING ERROR!  "));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text,
            "             [ID area]\r\n\r\n       Buffer ID = 017F200A\r\n       Device ID = 0115200A");
  EXPECT_EQ(rig.s.results.programStatus, 236);
}

TEST(ProgramIdOnly, ProtectedPartGetsTheWarning) {
  OpRig rig("part=16C84,protected");
  ProgramIdOnly(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message WARNING"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text,
            "               PIC16C84 is code-protected.\r\nThis function is not available for a code-protected part.");
  // Nine entries are the probe's configuration read alone; no ID was sent.
  EXPECT_EQ(rig.Log().size(), 9u);
}

TEST(VerifyIdOnly, SevenBitsDecideAndADiscrepancyShowsBothTexts) {
  OpRig rig("part=16C84");
  SetId(rig.s.buffer, {0x01, 0x02, 0x03, 0x04});
  // The part holds 0x3F01 where programming would have left 0x3F81; the low seven bits agree, and
  // that is enough.
  for (int k = 0; k < 4; ++k) rig.part().SetRawId(k, static_cast<std::uint16_t>(0x3F00 | (k + 1)));  // bit 7 clear
  VerifyIdOnly(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message   VERIFY ID ONLY  "));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "ID locations verified successfully.");
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(rig.PartConfig()).log)) << "no protection probe";

  // The low seven bits are now 0x44 against the buffer's 0x04, so only the last byte of the two
  // texts differs.
  rig.part().SetRawId(3, 0x3F80 | 0x44);
  rig.op.events.clear();
  rig.op.messages.clear();
  VerifyIdOnly(rig.s, rig.op);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message   WARNING:  ID Discrepancy!  "));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "     Buffer ID = 01020304\r\n     Device ID = 01020344");
}

// The padding shrinks as the name grows: two blanks and five characters take the same width as one
// blank and six, so the rest of the line stays in the same column.
TEST(Texts, CodeProtectedLineHasTwoBlanksBeforeAFiveCharacterName) {
  EXPECT_EQ(CodeProtectedLine("16C74"), "  PIC16C74 IS CODE-PROTECTED");
  EXPECT_EQ(CodeProtectedLine("16C74A"), " PIC16C74A IS CODE-PROTECTED");
}

}  // namespace
}  // namespace vornix::ops_testing

namespace vornix::ops_testing {
namespace {

// "Program configuration bits only": any answer but 0 is a failure, also
// when the word then reads back as sent (the run shows nothing then).
TEST(ProgramConfigBits, AnyStatusButZeroIsAFailure) {
  // 174 is the good answer of the blank check, yet after a configuration write it is a failure
  // like the others.
  for (const std::uint16_t status : {std::uint16_t{236}, std::uint16_t{1}, std::uint16_t{174}}) {
    SCOPED_TRACE(status);
    OpRig rig("part=16C84");
    rig.s.buffer.config = 0x3FF9;
    // The part is written correctly and only the status is replaced, so the outcome below rests on
    // the answer alone.
    rig.Patch([status](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
      if (FirstAnswerOf(log, 0x0B, 4)) return status;
      return std::nullopt;
    });
    const Outcome o = ProgramConfigBits(rig.s, rig.op);
    EXPECT_EQ(o.ending, Ending::Failed);
    ASSERT_EQ(o.failed.size(), 1u);
    // The failure is recorded as one of programming, not of verifying, although the word reads
    // back as sent.
    EXPECT_EQ(o.failed[0].area, Area::ConfigWord);
    EXPECT_EQ(o.failed[0].failure, AreaFailure::Programming);
    // The outcome keeps the programmer's own number rather than a general failure code.
    EXPECT_EQ(o.programStatus, status);
  }
  // The same part and word without the forged answer succeed, which ties the failures above to the
  // status.
  OpRig rig("part=16C84");
  rig.s.buffer.config = 0x3FF9;
  EXPECT_EQ(ProgramConfigBits(rig.s, rig.op).ending, Ending::Success);
}

}  // namespace
}  // namespace vornix::ops_testing

// BLANK and the bulk erase: what is judged blank on which part, the lists and
// messages, and the erase sequences each button sends.
#include "operations/blank_erase.h"

#include <gtest/gtest.h>

#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(BlankCheck, BlankPic16C74IsFullyErasedThoughItsWordReads3FBF) {
  OpRig rig("part=16C74");
  const DeviceConfigImage part = rig.PartConfig();
  // The premise of the test: 0x3FBF is 0x3FFF with bit 6 clear, and this part must still count as
  // erased.
  ASSERT_EQ(part.config(), 0x3FBF);
  BlankCheckDevice(rig.s, rig.op, Memory::Program);
  // 4095 is the last program address, 0xFFF, and 174 is the answer that means blank.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().BlankCheck(4095, 174).ReadConfig(part).log));
  EXPECT_THAT(rig.op.events, ElementsAre("hint BLANK on", "hint BLANK off", "hint BLANK off", "message BLANK CHECK"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "PIC16C74 is fully erased.");
}

TEST(BlankCheck, ListsTheAreasThatAreNotErasedInOrder) {
  struct Case {
    const char* part;
    // Applied once the rig is set up and before the check, so each case starts from an erased part
    // with only these cells changed.
    std::function<void(sim::PartModel&)> dirty;
    std::vector<std::string> areas;
  };
  // The first case uses the very word that passes as erased on the 16C74; on the 16C74A it is
  // flagged.
  const Case cases[] = {
      {"16C74A", [](sim::PartModel& p) { p.SetRawConfig(0x3FBF); }, {"Config Word"}},
      {"16C84", [](sim::PartModel& p) { p.SetRawEeprom(17, 0x00); }, {"Data EE"}},
      {"16C74",
       [](sim::PartModel& p) {
         // The last program word, so a check that stopped one address early would miss it.
         p.SetRawProgram(0xFFF, 0);
         p.SetRawId(1, 0x3F00);
         p.SetRawReserved(0, 0);
       },
       {"Program Memory", "ID 1", "Rsv 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    OpRig rig(std::string("part=") + c.part);
    c.dirty(rig.part());
    BlankCheckDevice(rig.s, rig.op, Memory::Program);
    EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "BL")) << "no success message";
    ASSERT_EQ(rig.op.blankLists.size(), 1u);
    EXPECT_EQ(rig.op.blankLists[0], c.areas);
  }
}

TEST(BlankCheck, Pic16C84ReadsItsDataEepromBetweenTheTwoOtherChecks) {
  OpRig rig("part=16C84");
  BlankCheckDevice(rig.s, rig.op, Memory::Program);
  // The log is compared in order: program memory up to 1023, then all 64 EEPROM bytes, then the
  // configuration memory.
  EXPECT_TRUE(SameWire(
      rig.Log(),
      Wire().BlankCheck(1023, 174).ReadEeprom(std::vector<std::uint8_t>(64, 0xFF)).ReadConfig(rig.PartConfig()).log));
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message BLANK CHECK"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "PIC16C84 is fully erased.");
}

// The success message needs the programmer's blank status and nothing else
// flagged; a sum of the three would call status 47 with seven configuration
// words flagged (47 + 127 = 174) fully erased.
TEST(BlankCheck, OddProgrammerStatusIsNeverCalledErased) {
  struct Case {
    std::uint16_t status;
    bool dirtyConfigArea;
    std::vector<std::string> reports;
  };
  // In the second case nothing is flagged but 99 is not the blank status, so neither the success
  // message nor the list of areas appears.
  for (const Case& c : {Case{47, true, {"beep", "BL"}}, Case{99, false, {}}}) {
    SCOPED_TRACE(c.status);
    OpRig rig("part=16C74");
    if (c.dirtyConfigArea) {
      // Four ID words and three reserved words make up the seven flagged ones.
      for (int k = 0; k < 4; ++k) rig.part().SetRawId(k, 0);
      for (int k = 0; k < 3; ++k) rig.part().SetRawReserved(k, 0);
    }
    const std::uint16_t status = c.status;
    // Replaces a single answer, the one that ends up in blankStatus; nullopt leaves the simulated
    // programmer's own answer in place.
    rig.Patch([status](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
      if (FirstAnswerOf(log, 0x06, 2)) return status;
      return std::nullopt;
    });
    BlankCheckDevice(rig.s, rig.op, Memory::Program);
    EXPECT_EQ(rig.s.results.blankStatus, c.status);
    EXPECT_EQ(rig.op.Reports(), c.reports);
    if (c.dirtyConfigArea) {
      // Bits 0 to 3 are the ID words and bits 4 to 6 the reserved words: 0x0F + 0x70 = 0x7F. Bit
      // 7, the configuration word, stays clear.
      EXPECT_EQ(rig.s.results.configAreaNotBlank, 0x7F);
      ASSERT_GE(rig.op.blankLists.size(), 1u);
      EXPECT_THAT(rig.op.blankLists[0], ElementsAre("ID 0", "ID 1", "ID 2", "ID 3", "Rsv 0", "Rsv 1", "Rsv 2"));
    }
  }
}

TEST(BlankCheck, DataEepromPage) {
  OpRig rig("part=16C84");
  BlankCheckDevice(rig.s, rig.op, Memory::DataEeprom);
  // On this page only the data EEPROM is read; neither program memory nor the configuration memory
  // is touched.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadEeprom(std::vector<std::uint8_t>(64, 0xFF)).log));
  EXPECT_THAT(rig.op.events, ElementsAre("hint BLANK on", "hint BLANK off", "message BLANK CHECK DATA EEPROM"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "Data EEPROM area is erased.");

  // 0xFE has one bit cleared in one byte of 64, which is enough to count as not erased.
  rig.part().SetRawEeprom(40, 0xFE);
  // The operator keeps adding to its records, so they are emptied to compare the second run alone.
  rig.op.events.clear();
  rig.op.messages.clear();
  BlankCheckDevice(rig.s, rig.op, Memory::DataEeprom);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "message BLANK CHECK DATA EEPROM"));
  EXPECT_EQ(rig.op.messages[0].text, "WARNING:  Data EEPROM area is not erased!");
}

TEST(BlankCheck, ConfigAreaNotBlankByDevice) {
  DeviceConfigImage image;
  image.words.fill(0x3FFF);
  // words[7] is the configuration word. Bit k of the result stands for words[k], so flagging it
  // gives 1 << 7 = 0x80.
  image.words[7] = 0x3FBF;
  for (const char* d : {"16C62", "16C64", "16C65", "16C73", "16C74"})
    EXPECT_EQ(ConfigAreaNotBlank(image, testing::Device(d)), 0) << d;
  // These devices have no exception for bit 6, so the same word counts as not blank.
  for (const char* d : {"16C74A", "16C84", "16C71", "16C622"})
    EXPECT_EQ(ConfigAreaNotBlank(image, testing::Device(d)), 0x80) << d;
  image.words[2] = 0x3FFE;
  image.words[6] = 0;
  // Word 2 gives 0x04 and word 6 gives 0x40, while 0x3FBF in word 7 still adds nothing on the
  // 16C74.
  EXPECT_EQ(ConfigAreaNotBlank(image, testing::Device("16C74")), 0x04 | 0x40);
}

// ---------------------------------------------------------------------------
// Bulk erase.

TEST(BulkErase, EachButtonSendsItsSequenceAndTheFormStaysOpen) {
  OpRig rig("part=16C84");
  rig.op.bulkPresses = {BulkEraseChoice::ProgramOnly, BulkEraseChoice::ProgramOnly, BulkEraseChoice::DataOnly,
                        BulkEraseChoice::ProgramAndData, BulkEraseChoice::Entire};
  // One program word and one EEPROM byte are dirtied so that the reads at the end show the erases
  // reached the part.
  rig.part().SetRawProgram(3, 0);
  rig.part().SetRawEeprom(3, 0);
  BulkErase(rig.s, rig.op);
  Wire want;
  want.ReadConfig(rig.PartConfig());
  // In order of the presses: program, program, data, program with data, and for the entire part
  // Unprotect followed by EraseData. The configuration is read once before the first press and not
  // again between presses.
  want.EraseProgram().EraseProgram().EraseData().EraseProgram().EraseData().Unprotect().EraseData();
  EXPECT_TRUE(SameWire(rig.Log(), want.log));
  // One event for five presses: the form is not shown anew after each.
  EXPECT_THAT(rig.op.events, ElementsAre("BU"));
  EXPECT_EQ(rig.part().ReadProgram(3), 0x3FFF);
  EXPECT_EQ(rig.part().ReadEeprom(3), 0xFF);
}

TEST(BulkErase, ProtectedPartOffersToDisableProtectionOnly) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    OpRig rig("part=16C84,protected");
    rig.op.unprotectAnswer = ok;
    // Taken before the run, because disabling the protection changes the part and a later copy
    // would no longer match what the probe read.
    const DeviceConfigImage part = rig.PartConfig();
    BulkErase(rig.s, rig.op);
    Wire want;
    want.ReadConfig(part);
    // Declining leaves the probe's read as the only traffic.
    if (ok) want.Unprotect();
    EXPECT_TRUE(SameWire(rig.Log(), want.log));
    EXPECT_THAT(rig.op.events, ElementsAre("beep", "BC"));
  }
}

TEST(BulkErase, AButtonWhoseExchangeStallsReportsOnceAndTheFormGoesOn) {
  // Start-up's three transfers, the probe's nine, then the first erase
  // sequence's first transfer: the cable comes out in the middle of it.
  OpRig rig("part=16C84,pull-after=13");
  // The count 3 + 9 + 1 = 13 holds only with three start-up transfers; with another number the
  // cable would come out at a different step.
  ASSERT_EQ(rig.startTransfers, 3u);
  rig.op.bulkPresses = {BulkEraseChoice::ProgramOnly, BulkEraseChoice::DataOnly};
  BulkErase(rig.s, rig.op);
  // The cable stays out, so the second press fails as well and its message names its own area.
  EXPECT_EQ(rig.op.Count("message COMMUNICATION FAILURE"), 2) << "one for each press";
  ASSERT_GE(rig.op.messages.size(), 2u);
  EXPECT_EQ(
      rig.op.messages[0].text,
      "The programmer stopped answering while erasing program memory.\r\nCheck the cable and the programmer's power.");
  EXPECT_EQ(
      rig.op.messages[1].text,
      "The programmer stopped answering while erasing the data EEPROM.\r\nCheck the cable and the programmer's power.");
  EXPECT_THAT(rig.op.Reports(),
              ElementsAre("BU", "beep", "message COMMUNICATION FAILURE", "beep", "message COMMUNICATION FAILURE"));
}

TEST(EraseEeprom, UnprotectedPartGetsTheDataAreaSequenceOnly) {
  OpRig rig("part=16C84");
  rig.part().SetRawEeprom(0, 0x12);
  FillPattern(rig.s.buffer);
  // Erasing the part's EEPROM must leave the PC-side buffer as it was; the pattern makes a change
  // visible.
  const BufferSnapshot before(rig.s.buffer);
  EraseEepromDevice(rig.s, rig.op);
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(rig.PartConfig()).EraseData().log));
  EXPECT_THAT(rig.op.events, IsEmpty());
  EXPECT_EQ(rig.part().ReadEeprom(0), 0xFF);
  EXPECT_TRUE(before == BufferSnapshot(rig.s.buffer));
}

TEST(EraseEeprom, ProtectedPartShowsTheUnlockQuestion) {
  OpRig rig("part=16C84,protected");
  const DeviceConfigImage part = rig.PartConfig();
  EraseEepromDevice(rig.s, rig.op);
  // The Unprotect sequence is all that follows the probe; no separate EraseData is sent after it.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(part).Unprotect().log));
  EXPECT_THAT(rig.op.events, ElementsAre("beep", "BC"));
}

}  // namespace
}  // namespace vornix::ops_testing

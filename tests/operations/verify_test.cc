// VERIFY and the compare view: the areas that fail, in their order, and what
// the compare view's status, scroll bar and lines show.
#include "operations/verify.h"

#include <gtest/gtest.h>

#include "operations/compare_view.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;

// A rig whose part holds exactly the buffer.
std::unique_ptr<OpRig> EqualRig(const std::string& part) {
  auto rig = std::make_unique<OpRig>("part=" + part);
  Buffer& b = rig->s.buffer;
  FillPattern(b);
  rig->PartFromBuffer();
  // The bits above the low seven are all set in the part, whatever the buffer holds there. The rig
  // still counts as equal because an ID is compared on its low seven bits only.
  for (int k = 0; k < 4; ++k)
    rig->part().SetRawId(k, static_cast<std::uint16_t>(0x3F80 | b.id[static_cast<std::size_t>(k)]));
  for (int a = 0; a < rig->part().eepromBytes(); ++a)
    rig->part().SetRawEeprom(a, static_cast<std::uint8_t>(b.eeprom[static_cast<std::size_t>(a)]));
  // The configuration word goes the other way, from part to buffer, so tests that need a
  // difference change the part after this call.
  b.config = rig->part().ReadConfig();
  return rig;
}

TEST(Verify, EqualPic16C74VerifiesWithProgramAndConfigurationReads) {
  auto rig = EqualRig("16C74");
  VerifyDevice(rig->s, rig->op, Memory::Program);
  EXPECT_TRUE(SameWire(rig->Log(), Wire().ReadProgram(4095, rig->PartProgram()).ReadConfig(rig->PartConfig()).log));
  // Program and configuration each get a hint pair, and one more "off" follows before the message,
  // so the hint is already gone when the message appears.
  EXPECT_THAT(rig->op.events, ElementsAre("hint VERIFY on", "hint VERIFY off", "hint VERIFY on", "hint VERIFY off",
                                          "hint VERIFY off", "message VERIFY"));
  ASSERT_GE(rig->op.messages.size(), 1u);
  EXPECT_EQ(rig->op.messages[0].text, "PIC16C74 verified successfully.");
}

// The differences are made in the reverse of the expected order, so the list can only come out
// right if it follows the table and not the order of the changes.
TEST(Verify, FailingAreasAreListedInTableOrderWithDataEeLast) {
  auto rig = EqualRig("16C84");
  rig->part().SetRawEeprom(63, 0x00);
  rig->part().SetRawConfig(0x3FF0);
  rig->part().SetRawReserved(0, 0x0001);
  rig->part().SetRawId(1, 0x3F80);
  rig->part().SetRawProgram(1000, 0x0000);
  VerifyDevice(rig->s, rig->op, Memory::Program);
  EXPECT_THAT(rig->op.Reports(), ElementsAre("beep", "VE"));
  EXPECT_THAT(rig->op.verifyLists,
              ElementsAre(ElementsAre("Program Memory", "ID 1", "Rsv 0", "Config Word", "Data EE")));
  // One bit stands for each failing area of the configuration memory: 0x02 for ID 1, 0x10 for
  // reserved word 0 and 0x80 for the configuration word. Program memory and data EEPROM are not
  // part of this value.
  EXPECT_EQ(rig->s.results.configAreaMismatch, 0x02 | 0x10 | 0x80);
  EXPECT_EQ(rig->s.results.eepromMismatch, kAreaFlagged);
  // The word that was read stays in deviceProgram, apart from the buffer's own program, which is
  // what lets the compare view show both.
  EXPECT_EQ(rig->s.buffer.deviceProgram[1000], 0);
}

TEST(Verify, OnlySevenBitsOfIdsAndReservedWordsCount) {
  auto rig = EqualRig("16C84");
  // Flipping bit 7, the first one above the compared seven, makes the ID words differ without
  // making the verify fail.
  rig->part().SetRawId(2, static_cast<std::uint16_t>(rig->part().ReadId(2) ^ 0x0080));
  rig->part().SetRawReserved(1, 0x007F);  // buffer 0x3FFF: the low seven bits agree
  VerifyDevice(rig->s, rig->op, Memory::Program);
  EXPECT_THAT(rig->op.Reports(), ElementsAre("message VERIFY"));
}

// Each pair differs in chosen bits and the result tells whether they count. For the 16C84, 0x001F
// differs from bit 5 up and passes, while 0x3FFB differs in bit 2 and fails. For the 16C74, bits 6
// and 7 are ignored and bit 4 counts. The 16C73A and 16C63 rows differ in all fourteen bits and
// still pass. The 0x80 is the same flag that configAreaMismatch carries.
TEST(Verify, ConfigurationWordIsComparedUnderTheDeviceMask) {
  struct Case {
    const char* device;
    std::uint32_t buffer;
    std::uint16_t part;
    std::uint8_t want;
  };
  for (const Case c :
       {Case{"16C84", 0x3FFF, 0x001F, 0}, Case{"16C84", 0x3FFF, 0x3FFB, 0x80}, Case{"16C74", 0x3FFF, 0x3FBF, 0},
        Case{"16C74", 0x3FFF, 0x3F7F, 0}, Case{"16C74", 0x3FFF, 0x3FEF, 0x80}, Case{"16CR84", 0x3FFF, 0x3F7F, 0x80},
        Case{"16C622", 0x3FFF, 0x3EFF, 0}, Case{"16C73A", 0x3FFF, 0x0000, 0}, Case{"16C63", 0x0000, 0x3FFF, 0}}) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(ConfigWordMismatch(c.buffer, c.part, testing::Device(c.device)), c.want);
  }
}

TEST(Verify, DataEepromPageVerifiesOnlyTheDataEeprom) {
  auto rig = EqualRig("16C84");
  VerifyDevice(rig->s, rig->op, Memory::DataEeprom);
  // The first entry of the log is already the data EEPROM command, so no program or configuration
  // read comes before it.
  EXPECT_EQ(rig->Log().front(), WireEntry::Sent(0x09, 0));
  EXPECT_EQ(rig->Log().size(), 66u);
  EXPECT_THAT(rig->op.Reports(), ElementsAre("message VERIFY DATA EEPROM"));
  ASSERT_GE(rig->op.messages.size(), 1u);
  EXPECT_EQ(rig->op.messages[0].text, "Data EEPROM area verified successfully.");

  rig->part().SetRawEeprom(3, 0x77);
  // Both records are emptied so that index 0 and Reports() speak of the second run alone.
  rig->op.messages.clear();
  rig->op.events.clear();
  VerifyDevice(rig->s, rig->op, Memory::DataEeprom);
  EXPECT_THAT(rig->op.Reports(), ElementsAre("beep", "message VERIFY DATA EEPROM"));
  EXPECT_EQ(rig->op.messages[0].text, "WARNING:  DATA EEPROM VERIFICATION ERROR!");
}

// ---------------------------------------------------------------------------
// The compare view.

TEST(CompareView, ReadsThePartAndSaysEqualOrNotEqual) {
  // The compare functions read the part and keep its words in the buffer. BuildMismatchList then
  // works from those kept words, so it has to follow a compare of the same memory to reflect the
  // present part.
  auto rig = EqualRig("16C84");
  EXPECT_EQ(CompareStatus(CompareProgramMemory(rig->s, rig->op)), "   EQUAL");
  EXPECT_EQ(BuildMismatchList(rig->s, Memory::Program), 0);
  EXPECT_EQ(CompareStatus(CompareEeprom(rig->s, rig->op)), "   EQUAL");

  rig->part().SetRawProgram(0x21, 0);
  rig->part().SetRawProgram(0x3FF, 0);
  rig->ClearLog();
  EXPECT_EQ(CompareStatus(CompareProgramMemory(rig->s, rig->op)), " NOT EQUAL");
  // Comparing program memory reads that memory and nothing else, even on a part with data EEPROM.
  EXPECT_TRUE(SameWire(rig->Log(), Wire().ReadProgram(1023, rig->PartProgram()).log));
  EXPECT_EQ(BuildMismatchList(rig->s, Memory::Program), 2);
  EXPECT_EQ(rig->s.results.mismatchCount, 2);
  const Buffer& b = rig->s.buffer;
  // The addresses stand in ascending order from index 0, and the unused entries up to the last one
  // hold the sentinel. Code that walks the list can stop at the first sentinel.
  EXPECT_EQ(b.programMismatch[0], 0x21);
  EXPECT_EQ(b.programMismatch[1], 0x3FF);
  EXPECT_EQ(b.programMismatch[2], kProgramSentinel);
  EXPECT_EQ(b.programMismatch[1023], kProgramSentinel);
  // Unlike a verify, the compare view raises no hint, beep or message; its result is the status
  // text.
  EXPECT_TRUE(rig->op.events.empty());
}

// The address always has four hex digits, while the values have four for a program word and two
// for a data byte. The marker is added at the end, so the columns stay in place on a line that
// differs.
TEST(CompareView, LinesShowAddressBufferAndDeviceWithTheMarkerWhereTheyDiffer) {
  EXPECT_EQ(CompareLine(Memory::Program, 0x1A, 0x3FFF, 0x3FFF, false), " 001A:    3FFF    3FFF");
  EXPECT_EQ(CompareLine(Memory::Program, 0x1A, 0x3FFF, 0x0012, true), " 001A:    3FFF    0012 &\u25A0");
  EXPECT_EQ(CompareLine(Memory::DataEeprom, 0x3F, 0xFF, 0x0A, false), " 003F:     FF      0A");

  Buffer b;
  b.programTop = 1023;
  b.deviceProgram[0x102] = 0x0000;
  // The last argument is the address of the top line and sixteen lines follow from it: 0x100 puts
  // the changed word 0x102 at index 2 and 0x10F at index 15. From 1008 the last line is 1023, the
  // top of the program memory.
  const auto all = CompareLines(b, Memory::Program, false, 0x100);
  EXPECT_EQ(all[0], " 0100:    3FFF    3FFF");
  EXPECT_EQ(all[2], " 0102:    3FFF    0000 &\u25A0");
  EXPECT_EQ(all[15], " 010F:    3FFF    3FFF");
  const auto last = CompareLines(b, Memory::Program, false, 1008);
  EXPECT_EQ(last[15], " 03FF:    3FFF    3FFF");
}

TEST(CompareView, ScrollMaxForAllLinesAndForErrorsOnly) {
  Buffer b;
  b.programTop = 1023;
  // With all lines shown, the maximum is the top address less 15, so that the last of the sixteen
  // lines is the last cell: 1023 - 15 = 1008 and 63 - 15 = 48.
  EXPECT_EQ(CompareScrollMax(b, Memory::Program, false, 0), 1008);
  EXPECT_EQ(CompareScrollMax(b, Memory::DataEeprom, false, 0), 48);
  struct Case {
    int count, max;
  };
  // For errors only, up to 16 entries fit without scrolling, and 20 entries need 20 - 16 = 4. A
  // count of 30 gives 15, not 14: the lines then cover entries 15 to 30, and since the list ends
  // at 29 the last line is empty. A count of 31 gives 15 as well and fills all lines.
  for (const Case c :
       {Case{0, 0}, Case{1, 0}, Case{15, 0}, Case{16, 0}, Case{20, 4}, Case{30, 15}, Case{31, 15}, Case{1024, 1008}}) {
    EXPECT_EQ(CompareScrollMax(b, Memory::Program, true, c.count), c.max) << c.count;
  }
  // The opening maximum depends on the kind of memory alone. It takes no buffer, so it does not
  // follow programTop as CompareScrollMax does.
  EXPECT_EQ(CompareOpeningMax(Memory::Program), 496);
  EXPECT_EQ(CompareOpeningMax(Memory::DataEeprom), 4);
  EXPECT_EQ(CompareHeading(Memory::Program), "  Program Memory");
  EXPECT_EQ(CompareHeading(Memory::DataEeprom), "Data EEPROM Memory");
}

TEST(CompareView, ErrorsOnlyShowsTheListWithEmptyLinesAtItsEnd) {
  Session s;
  s.buffer.programTop = 1023;
  // The buffer's own words stay at 0x3FFF, so each of these fifteen cells differs. The last is k =
  // 14: address 140 = 0x8C holding 0x000E, which is the line expected at index 14.
  for (int k = 0; k < 15; ++k) s.buffer.deviceProgram[static_cast<std::size_t>(k * 10)] = static_cast<std::int16_t>(k);
  ASSERT_EQ(BuildMismatchList(s, Memory::Program), 15);
  const auto lines =
      CompareLines(s.buffer, Memory::Program, true, CompareScrollMax(s.buffer, Memory::Program, true, 15));
  EXPECT_EQ(lines[0], " 0000:    3FFF    0000 &\u25A0");
  EXPECT_EQ(lines[14], " 008C:    3FFF    000E &\u25A0");
  EXPECT_EQ(lines[15], "");

  // With no differences all lines must be empty; a list entry that is a sentinel is not to be
  // shown as an address.
  Session none;
  none.buffer.programTop = 1023;
  ASSERT_EQ(BuildMismatchList(none, Memory::Program), 0);
  for (const std::string& line : CompareLines(none.buffer, Memory::Program, true, 0)) EXPECT_EQ(line, "");
}

TEST(CompareView, DataEepromListUsesItsOwnSentinel) {
  Session s;
  s.buffer.deviceEeprom[9] = 0x00;
  ASSERT_EQ(BuildMismatchList(s, Memory::DataEeprom), 1);
  EXPECT_EQ(s.buffer.eepromMismatch[0], 9);
  EXPECT_EQ(s.buffer.eepromMismatch[1], kEepromSentinel);
  EXPECT_EQ(s.buffer.eepromMismatch[63], kEepromSentinel);
  const auto lines = CompareLines(s.buffer, Memory::DataEeprom, true, 0);
  EXPECT_EQ(lines[0], " 0009:     FF      00 &\u25A0");
  EXPECT_EQ(lines[1], "");
}

}  // namespace
}  // namespace vornix::ops_testing

namespace vornix::ops_testing {
namespace {

// The last word of each area takes part in every compare: a part that
// differs from the buffer only there fails, with that word in the outcome,
// and the compare view says so.
TEST(Verify, APartThatDiffersOnlyInItsHighestWordFails) {
  struct Case {
    const char* part;
    Memory memory;
    int address;
  };
  // These are the last addresses of each area, where a loop that stops one short would miss the
  // difference.
  const Case cases[] = {
      {"16C84", Memory::Program, 0x3FF}, {"16C74", Memory::Program, 0xFFF}, {"16C84", Memory::DataEeprom, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {:X}", c.part, c.address));
    auto rig = EqualRig(c.part);
    const bool program = c.memory == Memory::Program;
    const auto a = static_cast<std::size_t>(c.address);
    const auto b = static_cast<std::uint16_t>(program ? rig->s.buffer.program[a] : rig->s.buffer.eeprom[a]);
    // Flipping the lowest bit gives a value that surely differs from the buffer, whatever the
    // pattern put there, and stays within the width of the cell.
    const auto p = static_cast<std::uint16_t>(b ^ 0x01);
    if (program)
      rig->part().SetRawProgram(c.address, p);
    else
      rig->part().SetRawEeprom(c.address, static_cast<std::uint8_t>(p));

    // A verify from the program page takes in the data EEPROM too, so it must find the difference
    // in all three cases.
    const Outcome whole = VerifyDevice(rig->s, rig->op, Memory::Program);
    ASSERT_EQ(whole.ending, Ending::Failed);
    const AreaDifference* d = whole.Find(program ? Area::ProgramMemory : Area::DataEeprom);
    ASSERT_NE(d, nullptr);
    // Data EEPROM addresses are reported with 0x2100 added: byte 63 appears as 0x213F. The pair
    // after the address is the buffer's value first, then the part's.
    EXPECT_EQ(d->words, (std::vector<WordDifference>{{(program ? 0 : 0x2100) + c.address, b, p}}));
    EXPECT_EQ(whole.failed.size(), 1u);
    // The list is checked before the next verify runs, since that run may add a list of its own.
    ASSERT_EQ(rig->op.verifyLists.size(), 1u);
    EXPECT_EQ(rig->op.verifyLists[0], (std::vector<std::string>{program ? "Program Memory" : "Data EE"}));
    EXPECT_EQ(VerifyDevice(rig->s, rig->op, c.memory).ending, Ending::Failed);
    EXPECT_EQ(CompareStatus(program ? CompareProgramMemory(rig->s, rig->op) : CompareEeprom(rig->s, rig->op)),
              " NOT EQUAL");
  }
}

// The data EEPROM page: a verify and a blank check that failed, run again on
// a part that is now right, report success (nothing left over from the
// failure).
TEST(DataEepromPage, AVerifyOrBlankCheckThatFailedThenPassesReportsSuccess) {
  auto rig = EqualRig("16C84");
  const auto kept = static_cast<std::uint8_t>(rig->s.buffer.eeprom[5]);
  rig->part().SetRawEeprom(5, static_cast<std::uint8_t>(kept ^ 0x80));
  EXPECT_EQ(VerifyDevice(rig->s, rig->op, Memory::DataEeprom).ending, Ending::Failed);
  rig->part().SetRawEeprom(5, kept);
  EXPECT_EQ(VerifyDevice(rig->s, rig->op, Memory::DataEeprom).ending, Ending::Success);
  // Messages pile up over the runs: index 0 belongs to the failed verify and index 1 to the one
  // that passed. The blank checks below add indexes 2 and 3 in the same way.
  ASSERT_EQ(rig->op.messages.size(), 2u);
  EXPECT_EQ(rig->op.messages[1].text, "Data EEPROM area verified successfully.");

  // All bytes are erased first and then one bit of the last byte is cleared, so the blank check
  // fails only if it reaches byte 63.
  for (int a = 0; a < 64; ++a) rig->part().SetRawEeprom(a, 0xFF);
  rig->part().SetRawEeprom(63, 0xFE);
  const Outcome notBlank = BlankCheckDevice(rig->s, rig->op, Memory::DataEeprom);
  EXPECT_EQ(notBlank.ending, Ending::Failed);
  // Find gives a pointer, so it is asserted before the next line reads through it.
  ASSERT_NE(notBlank.Find(Area::DataEeprom), nullptr);
  EXPECT_EQ(notBlank.Find(Area::DataEeprom)->failure, AreaFailure::NotBlank);
  rig->part().SetRawEeprom(63, 0xFF);
  EXPECT_EQ(BlankCheckDevice(rig->s, rig->op, Memory::DataEeprom).ending, Ending::Success);
  ASSERT_EQ(rig->op.messages.size(), 4u);
  EXPECT_EQ(rig->op.messages[3].text, "Data EEPROM area is erased.");
}

}  // namespace
}  // namespace vornix::ops_testing

// What the simulated parts do with the commands: erased values, EPROM and
// EEPROM programming, code protection, blank check, erasing.
#include <gtest/gtest.h>

#include "sim/part_model.h"
#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

// The name must be one the catalogue holds, because the lookup's result is dereferenced without a
// check.
const DeviceInfo& Dev(std::string_view name) { return *FindDeviceByName(name); }

// Bits a part does not implement keep a fixed reading, whatever is programmed. On the 16C64 bit 6
// reads 0 even when erased (0x3FBF), and programming everything to 0 clears just bits 5..0,
// leaving 0x3F80. The 16C84 has five such programmable bits, 0x3FFF to 0x3FE0, while the 16C622
// keeps bit 7 alone, 0x0080.
TEST(PartModel, ErasedConfigurationWordReadsAsThePartReadsIt) {
  struct Case {
    const char* part;
    std::uint16_t erased;
    std::uint16_t allZero;  // what reads back after every implemented bit is programmed to 0
  };
  for (const Case c : {Case{"16C64", 0x3FBF, 0x3F80}, Case{"16C74", 0x3FBF, 0x3F80}, Case{"16C84", 0x3FFF, 0x3FE0},
                       Case{"16C71", 0x3FFF, 0x3FE0}, Case{"16C622", 0x3FFF, 0x0080}, Case{"16C84A", 0x3FFF, 0x0000},
                       Case{"16CR84", 0x3FFF, 0x0000}, Case{"16C70", 0x3FFF, 0x0000}}) {
    SCOPED_TRACE(c.part);
    PartModel p(Dev(c.part));
    EXPECT_EQ(p.ReadConfig(), c.erased);
    // The raw setter takes the word as it is; masking in the fixed bits shows up in the read.
    p.SetRawConfig(0);
    EXPECT_EQ(p.ReadConfig(), c.allZero);
  }
}

TEST(PartModel, SizesComeFromTheCatalogueOrTheRealPart) {
  EXPECT_EQ(PartModel(Dev("16C620")).programWords(), 512);
  EXPECT_EQ(PartModel(Dev("16C74")).programWords(), 4096);
  EXPECT_EQ(PartModel(Dev("16C84")).eepromBytes(), 64);
  EXPECT_EQ(PartModel(Dev("16C64")).eepromBytes(), 0);
  EXPECT_EQ(PartModel(Dev("16C83")).programWords(), 512);
  EXPECT_EQ(PartModel(Dev("16CR83")).programWords(), 512);
  EXPECT_EQ(PartModel(Dev("14000")).programWords(), 4096);
  // A part made straight from its catalogue entry starts erased: data bytes read 0xFF, ID and
  // reserved words 0x3FFF.
  PartModel p(Dev("16C84"));
  for (int a = 0; a < 64; ++a) ASSERT_EQ(p.ReadEeprom(a), 0xFF);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(p.ReadId(k), 0x3FFF);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.ReadReserved(k), 0x3FFF);
}

// The upper seven bits are folded onto the lower seven, so 0x2801 splits into 0x50 and 0x01 and
// gives 0x51. Equal halves cancel, which is why an erased word and an all-zero word both come out
// as 0.
TEST(PartModel, ScrambledWordIsTheXorOfTheTwoSevenBitHalves) {
  EXPECT_EQ(ScrambledWord(0x3FFF), 0x00);
  EXPECT_EQ(ScrambledWord(0x2801), 0x51);
  EXPECT_EQ(ScrambledWord(0x0000), 0x00);
  EXPECT_EQ(ScrambledWord(0x007F), 0x7F);
  EXPECT_EQ(ScrambledWord(0x3F80), 0x7F);
}

// First protected address for a configuration word (the part's size when
// nothing is protected).
TEST(PartModel, ProtectedRangeFollowsTheCodeProtectionBits) {
  struct Case {
    const char* part;
    std::uint16_t config;
    int firstProtected;
  };
  // On the 16C64, bits 5..4 choose the range: 11 protects nothing, 10 starts at 0x400, 01 at 0x200
  // and 00 at 0. The 16C74, twice the size, has its boundaries at twice those addresses. The
  // 16C62x parts share 0x200 and 0x400 whatever their size, so 0x2A2F leaves the 1024-word 16C621
  // open, as 0x151F does the 512-word 16C620. The 16C70 stays open even with a zero word.
  for (const Case c : {
           Case{"16C84", 0x3FFF, 1024},   Case{"16C84", 0x3FEF, 0},     Case{"16C71", 0x000F, 0},
           Case{"16C84A", 0x000F, 0},     Case{"16CR84", 0x008F, 0},    Case{"16C64", 0x3FBF, 2048},
           Case{"16C64", 0x3F8F, 0},      Case{"16C64", 0x3F9F, 0x200}, Case{"16C64", 0x3FAF, 0x400},
           Case{"16C74", 0x3F9F, 0x400},  Case{"16C74", 0x3FAF, 0x800}, Case{"16C622", 0x151F, 0x200},
           Case{"16C622", 0x2A2F, 0x400}, Case{"16C622", 0x000F, 0},    Case{"16C621", 0x151F, 0x200},
           Case{"16C621", 0x2A2F, 1024},  Case{"16C620", 0x151F, 512},  Case{"16C620", 0x000F, 0},
           Case{"16C70", 0x0000, 512},
       }) {
    SCOPED_TRACE(::testing::Message() << c.part << " config " << std::hex << c.config);
    PartModel p(Dev(c.part));
    p.SetRawConfig(c.config);
    // Starting from the size makes "nothing protected" come out as the size itself.
    int first = p.programWords();
    for (int a = 0; a < p.programWords(); ++a)
      if (p.IsProtected(a)) {
        first = a;
        break;
      }
    EXPECT_EQ(first, c.firstProtected);
    // Protection must run without a gap from the first protected address to the end. When nothing
    // is protected this loop has no turns.
    for (int a = first; a < p.programWords(); ++a) ASSERT_TRUE(p.IsProtected(a)) << a;
  }
}

TEST(PartModel, ProtectedOptionProtectsAllOfProgramMemory) {
  for (const char* name : {"16C84", "16C71", "16C64", "16C74", "16C622", "16C84A", "16CR84"}) {
    SCOPED_TRACE(name);
    PartModel p(Dev(name));
    ASSERT_TRUE(p.ProtectAll());
    EXPECT_TRUE(p.IsProtected(0));
  }
  // With no protection to switch on, the call must report false instead of pretending to succeed.
  PartModel none(Dev("16C70"));
  EXPECT_FALSE(none.ProtectAll());
}

// Through the link, as the operations will see the parts.
class Semantics : public ::testing::Test {
 protected:
  // Start-up traffic is cleared from the log, leaving what the test itself sends. The rig is
  // handed over by pointer because it cannot be copied, and its destructor fails the test if the
  // programmer saw a protocol violation. EXPECT is used since ASSERT cannot return from a function
  // with a result.
  std::unique_ptr<Rig> Start(const std::string& options) {
    auto rig = std::make_unique<Rig>(options);
    EXPECT_TRUE(rig->StartUp());
    rig->ClearLog();
    return rig;
  }
  static std::vector<std::uint16_t> Words(int n, std::uint16_t fill) {
    return std::vector<std::uint16_t>(static_cast<std::size_t>(n), fill);
  }
};

TEST_F(Semantics, EpromProgrammingOnlyClearsBits) {
  auto rig = Start("part=16C74");
  auto words = Words(4096, 0x3FFF);
  words[0] = 0x1234;
  EXPECT_EQ(ProgramProgramMemory(rig->link, 16, false, words).status, 0);
  words[0] = 0x0F0F;
  // 0x0F0F needs bits that 0x1234 has already cleared. The cell ends at 0x0204, the AND of the
  // two, so it does not read as sent and the write reports failure.
  EXPECT_EQ(ProgramProgramMemory(rig->link, 16, false, words).status, StatusFailed);
  EXPECT_EQ(ReadProgramMemory(rig->link, 4095)[0], 0x1234 & 0x0F0F);
  // A word with fewer bits than the cell programs and reads back as sent.
  words[0] = 0x0004;
  EXPECT_EQ(ProgramProgramMemory(rig->link, 16, false, words).status, 0);
  EXPECT_EQ(ReadProgramMemory(rig->link, 4095)[0], 0x0004);
  // Only the eraser brings the bits back; the bulk erase sequences do nothing.
  EraseProgramArea(rig->link);
  DisableCodeProtection(rig->link);
  // Word 0 still holds 0x0004, which shows that neither erase command touched the array.
  EXPECT_EQ(BlankCheck(rig->link, 4095), StatusFailed);
}

TEST_F(Semantics, EepromWordsAreWrittenAsSent) {
  auto rig = Start("part=16C84");
  auto words = Words(1024, 0x3FFF);
  words[5] = 0x1234;
  EXPECT_EQ(ProgramProgramMemory(rig->link, 4, true, words).status, 0);
  words[5] = 0x0F0F;
  // The same two values that fail on an EPROM part succeed here: cleared bits come back without a
  // separate erase, so the cell holds 0x0F0F and not 0x0204.
  EXPECT_EQ(ProgramProgramMemory(rig->link, 4, true, words).status, 0);
  EXPECT_EQ(ReadProgramMemory(rig->link, 1023)[5], 0x0F0F);
}

TEST_F(Semantics, WrongAlgorithmProgramsNothing) {
  auto rig = Start("part=16C84");
  auto words = Words(1024, 0x3FFF);
  words[0] = 0x0123;
  // The 16C84 takes its words with this flag true, as the test above does. Word 0 is the one that
  // differs from the erased value, so it alone can show whether anything was programmed.
  EXPECT_EQ(ProgramProgramMemory(rig->link, 4, false, words).status, StatusFailed);
  EXPECT_EQ(ReadProgramMemory(rig->link, 1023)[0], 0x3FFF);
}

TEST_F(Semantics, BlankCheckJudgesTheBlocksAsTheyRead) {
  auto rig = Start("part=16C64");
  EXPECT_EQ(BlankCheck(rig->link, 2047), StatusBlank);
  // One cleared bit in the very last word, set directly in the cell: a check up to 2047 must reach
  // it, one up to 1023 must not.
  rig->part().SetRawProgram(2047, 0x3FFE);
  EXPECT_EQ(BlankCheck(rig->link, 2047), StatusFailed);
  // Only the blocks asked for count.
  EXPECT_EQ(BlankCheck(rig->link, 1023), StatusBlank);

  // An erased but protected part reads scrambled words (0), so it is not blank.
  auto prot = Start("part=16C84,protected");
  EXPECT_EQ(BlankCheck(prot->link, 1023), StatusFailed);
}

TEST_F(Semantics, ProtectedWordsReadScrambled) {
  auto rig = Start("part=16C64");
  // Each cell gets the same word, so any difference in the read comes from protection, not from
  // contents.
  for (int a = 0; a < 2048; ++a) rig->part().SetRawProgram(a, 0x2801);
  // 3/4: the upper three quarters are protected.
  EXPECT_EQ(ProgramConfigurationWord(rig->link, false, 0x9F, 0xFF), 0);
  // 0x9F has bits 5..4 at 01, which puts the boundary at 0x200: 0x1FF is the last plain word and
  // 0x200 the first scrambled one.
  const auto words = ReadProgramMemory(rig->link, 2047);
  EXPECT_EQ(words[0x1FF], 0x2801);
  EXPECT_EQ(words[0x200], 0x51);
  EXPECT_EQ(words[0x7FF], 0x51);
  // The configuration memory reads plainly.
  EXPECT_EQ(ReadConfigurationMemory(rig->link).config(), 0x3F9F);
}

TEST_F(Semantics, UnprotectErasesAWholeEepromPart) {
  auto rig = Start("part=16C84");
  auto words = Words(1024, 0x1111);
  ProgramProgramMemory(rig->link, 4, true, words);
  ProgramDataEeprom(rig->link, std::vector<std::uint8_t>(64, 0x22));
  ProgramIdLocations(rig->link, true, {1, 2, 3, 4});
  // 0xEF clears bit 4, the 16C84's protection bit. Protection comes after the contents, and the
  // read below then gives 0x22 ^ 0x11 = 0x33 for 0x1111.
  EXPECT_EQ(ProgramConfigurationWord(rig->link, true, 0xEF, 0xFF), 0);
  EXPECT_EQ(ReadConfigurationMemory(rig->link).config(), 0x3FEF);
  EXPECT_EQ(ReadProgramMemory(rig->link, 1023)[0], ScrambledWord(0x1111));

  DisableCodeProtection(rig->link);
  const DeviceConfigImage image = ReadConfigurationMemory(rig->link);
  // The eight words are the four IDs, the three reserved words and the configuration word; all
  // must be erased again.
  EXPECT_EQ(image, (DeviceConfigImage{{0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}}));
  // This also proves protection is off, since an erased part that is still protected reads 0 and
  // fails the check.
  EXPECT_EQ(BlankCheck(rig->link, 1023), StatusBlank);
  EXPECT_EQ(ReadDataEeprom(rig->link, 64), std::vector<std::uint8_t>(64, 0xFF));
}

TEST_F(Semantics, EraseAreasActOnTheirOwnMemoryOnly) {
  auto rig = Start("part=16C84");
  ProgramProgramMemory(rig->link, 4, true, Words(1024, 0x0000));
  ProgramDataEeprom(rig->link, std::vector<std::uint8_t>(64, 0x00));
  EraseDataArea(rig->link);
  EXPECT_EQ(ReadDataEeprom(rig->link, 64), std::vector<std::uint8_t>(64, 0xFF));
  // The zeros in program memory must survive the data erase; the check passes only after the
  // program erase below.
  EXPECT_EQ(BlankCheck(rig->link, 1023), StatusFailed);
  EraseProgramArea(rig->link);
  EXPECT_EQ(BlankCheck(rig->link, 1023), StatusBlank);
}

TEST_F(Semantics, StuckCellFailsProgrammingAndStaysErased) {
  auto rig = Start("part=16C74,stuck=123");
  auto words = Words(4096, 0x3FFF);
  EXPECT_EQ(ProgramProgramMemory(rig->link, 16, false, words).status, 0);  // already reads as sent
  // The stuck address is hexadecimal. Its neighbour gets a value too, to show that the write
  // carries on past the cell that fails.
  words[0x123] = 0x0ABC;
  words[0x124] = 0x0DEF;
  EXPECT_EQ(ProgramProgramMemory(rig->link, 16, false, words).status, StatusFailed);
  const auto back = ReadProgramMemory(rig->link, 4095);
  EXPECT_EQ(back[0x123], 0x3FFF);
  EXPECT_EQ(back[0x124], 0x0DEF);
}

TEST_F(Semantics, ConfigurationStatusComparesTheImplementedBits) {
  auto rig = Start("part=16C64");
  // Bit 7 set and bit 6 clear, as the host sends it: nothing but bits 5..0 count.
  EXPECT_EQ(ProgramConfigurationWord(rig->link, false, 0xB5, 0xFF), 0);
  // 0xB5 clears bits 1 and 3 among the implemented ones. Sending 0xBF next asks for both back, so
  // that write fails and the word stays as it is.
  EXPECT_EQ(ReadConfigurationMemory(rig->link).config(), 0x3FB5);
  // EPROM: a bit once cleared cannot be set again.
  EXPECT_EQ(ProgramConfigurationWord(rig->link, false, 0xBF, 0xFF), StatusFailed);
  EXPECT_EQ(ReadConfigurationMemory(rig->link).config(), 0x3FB5);
}

TEST_F(Semantics, IdLocationsProgramByTheFamilyRule) {
  auto rig = Start("part=16C74");
  EXPECT_EQ(ProgramIdLocations(rig->link, false, {0x01, 0x02, 0x03, 0x04}), 0);
  // Seven bits are sent and the upper seven read as ones: 0x04 comes back as 0x3F84.
  EXPECT_EQ(ReadConfigurationMemory(rig->link).id(3), 0x3F84);
  // On this EPROM part 0x7F over 0x01 leaves 0x01, so location 0 still reads 0x3F81 and the status
  // reports the mismatch.
  EXPECT_EQ(ProgramIdLocations(rig->link, false, {0x7F, 0x02, 0x03, 0x04}), StatusFailed);
  EXPECT_EQ(ReadConfigurationMemory(rig->link).id(0), 0x3F81);
}

TEST_F(Semantics, PartWithoutDataEepromFailsItsWriteAndReadsZero) {
  auto rig = Start("part=16C74");
  EXPECT_EQ(ProgramDataEeprom(rig->link, std::vector<std::uint8_t>(64, 0x12)), StatusFailed);
  // Zeros, not the 0xFF of an erased EEPROM, are what tells a missing memory from an empty one.
  EXPECT_EQ(ReadDataEeprom(rig->link, 64), std::vector<std::uint8_t>(64, 0x00));
}

}  // namespace
}  // namespace vornix::sim::testing

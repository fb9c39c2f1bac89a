/*
 * Feeds HEX text to LoadHexFile and checks both things a load produces: the HexLoadResult it
 * returns and the cells it leaves in the buffer. A typical test calls Scribble, so that erased,
 * loaded and untouched cells read differently, builds its text with Record and Lines, and passes
 * it to Load, which writes into the fixture's one shared buffer. Addresses in the records count
 * bytes while buffer cells count words, so byte address 0x0010 is cell 8. The checksum and
 * warning-text tests need no buffer, and a failing source and a breaking stream stand in for files
 * that cannot be opened or read.
 */
#include "hexfile/hex_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hex_test_support.h"
#include "hexfile/hex_record.h"

namespace vornix {
namespace {

using hextest::BufferFor;
using hextest::Device;
using hextest::Record;

// Count 00, address 0000, type 01; the checksum FF brings the byte sum to 0x100, so the record is
// sound.
constexpr const char* kEnd = ":00000001FF";

// The last line gets an ending too. A test that needs text stopping without a line end has to pass
// the bare string to Load.
std::string Lines(const std::vector<std::string>& lines, const char* ending = "\r\n") {
  std::string text;
  for (const auto& l : lines) text += l + ending;
  return text;
}

// The buffer outlives a Load, so a test with several loads calls Scribble before each, or it would
// see what the previous one left.
class HexReaderTest : public ::testing::Test {
 protected:
  // The device argument is not applied to the buffer. A test for another part must first assign
  // BufferFor(Device(...)) to it, or the buffer keeps the 16C84's programTop of 1023.
  HexLoadResult Load(const std::string& text, const char* device = "16C84", bool eepromPage = false,
                     const char* name = "PROG.HEX") {
    std::istringstream in(text);
    return LoadHexFile(name, in, buffer, Device(device), eepromPage);
  }
  // A buffer that differs from the erased state everywhere.
  void Scribble() {
    // None of these values is an erased one, so a cell that was wiped can be told from one that
    // was left alone. The reserved words and programTop are not changed, which is why tests can
    // still expect 0x3FFF in the reserved words afterwards.
    buffer.program.fill(0x1111);
    buffer.eeprom.fill(0x22);
    buffer.id = {0x11, 0x12, 0x13, 0x14};
    // The text is a field of its own, set here to match the low seven bits of each ID word, as a
    // load would leave it.
    buffer.idText = {"11", "12", "13", "14"};
    buffer.config = 0x0123;
  }
  Buffer buffer = BufferFor(Device("16C84"));
};

// The name keeps its case (it names the file picked); ".HEX" may be in any.
TEST_F(HexReaderTest, NameNeedsHexExtensionSomewhereInAnyCase) {
  // The third name has no such extension at all; the last has the letters but no dot, so the dot
  // counts as part of what is looked for.
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {{"prog.hex", true}, {"/home/me/Prog.Hex.bak", true}, {"PROG.TXT", false}, {"hex", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scribble();
    // Data bytes come low half first, so 01 28 becomes the word 0x2801.
    HexLoadResult r = Load(Lines({Record(0, 0, {0x01, 0x28}), kEnd}), "16C84", false, c.name);
    EXPECT_EQ(r.fileName, c.name);
    if (c.loads) {
      EXPECT_EQ(r.kind, HexLoadKind::Program);
      EXPECT_TRUE(r.finished);
      EXPECT_TRUE(r.messages.empty());
      EXPECT_EQ(buffer.program[0], 0x2801);
      // This passes only if a tone is present and equal to the default one; the next two lines
      // then pin down what the default is.
      EXPECT_EQ(r.tone, HexTone{});
      EXPECT_EQ(r.tone->frequency, 2500);
      EXPECT_EQ(r.tone->ticks, 0.5);
    } else {
      EXPECT_EQ(r.kind, HexLoadKind::None);
      EXPECT_FALSE(r.finished);
      ASSERT_EQ(r.messages.size(), 1u);
      EXPECT_EQ(r.messages[0].title, "WARNING");
      EXPECT_EQ(r.messages[0].text, "Expecting '.HEX' file extension.");
      EXPECT_TRUE(r.messages[0].beepBefore);
      EXPECT_FALSE(r.tone);
      // The name is checked before anything is erased, so a refused file costs the user nothing:
      // both program cells and the EEPROM cell still hold Scribble's values.
      EXPECT_EQ(buffer.program[0], 0x1111);
      EXPECT_EQ(buffer.program[1], 0x1111);
      EXPECT_EQ(buffer.eeprom[0], 0x22);
    }
  }
}

TEST_F(HexReaderTest, EndRecordAloneErasesProgramAndEepromButKeepsIdAndConfig) {
  Scribble();
  HexLoadResult r = Load(Lines({kEnd}));
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.tone);
  EXPECT_FALSE(r.configLoaded);
  EXPECT_FALSE(r.idChanged);
  // 1023 is the 16C84's programTop, the last cell the erase may touch.
  for (int a = 0; a <= 1023; ++a) ASSERT_EQ(buffer.program[a], kErasedWord) << a;
  EXPECT_EQ(buffer.program[1024], 0x1111) << "cells above programTop are left alone";
  for (int a = 0; a < 64; ++a) ASSERT_EQ(buffer.eeprom[a], kErasedEepromByte) << a;
  EXPECT_EQ(buffer.eeprom[64], 0x22) << "the spare cell is not erased";
  // A file need not hold an ID or a configuration word, so the erase leaves the old ones standing
  // and the two flags above tell the caller that nothing new came in.
  EXPECT_EQ(buffer.id[0], 0x11);
  EXPECT_EQ(buffer.idText[3], "14");
  EXPECT_EQ(buffer.config, 0x0123u);
}

TEST_F(HexReaderTest, DeviceWithoutDataEepromKeepsItsEepromCells) {
  // The 16C64 has 2048 program words, so the buffer is made anew before scribbling; the last check
  // then shows the erase following this part's programTop of 2047.
  buffer = BufferFor(Device("16C64"));
  Scribble();
  HexLoadResult r = Load(Lines({Record(0x4200, 0, {0x12, 0x00}), kEnd}), "16C64");
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(buffer.eeprom[0], 0x22) << "not erased and the EEPROM record is ignored";
  EXPECT_EQ(buffer.program[2047], kErasedWord);
}

// Program records: every byte at its own byte address (even the low half of
// a word, odd the high half), words cut to 14 bits, fields read forgivingly.
TEST_F(HexReaderTest, ProgramRecordsPutEachByteAtItsAddress) {
  // Cells a record misses read as erased, because the load wipes the program first; half-written
  // words show it too. In the odd start case, byte 0x11 is the high half of word 8, giving 0x34FF
  // with the erased low half, and 12 05 at byte 0x12 makes word 9 0x0512. In the last two cases
  // only the record's start is held against programTop: a record starting at word 1020 fills cells
  // 1020 to 1027, while 1028 was neither erased nor written and stays 0x1111.
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::pair<int, int>> cells;  // cell, expected 16-bit value
  } cases[] = {
      {"word low byte first", ":020000000128D5", {{0, 0x2801}, {1, kErasedWord}}},
      {"byte address halved", Record(0x0010, 0, {0x34, 0x12}), {{8, 0x1234}, {9, kErasedWord}}},
      {"odd start: high half first",
       Record(0x0011, 0, {0x34, 0x12, 0x05}),
       {{8, 0x34FF}, {9, 0x0512}, {10, kErasedWord}}},
      {"odd count: the last byte is a low half",
       Record(0x0020, 0, {0x01, 0x28, 0x77}),
       {{0x10, 0x2801}, {0x11, 0x3F77}}},
      {"cut to 14 bits", Record(0x0002, 0, {0xFF, 0xFF, 0x00, 0xC0}), {{1, kErasedWord}, {2, 0x0000}}},
      {"lower-case digits", ":02000400ab2d22", {{2, 0x2DAB}}},
      {"wrong checksum still loads", ":020000000128FF", {{0, 0x2801}}},
      {"a field reads up to its first non-hex character", ":02000000G128D5", {{0, 0x2800}}},
      {"a field's leading digits count", ":020000001G28D5", {{0, 0x2801}}},
      {"bytes missing from the line read 0", ":0400000001", {{0, 0x0001}, {1, 0x0000}}},
      {"the address field reads up to its first non-hex character",
       ":02012G000128D5",
       {{9, 0x2801}, {0x81, kErasedWord}}},
      {"a record at programTop loads", Record(2 * 1023, 0, {0x01, 0x28, 0x02, 0x28}), {{1023, 0x2801}, {1024, 0x2802}}},
      {"eight words at the top of the 16C84",
       Record(2 * 1020, 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}),
       {{1019, kErasedWord}, {1020, 1}, {1023, 4}, {1024, 5}, {1027, 8}, {1028, 0x1111}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scribble();
    HexLoadResult r = Load(Lines({c.line, kEnd}));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.error);
    // The structured pairs are the cell number and the whole 16-bit value expected there, so stray
    // bits above the 14 a word has would show up.
    for (auto [cell, value] : c.cells) EXPECT_EQ(buffer.program[cell], value) << "cell " << cell;
  }
}

TEST_F(HexReaderTest, IdLocationsTakeTheBytesTheRecordHoldsAndIdTextTheLowSevenBits) {
  // The word is cut to 14 bits first and the text is taken from its low seven. Bytes FF C0 make
  // 0xC0FF, stored as 0x00FF and shown as "7F"; 80 3F is stored as 0x3F80 and shown as "00". In
  // the 16-byte case the eighth word lies at 0x4000 + 14 = 0x400E, which is the configuration
  // word.
  struct Case {
    const char* what;
    std::string line;
    std::array<std::int16_t, 4> id;
    std::array<const char*, 4> text;
    std::uint32_t config = 0x0123;  // Scribble's, unless the record holds it
  } cases[] = {
      {"plain", ":084000000100020003000400AE", {1, 2, 3, 4}, {"01", "02", "03", "04"}},
      {"14 bits",
       Record(0x4000, 0, {0x34, 0x12, 0x7F, 0x00, 0xFF, 0xC0, 0x80, 0x3F}),
       {0x1234, 0x7F, 0xFF, 0x3F80},
       {"34", "7F", "7F", "00"}},
      {"a short record sets only what it holds; bytes missing from the line read 0",
       ":04400000010002",
       {1, 2, 0x13, 0x14},
       {"01", "02", "13", "14"}},
      {"one record with the ID, the reserved words and the configuration word",
       Record(0x4000, 0, {1, 0, 2, 0, 3, 0, 4, 0, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xF1, 0x3F}),
       {1, 2, 3, 4},
       {"01", "02", "03", "04"},
       0x3FF1},
      {"starting at ID2", Record(0x4004, 0, {7, 0, 8, 0}), {0x11, 0x12, 7, 8}, {"11", "12", "07", "08"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scribble();
    HexLoadResult r = Load(Lines({c.line, kEnd}));
    EXPECT_TRUE(r.idChanged);
    // This works as long as no case loads 0x0123 itself, since an unchanged configuration is taken
    // to mean that no record held it.
    EXPECT_EQ(r.configLoaded, c.config != 0x0123u);
    EXPECT_EQ(buffer.config, c.config);
    EXPECT_EQ(buffer.reserved[0], 0x3FFFu) << "the reserved words are not loaded";
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(buffer.id[n], c.id[n]) << "ID" << n;
      EXPECT_EQ(buffer.idText[n], c.text[n]) << "ID" << n;
    }
  }
}

// A record of one byte sets that byte; its word's other half stays.
TEST_F(HexReaderTest, OneByteRecordsSetTheirByte) {
  Scribble();
  // The other half comes from whatever was there. ID0 was 0x0011, so its low byte gives 0x0001,
  // and the configuration 0x0123 with high byte 2A gives 0x2A23. Program words were erased to
  // 0x3FFF first, so byte 0 gives 0x3F01 and byte 3, the high half of word 1, gives 0x28FF.
  HexLoadResult r = Load(Lines({":0140000001BE", ":01400F002A86", ":0100000001FE", ":0100030028D4", kEnd}));
  EXPECT_TRUE(r.idChanged);
  EXPECT_TRUE(r.configLoaded);
  EXPECT_EQ(buffer.id[0], 0x0001);
  EXPECT_EQ(buffer.config, 0x2A23u) << "the high half replaced";
  EXPECT_EQ(buffer.program[0], 0x3F01);
  EXPECT_EQ(buffer.program[1], 0x28FF);
}

TEST_F(HexReaderTest, ConfigurationRecordAt400E) {
  Scribble();
  HexLoadResult r = Load(Lines({Record(0x400E, 0, {0xF1, 0x3F}), kEnd}));
  EXPECT_TRUE(r.configLoaded);
  EXPECT_EQ(buffer.config, 0x3FF1u);

  Scribble();
  // 0xFFFF loses its top two bits and is stored as 0x3FFF.
  r = Load(Lines({Record(0x400E, 0, {0xFF, 0xFF}), kEnd}));
  EXPECT_EQ(buffer.config, 0x3FFFu) << "cut to the 14 bits a part holds";

  Scribble();
  // The record starts at word 0x2006, a reserved one, and its second word falls on 0x2007, the
  // configuration word. Matching on the record's start alone would miss it.
  r = Load(Lines({Record(0x400C, 0, {0xFF, 0x3F, 0xF1, 0x3F}), kEnd}));
  EXPECT_TRUE(r.configLoaded) << "a record that starts before it but holds it";
  EXPECT_EQ(buffer.config, 0x3FF1u);
  EXPECT_EQ(buffer.reserved[2], 0x3FFFu);
}

// A data EEPROM cell is the even byte at 0x4200 + 2 x cell, wherever the
// record starts; the odd bytes, the high halves, are not kept.
TEST_F(HexReaderTest, DataEepromCellsFromAnyRecordStart) {
  Scribble();
  // A cell is (byte address - 0x4200) / 2, so 0x4210 is cell 8. The record at 0x4209 begins with
  // the high half of cell 4, which is dropped, and its second byte lands at 0x420A, cell 5. The
  // one at 0x4280 would start at cell 64 and is passed over without an error.
  HexLoadResult r = Load(Lines({Record(0x4200, 0, {0x01, 0x00, 0x02, 0x00}),
                                Record(0x4210, 0, {0xAB, 0x01}),  // cell 8; the high byte is cut
                                Record(0x4204, 0, {0x77, 0x00}),  // cell 2, off the eight-cell grid
                                Record(0x4209, 0, {0x34, 0x66}),  // odd start: a high half, then cell 5
                                Record(0x4270, 0, {0x99, 0x00}),  // cell 56
                                Record(0x4280, 0, {0x55, 0x00}),  // past the part's 64 cells
                                kEnd}));
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.eepromRecordFound);
  EXPECT_EQ(buffer.eeprom[0], 1);
  EXPECT_EQ(buffer.eeprom[1], 2);
  EXPECT_EQ(buffer.eeprom[2], 0x77);
  EXPECT_EQ(buffer.eeprom[5], 0x66);
  EXPECT_EQ(buffer.eeprom[8], 0xAB);
  EXPECT_EQ(buffer.eeprom[56], 0x99);
  EXPECT_EQ(buffer.eeprom[64], 0x22);
  // Cells no record reached were erased before the read; cell 4 is among them because only its
  // high half was supplied.
  for (int cell : {3, 4, 9, 57, 63}) EXPECT_EQ(buffer.eeprom[cell], kErasedEepromByte) << cell;
}

TEST_F(HexReaderTest, RecordsAtOtherAddressesAreIgnored) {
  Scribble();
  // Zero data is used because it would show: the reserved word is 0x3FFF, the ID and configuration
  // are not zero, and word 0 is erased. An address that wrapped round to a low word would clear
  // one of them.
  HexLoadResult r = Load(Lines({Record(0x4008, 0, {0x00, 0x00}),  // reserved word 0x2004
                                Record(0x4010, 0, {0x00, 0x00}),  // 0x2008
                                Record(0x8000, 0, {0x00, 0x00}),  // word 0x4000 as unsigned
                                Record(0xFFFE, 0, {0x00, 0x00}), kEnd}));
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.truncated);
  EXPECT_EQ(buffer.reserved[0], 0x3FFFu);
  EXPECT_EQ(buffer.id[0], 0x11);
  EXPECT_EQ(buffer.config, 0x0123u);
  EXPECT_EQ(buffer.program[0], kErasedWord);
}

TEST_F(HexReaderTest, RecordPastTheDeviceStopsTheReadWithTheTruncationWarning) {
  Scribble();
  // Byte address 0x0800 is word 1024, one past programTop. The records behind it would be valid by
  // themselves, so their absence from the buffer shows that the read stopped rather than skipped
  // one record.
  HexLoadResult r = Load(
      Lines({Record(0x0000, 0, {0x01, 0x28}), Record(0x0800, 0, {0x02, 0x28}),  // word 0x400 > 1023
             Record(0x0002, 0, {0x03, 0x28}), ":084000000100020003000400AE", Record(0x400E, 0, {0xF1, 0x3F}), kEnd}));
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].title, "WARNING");
  EXPECT_EQ(r.messages[0].text,
            "File size exceeds the PIC16C84's memory limits.\r\n"
            "File will be truncated to fit the PIC16C84.");
  EXPECT_TRUE(r.messages[0].beepBefore);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(buffer.program[0], 0x2801);
  EXPECT_EQ(buffer.program[1], kErasedWord) << "records after it are not read";
  EXPECT_FALSE(r.idChanged);
  EXPECT_FALSE(r.configLoaded);
  EXPECT_EQ(buffer.config, 0x0123u);
  // Truncation is reported by a message and a flag, not as an error, so callers must look at
  // truncated to tell a partial load from a whole one.
  EXPECT_TRUE(r.finished) << "the load still finishes";
  EXPECT_TRUE(r.tone);
}

TEST_F(HexReaderTest, TruncationCoversEveryWordAddressPastTheDeviceBelowTheId) {
  struct Case {
    const char* device;
    unsigned byteAddress;
    bool truncated;
  } cases[] = {
      // clang-format off
      {"16C84", 0x07FE, false},   // word 1023 = programTop
      {"16C84", 0x0800, true},    // word 1024
      {"16C74", 0x1FFE, false},   // word 4095 = programTop
      {"16C74", 0x2000, true},    // word 4096, a cell the table has
      {"16C74", 0x3FFE, true},    // word 0x1FFF
      {"16C74", 0x3FFF, true},    // odd byte address, still word 0x1FFF
      {"16C74", 0x4002, false},   // word 0x2001: ignored, no message
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.device << " byte address " << std::hex << c.byteAddress);
    // Parts differ in programTop, so each case needs its own buffer; scribbling must come after
    // this, or the fresh buffer would replace the marks.
    buffer = BufferFor(Device(c.device));
    Scribble();
    HexLoadResult r =
        Load(Lines({Record(c.byteAddress, 0, {0x07, 0x28}), Record(0x400E, 0, {0xF1, 0x3F}), kEnd}), c.device);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.truncated, c.truncated);
    EXPECT_EQ(r.messages.size(), c.truncated ? 1u : 0u);
    // The configuration record follows the tested one, so whether it was loaded tells whether the
    // reader went on.
    EXPECT_EQ(r.configLoaded, !c.truncated) << "truncation stops the read";
    EXPECT_EQ(buffer.program[4096], 0x1111) << "nothing is stored past the device";
  }
}

TEST_F(HexReaderTest, DataEepromPageLoadIgnoresRecordsPastTheDevice) {
  Scribble();
  // With the EEPROM page showing, program records are passed over before their address is held
  // against the device, so the record at word 1024 neither warns nor stops the read and the EEPROM
  // record behind it still loads.
  HexLoadResult r =
      Load(Lines({Record(0x0800, 0, {0x07, 0x28}), Record(0x4200, 0, {0x12, 0x00}), kEnd}), "16C84", true);
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.truncated);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(buffer.eeprom[0], 0x12);
  EXPECT_EQ(buffer.program[0x400], 0x1111);
}

TEST_F(HexReaderTest, CellsPastTheTablesAbandonTheLoadWithError9) {
  // Both records start inside the device, so they pass the start check and fail only while
  // storing. The program record puts 1, 2, 3 in cells 4094 to 4096 and fails on its fourth word;
  // the EEPROM record puts 1 to 9 in cells 56 to 64 and fails on its tenth.
  struct Case {
    const char* what;
    const char* device;
    std::string line;
    int keptCell;  // last cell stored before the failure
    bool eeprom;
  } cases[] = {
      {"program record running past cell 4096", "16C74", Record(2 * 4094, 0, {1, 0, 2, 0, 3, 0, 4, 0}), 4096, false},
      {"data EEPROM record running past cell 64", "16C84",
       Record(0x4270, 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0}), 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buffer = BufferFor(Device(c.device));
    Scribble();
    // The failing record sits between two good ones, which shows both sides of the rule: earlier
    // records are not rolled back and later ones are not read.
    HexLoadResult r =
        Load(Lines({Record(0x400E, 0, {0xF1, 0x3F}), c.line, Record(0x0000, 0, {0x05, 0x28}), kEnd}), c.device);
    // An assertion, because the lines below read through the optional error.
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 9);
    EXPECT_EQ(r.error->text, "Subscript out of range");
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(r.tone);
    EXPECT_FALSE(r.damagedRecord);
    EXPECT_TRUE(r.configLoaded) << "what was read before stays";
    EXPECT_EQ(buffer.config, 0x3FF1u);
    EXPECT_EQ(buffer.program[0], kErasedWord) << "nothing after the failure is read";
    if (c.eeprom) {
      EXPECT_EQ(buffer.eeprom[56], 1);
      EXPECT_EQ(buffer.eeprom[c.keptCell], 9);
    } else {
      EXPECT_EQ(buffer.program[4094], 1);
      EXPECT_EQ(buffer.program[c.keptCell], 3);
    }
  }
}

TEST_F(HexReaderTest, CountZeroOrTypeOneEndsTheLoad) {
  // The first two have type 00 and end the load by their count alone, the first even without a
  // checksum. The third has type 01 with two data bytes for word 8, which must stay erased.
  for (const std::string& end :
       {std::string(":00000000"), std::string(":0000000000"), Record(0x0010, 0x01, {0x07, 0x28}), std::string(kEnd)}) {
    SCOPED_TRACE(end);
    Scribble();
    // The record after the end would fill word 1, so an erased word 1 proves that nothing behind
    // the end was read.
    HexLoadResult r = Load(Lines({Record(0, 0, {0x01, 0x28}), end, Record(2, 0, {0x02, 0x28})}));
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(buffer.program[0], 0x2801);
    EXPECT_EQ(buffer.program[1], kErasedWord);
    EXPECT_EQ(buffer.program[8], kErasedWord) << "a type 01 record carries no data";
  }
}

TEST_F(HexReaderTest, AddressRecordsAreSkippedNotTakenAsData) {
  // Taken as data, these payloads would change word 0, from 0x3FFF to 0x0000 for the first. Their
  // address meaning is dropped too: after the type 02 record with 10 00, the next record still
  // lands at word 1 and not at a shifted address.
  for (const std::string& skip :
       {std::string(":020000040000FA"), Record(0, 0x02, {0x10, 0x00}), Record(0, 0x03, {0x00, 0x00, 0x12, 0x34}),
        Record(0, 0x05, {0x00, 0x00, 0x00, 0x20})}) {
    SCOPED_TRACE(skip);
    Scribble();
    HexLoadResult r = Load(Lines({skip, Record(2, 0, {0x02, 0x28}), kEnd}));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.damagedRecord);
    EXPECT_EQ(buffer.program[0], kErasedWord);
    EXPECT_EQ(buffer.program[1], 0x2802);
  }
}

TEST_F(HexReaderTest, LineEndsAndLinesThatAreNotRecords) {
  for (const char* ending : {"\r\n", "\n"}) {
    SCOPED_TRACE(ending[0] == '\r' ? "CR LF" : "LF");
    Scribble();
    HexLoadResult r = Load(
        Lines({"; comment", "", "  :020000000228D4", Record(0, 0, {0x01, 0x28}), Record(0x400E, 0, {0xF1, 0x3F}), kEnd},
              ending));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.damagedRecord) << "lines that are not records are not checked";
    EXPECT_EQ(buffer.program[0], 0x2801);
    EXPECT_EQ(buffer.config, 0x3FF1u);
  }
  Scribble();
  // There is no end record either, so reaching the end of the text is enough for a finished load.
  HexLoadResult r = Load(Record(0, 0, {0x01, 0x28}));  // no line end at all
  EXPECT_EQ(buffer.program[0], 0x2801);
  EXPECT_TRUE(r.finished);
}

TEST_F(HexReaderTest, DamagedRecordsLoadAndTheFirstIsNamedAfterTheTone) {
  // Each bad line still gives 03 as the low byte of word 1, but the high byte differs: the short
  // line has none, so it reads 0, and "2G" reads 2. That is why the check at the end masks the
  // word with 0xFF.
  struct Case {
    const char* what;
    std::string bad;
  } cases[] = {
      {"wrong checksum", ":020002000328FF"},
      // The right checksum is D1: a check of the low seven bits would pass it.
      {"checksum off by 0x80", ":02000200032851"},
      {"non-hex character", ":02000200032GD1"},
      {"line shorter than its count", ":0400020003"},
      {"line longer than its count", Record(2, 0, {0x03, 0x28}) + "00"},
      {"odd number of digits", ":020002000328D1F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scribble();
    const std::string alsoBad = ":02000400FF28FF";
    // The first line is not a record and is not reported, yet it counts, which makes the bad line
    // number 3. The second damaged record loads word 2 but must not replace the first in the
    // report.
    HexLoadResult r = Load(Lines({"garbage", Record(0, 0, {0x01, 0x28}), c.bad, alsoBad, kEnd}));
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.tone) << "the tone still sounds";
    ASSERT_TRUE(r.damagedRecord);
    EXPECT_EQ(r.damagedLine, 3);
    EXPECT_EQ(*r.damagedRecord, DamagedRecordWarning(3, c.bad));
    EXPECT_EQ(r.damagedRecord->title, "WARNING");
    EXPECT_TRUE(r.damagedRecord->beepBefore);
    EXPECT_NE(r.damagedRecord->text.find("Line 3 "), std::string::npos);
    EXPECT_NE(r.damagedRecord->text.find(c.bad), std::string::npos);
    EXPECT_EQ(buffer.program[1] & 0xFF, 0x03) << "the damaged record still loads";
    EXPECT_EQ(buffer.program[2], 0x28FF);
  }
}

// Every wrong value of the checksum byte makes the record unsound, whichever
// of its bits are wrong; only the right one is sound.
TEST(HexRecordTest, OnlyTheRightChecksumIsSound) {
  // The bytes 02 00 02 00 03 28 add up to 0x2F, and 0x100 - 0x2F is D1.
  const std::string good = Record(0x0002, 0, {0x03, 0x28});
  ASSERT_EQ(good, ":020002000328D1");
  ASSERT_TRUE(hexrecord::IsSound(good));
  // Drops the two checksum digits so that each candidate can be put in their place.
  const std::string body = good.substr(0, good.size() - 2);
  for (unsigned check = 0; check < 256; ++check) {
    const std::string line = body + fmt::format("{:02X}", check);
    EXPECT_EQ(hexrecord::IsSound(line), check == 0xD1) << line;
  }
}

// The longest record there can be (255 data bytes) loads; a line one
// character longer, or a file without line ends, ends the load at that line
// (its number counting every line), in either kind of load.
TEST_F(HexReaderTest, ALineLongerThanAnyRecordEndsTheLoadWithItsNumber) {
  // One colon, eight digits of count, address and type, 510 data digits and two checksum digits
  // make 521 characters. The zeros add nothing to the sum, so FF + 01 = 0x100 is sound.
  const std::string longest = ":FF000000" + std::string(510, '0') + "01";
  ASSERT_EQ(longest.size(), 521u);
  ASSERT_TRUE(hexrecord::IsSound(longest));
  std::string onlyCrs;
  // CR alone does not end a line, so these 100 records of 16 characters form one line of 1600, far
  // over the limit.
  for (int i = 0; i < 100; ++i) onlyCrs += ":020000000128D5\r";
  struct Case {
    const char* what;
    std::string text;
    int tooLongLine;  // 0: the load finishes
  } cases[] = {
      {"longest record, CR LF", Lines({"; comment", longest, kEnd}), 0},
      {"longest record, LF", Lines({"; comment", longest, kEnd}, "\n"), 0},
      {"longest record at the end without a line end", "; comment\r\n" + longest, 0},
      {"one character more, CR LF", Lines({"; comment", longest + "0", kEnd}), 2},
      {"one character more, LF", Lines({"; comment", longest + "0", kEnd}, "\n"), 2},
      {"a long line that is not a record", Lines({"; comment", std::string(600, ';'), kEnd}), 2},
      {"no line end for 100000 characters", "; comment\r\n" + std::string(100000, 'A'), 2},
      {"CR line ends alone", onlyCrs, 1},
  };
  for (bool eepromPage : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (eepromPage ? " (data EEPROM page)" : ""));
      Scribble();
      HexLoadResult r = Load(c.text, "16C84", eepromPage);
      if (c.tooLongLine == 0) {
        EXPECT_FALSE(r.error);
        EXPECT_TRUE(r.finished);
        if (!eepromPage) {
          // The record covers bytes 0 to 254, so word 126 is the last one it fills completely;
          // zero there shows the line was not cut short.
          EXPECT_EQ(buffer.program[126], 0x0000);
        }
        continue;
      }
      ASSERT_TRUE(r.error);
      EXPECT_EQ(r.error->number, runtime_error::kLineBufferOverflow);
      EXPECT_EQ(r.error->text, fmt::format("Line {} is longer than any HEX record; the load "
                                           "stopped there.",
                                           c.tooLongLine));
      EXPECT_FALSE(r.finished);
      EXPECT_FALSE(r.tone);
    }
  }
}

TEST(DamagedRecordWarningTest, LongOrControlCharacterLinesAreShownSafely) {
  // Control characters appear in caret form, the code plus 0x40: 0x01 as ^A and 0x1B as ^[.
  // Printed raw, the escape sequence would act on the terminal. The run of 100 letters forces the
  // shortening.
  HexMessage m = DamagedRecordWarning(7, std::string(":10\x01\x1b[2J") + std::string(100, 'A'));
  EXPECT_EQ(m.text.find('\x1b'), std::string::npos);
  EXPECT_EQ(m.text.find('\x01'), std::string::npos);
  EXPECT_NE(m.text.find(":10^A^[[2J"), std::string::npos);
  EXPECT_NE(m.text.find("..."), std::string::npos);
  EXPECT_EQ(m.text.find(std::string(100, 'A')), std::string::npos);
}

TEST_F(HexReaderTest, DataEepromPageLoadsOnlyEepromRecordsWithoutErasing) {
  Scribble();
  // A value unlike both Scribble's 0x22 and the erased byte, so the check below cannot pass by
  // accident.
  buffer.eeprom[5] = 0x33;
  HexLoadResult r =
      Load(Lines({Record(0, 0, {0x01, 0x28}), ":084000000100020003000400AE", Record(0x400E, 0, {0xF1, 0x3F}), kEnd,
                  Record(0x4210, 0, {0xAB, 0x00, 0xCD, 0x00}), Record(0x4202, 0, {0x77, 0x00})}),
           "16C84", true);
  EXPECT_EQ(r.kind, HexLoadKind::DataEeprom);
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.eepromRecordFound);
  EXPECT_TRUE(r.tone);
  EXPECT_FALSE(r.idChanged);
  EXPECT_FALSE(r.configLoaded);
  EXPECT_EQ(buffer.program[0], 0x1111) << "program memory is neither erased nor loaded";
  EXPECT_EQ(buffer.id[0], 0x11);
  EXPECT_EQ(buffer.config, 0x0123u);
  EXPECT_EQ(buffer.eeprom[8], 0xAB) << "the end record does not stop this load";
  EXPECT_EQ(buffer.eeprom[9], 0xCD);
  EXPECT_EQ(buffer.eeprom[5], 0x33) << "cells no record covers keep their values";
  EXPECT_EQ(buffer.eeprom[1], 0x77) << "a record off the eight-cell grid";
  // The record at 0x4202 holds one word, so it sets cell 1 and must not run on into cell 2.
  EXPECT_EQ(buffer.eeprom[2], 0x22);
}

TEST_F(HexReaderTest, DataEepromPageToneOnlyWhenARecordWasFound) {
  Scribble();
  HexLoadResult r = Load(Lines({Record(0, 0, {0x01, 0x28}), kEnd}), "16C84", true);
  // Finding nothing is not an error: the load finishes, and only the silence and eepromRecordFound
  // tell the user that no EEPROM data came in.
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.eepromRecordFound);
  EXPECT_FALSE(r.tone);

  // A count-0 record at a data EEPROM address is found, and ends the load.
  Scribble();
  // Unlike the end record at address 0000, which this kind of load passes over, a count of zero at
  // 0x4200 stops it. The record behind it is not read, so cell 0 keeps 0x22.
  r = Load(Lines({":00420000BE", Record(0x4200, 0, {0x01, 0x00})}), "16C84", true);
  EXPECT_TRUE(r.eepromRecordFound);
  EXPECT_TRUE(r.tone);
  EXPECT_EQ(buffer.eeprom[0], 0x22);

  // A device without data EEPROM never takes this path.
  buffer = BufferFor(Device("16C64"));
  Scribble();
  // The page flag is true here, but the device decides: without data EEPROM the load is an
  // ordinary program load.
  r = Load(Lines({Record(0, 0, {0x01, 0x28}), kEnd}), "16C64", true);
  EXPECT_EQ(r.kind, HexLoadKind::Program);
  EXPECT_EQ(buffer.program[0], 0x2801);
}

// Its Open fails with error 53 and counts the calls, so a test can see that the reader asked
// exactly once and did not retry.
class FailingSource : public HexSource {
 public:
  Result<std::istream*, RunTimeError> Open() override {
    ++opens;
    return Fail(RunTimeErrorFor(53));
  }
  int opens = 0;
};

TEST_F(HexReaderTest, FileThatCannotBeOpenedIsAReportedFailureAndKeepsTheBuffer) {
  Scribble();
  // A full copy, so whole tables can be compared after the failed load.
  const Buffer before = buffer;
  FailingSource source;
  HexLoadResult r = LoadHexFile("GONE.HEX", source, buffer, Device("16C84"), false);
  EXPECT_EQ(source.opens, 1);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number, 53);
  EXPECT_FALSE(r.finished);
  EXPECT_FALSE(r.tone);
  // Nothing is erased when the file cannot be opened.
  EXPECT_EQ(buffer.program, before.program);
  EXPECT_EQ(buffer.eeprom, before.eeprom);

  Scribble();
  // The kind is set even though the open failed, so the caller can tell which sort of load it was.
  r = LoadHexFile("GONE.HEX", source, buffer, Device("16C84"), true);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.kind, HexLoadKind::DataEeprom);
  EXPECT_EQ(buffer.eeprom[0], 0x22);
}

// A stream whose reads fail after the first line.
class BreakingBuffer : public std::streambuf {
 public:
  explicit BreakingBuffer(std::string first) : first_(std::move(first)) {
    // The read area points straight into first_, so it is set up only after the string has been
    // moved into the member, and no read refills it.
    setg(first_.data(), first_.data(), first_.data() + first_.size());
  }

 protected:
  // Called once the first line is used up. Returning end of file here would look like a file
  // without an end record, which counts as a finished load; the throw makes it a read error
  // instead.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string first_;
};

TEST_F(HexReaderTest, ReadFailureMidwayIsADeviceError) {
  Scribble();
  // The line is complete with its CR LF, so the reader can store it before it asks for more and
  // fails.
  BreakingBuffer sb(Record(0, 0, {0x01, 0x28}) + "\r\n");
  std::istream in(&sb);
  HexLoadResult r = LoadHexFile("X.HEX", in, buffer, Device("16C84"), false);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number, 57);
  EXPECT_FALSE(r.finished);
  // As with error 9, what was loaded before the failure stays in the buffer, so after an error the
  // buffer may hold part of a file.
  EXPECT_EQ(buffer.program[0], 0x2801);
}

}  // namespace
}  // namespace vornix

/*
 * Covers the memory editor's logic without any window: field texts go in, and what comes back says
 * what to show, where the focus goes and whether to beep. CheckFill judges a fill before anything
 * is written, while EditorCommit checks one cell, stores it and steps on. The buffer carries
 * editAddress and editValue from one commit to the next.
 */
#include "buffer/editor.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

// A 16C84: program memory 0..0x3FF, 64 data EEPROM bytes.
Buffer Buffer84() {
  // Cells that a test does not set hold the erased values, 3FFF for a word and FF for a byte;
  // several expectations below rely on it.
  Buffer b;
  b.programTop = 0x3FF;
  b.eepromSize = 64;
  return b;
}

// Nothing is refused at this level. Empty text reads as 0, just like a typed 0, so a caller that
// needs to tell them apart must look at the text first.
TEST(HexFieldValue, ReadsUnsigned16BitHex) {
  EXPECT_EQ(HexFieldValue(""), 0u);
  EXPECT_EQ(HexFieldValue("03ff"), 0x3FFu);
  EXPECT_EQ(HexFieldValue("FFFF"), 0xFFFFu);
  EXPECT_EQ(HexFieldValue("12G4"), 0x12u) << "up to the first non-digit";
}

TEST(CheckFill, RefusalsInTheirOrder) {
  // Only the first fault found is reported: three empty fields name the start, and 0400 to 0400
  // names the start although the end is too high as well.
  const Buffer b = Buffer84();
  struct Case {
    const char *start, *end, *data;
    bool eepromPage;
    const char* title;
    const char* text;
    FillField field;
  } cases[] = {
      {"", "", "", false, "  MORE INFO NEEDED  ", "Start address is missing", FillField::Start},
      {"0", "", "", false, "  MORE INFO NEEDED  ", " End address is missing", FillField::End},
      {"0", "1", "", false, "  MORE INFO NEEDED  ", " Fill value is missing", FillField::Data},
      {"0400", "0400", "0", false, "INVALID ADDRESS", "Address exceeds the device's limits.", FillField::Start},
      {"0010", "000F", "0", false, "WARNING", "START Address cannot exceed END Address.", FillField::Start},
      {"0000", "0400", "2800", false, "INVALID ADDRESS", "Address exceeds the device's limits.", FillField::End},
      {"0000", "03FF", "4000", false, "INVALID WORD VALUE", "Word value cannot exceed 3FFF.", FillField::Data},
      {"0040", "0040", "0", true, "INVALID ADDRESS", "Address exceeds the device's limits.", FillField::Start},
      {"0000", "0040", "0", true, "INVALID ADDRESS", "Address exceeds the device's limits.", FillField::End},
      {"0000", "003F", "100", true, "INVALID BYTE VALUE", "Data value cannot exceed FF.", FillField::Data},
      {"0000", "003F", "8001", true, "INVALID BYTE VALUE", "Data value cannot exceed FF.", FillField::Data},
      {"FFFF", "FFFF", "0", false, "INVALID ADDRESS", "Address exceeds the device's limits.", FillField::Start},
  };
  // The rows with 8001 and FFFF need unsigned comparison. As signed 16-bit numbers they would be
  // negative and slip under the upper limits.
  for (const Case& c : cases) {
    auto r = CheckFill(c.start, c.end, c.data, b, c.eepromPage);
    ASSERT_FALSE(r.ok()) << c.start << " " << c.end << " " << c.data;
    EXPECT_EQ(r.error(), (FillRefusal{{c.title, c.text}, c.field})) << c.start << " " << c.end << " " << c.data;
  }
}

TEST(CheckFill, AcceptedRanges) {
  const Buffer b = Buffer84();
  // The limits are inclusive: 03FF is programTop itself and 3F the last of 64 bytes. A start equal
  // to the end is a valid fill of one cell.
  auto whole = CheckFill("0000", "03FF", "2800", b, false);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole->start, 0);
  EXPECT_EQ(whole->end, 0x3FF);
  EXPECT_EQ(whole->value, 0x2800);
  auto bytes = CheckFill("3F", "3F", "ff", b, true);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(bytes->start, 0x3F);
  EXPECT_EQ(bytes->value, 0xFF);
}

TEST(EditorSteps, IncAndDecWrapAtThePageTop) {
  EXPECT_EQ(EditorNextAddress("03FF", 0x3FF), 0);
  EXPECT_EQ(EditorNextAddress("0010", 0x3FF), 0x11);
  EXPECT_EQ(EditorNextAddress("FFFF", 0x3FF), 0) << "modulo 65536";
  // An empty field counts as address 0, so the next one is 1.
  EXPECT_EQ(EditorNextAddress("", 0x3F), 1);
  EXPECT_EQ(EditorPreviousAddress("0000", 0x3FF), 0x3FF);
  EXPECT_EQ(EditorPreviousAddress("0011", 0x3FF), 0x10);
  // The second argument is the top of the page on show, so the same two functions serve program
  // memory and, with 3F, the data EEPROM.
  EXPECT_EQ(EditorNextAddress("003F", 0x3F), 0);
  EXPECT_EQ(EditorPreviousAddress("0000", 0x3F), 0x3F);
}

TEST(EditorCommit, WritesTheValueAndStepsForward) {
  Buffer b = Buffer84();
  // The input is the address text, the data text, ASCII mode, the typed character if there is one,
  // and whether an address was only chosen.
  const EditorOutcome out = EditorCommit(b, false, {"0010", "2ABC", false, std::nullopt, false});
  EXPECT_TRUE(out.wrote);
  EXPECT_EQ(b.program[0x10], 0x2ABC);
  EXPECT_EQ(b.editAddress, 0x11);
  EXPECT_EQ(out.addressText, "0011");
  EXPECT_EQ(out.dataText, "3FFF") << "the next cell's value";
  EXPECT_TRUE(out.redraw);
  // The focus stays on the data field, so a run of values can be entered without touching the
  // address.
  EXPECT_EQ(out.focus, EditorField::Data);
  EXPECT_FALSE(out.beep);

  // At the top it wraps to 0.
  b.program[0] = 0x0123;
  const EditorOutcome top = EditorCommit(b, false, {"03FF", "0000", false, std::nullopt, false});
  EXPECT_EQ(b.program[0x3FF], 0);
  EXPECT_EQ(top.addressText, "0000");
  EXPECT_EQ(top.dataText, "0123");
}

TEST(EditorCommit, ChoosingAnAddressOnlyShowsItsCell) {
  Buffer b = Buffer84();
  b.program[0x20] = 0x1234;
  // The data field still holds 0000 from before the choice. Storing it would destroy the 1234 in
  // the chosen cell, so this path shows the cell and does not step.
  const EditorOutcome out = EditorCommit(b, false, {"0020", "0000", false, std::nullopt, true});
  EXPECT_FALSE(out.wrote);
  EXPECT_EQ(b.program[0x20], 0x1234);
  EXPECT_EQ(b.editAddress, 0x20);
  EXPECT_EQ(out.dataText, "1234");
  EXPECT_FALSE(out.addressText) << "the typed address stays as typed";
  EXPECT_EQ(out.focus, EditorField::Data);
}

TEST(EditorCommit, RefusedAddressesAndValues) {
  {
    Buffer b = Buffer84();
    b.editAddress = 5;
    // 0400 is one past the top. The editor does not stay at its former address 5 but goes back to
    // 0, in the field and in editAddress alike, so the two agree.
    const EditorOutcome out = EditorCommit(b, false, {"0400", "0000", false, std::nullopt, false});
    EXPECT_TRUE(out.beep);
    EXPECT_EQ(out.notice, (Notice{"INVALID ADDRESS", "Maximum Device Address of 3FF Exceeded."}));
    EXPECT_EQ(out.addressText, "0000");
    EXPECT_EQ(b.editAddress, 0);
    EXPECT_EQ(out.focus, EditorField::Address);
    EXPECT_FALSE(out.wrote);
  }
  {
    Buffer b = Buffer84();
    // The data EEPROM's limit is eepromSize - 1, so 64 bytes give 3F, and 0040 is the first
    // address refused.
    const EditorOutcome out = EditorCommit(b, true, {"0040", "00", false, std::nullopt, false});
    EXPECT_EQ(out.notice, (Notice{"INVALID ADDRESS", "Maximum Data EEPROM Address of 3F Exceeded."}));
    EXPECT_EQ(b.eeprom[0], 0xFF);
  }
  {
    Buffer b = Buffer84();
    b.program[0x10] = 0x0AAA;
    const EditorOutcome out = EditorCommit(b, false, {"0010", "4000", false, std::nullopt, false});
    EXPECT_TRUE(out.beep);
    EXPECT_EQ(out.notice, (Notice{"INVALID WORD VALUE", "Maximum PIC Word Value of 3FFF Exceeded."}));
    // The field and editValue take the largest legal word as a proposal, but the cell keeps 0AAA
    // until another commit stores something.
    EXPECT_EQ(out.dataText, "3FFF");
    EXPECT_EQ(b.editValue, 0x3FFF);
    EXPECT_EQ(b.program[0x10], 0x0AAA) << "the cell is unchanged";
    EXPECT_EQ(out.focus, EditorField::Data);
  }
  {
    Buffer b = Buffer84();
    const EditorOutcome out = EditorCommit(b, true, {"0001", "0100", false, std::nullopt, false});
    EXPECT_EQ(out.notice, (Notice{"INVALID BYTE VALUE", "Maximum EEPROM Data byte of FF Exceeded."}));
    EXPECT_EQ(out.dataText, "FF");
    EXPECT_EQ(b.eeprom[1], 0xFF);
  }
}

TEST(EditorCommit, EmptyFields) {
  Buffer b = Buffer84();
  b.editAddress = 7;
  // The two empty fields are treated differently: an empty address means 0, but an empty value is
  // never taken as 0. It stops the commit with a beep and no notice.
  const EditorOutcome noData = EditorCommit(b, false, {"", "", false, std::nullopt, false});
  EXPECT_TRUE(noData.beep);
  EXPECT_FALSE(noData.notice);
  EXPECT_EQ(noData.addressText, "0000") << "the empty address becomes 0000 first";
  EXPECT_EQ(b.editAddress, 0);
  EXPECT_FALSE(noData.wrote);

  const EditorOutcome noAddress = EditorCommit(b, false, {"", "0001", false, std::nullopt, false});
  // The empty address again stands for 0, so cell 0 receives the 1 and the editor steps to 0001.
  EXPECT_TRUE(noAddress.wrote);
  EXPECT_EQ(b.program[0], 1);
  EXPECT_EQ(noAddress.addressText, "0001");
}

TEST(EditorCommit, AsciiModeStoresTheTypedCharacter) {
  Buffer b = Buffer84();
  // The typed character wins over the data text 3FFF: 'A' is 41 hex, and 3400 + 41 = 3441.
  const EditorOutcome out = EditorCommit(b, false, {"0010", "3FFF", true, 'A', false});
  EXPECT_EQ(b.program[0x10], 0x3441) << "a RETLW of the character";
  EXPECT_EQ(out.addressText, "0011");

  // A data EEPROM cell holds one byte, so on this page the bare character code 41 is stored
  // without the instruction bits.
  EditorCommit(b, true, {"0002", "00FF", true, 'A', false});
  EXPECT_EQ(b.eeprom[2], 0x41);

  // ASCII mode with OK itself: the data field's value, unchecked, as no key was typed.
  EditorCommit(b, false, {"0020", "3441", true, std::nullopt, false});
  EXPECT_EQ(b.program[0x20], 0x3441);
}

}  // namespace
}  // namespace vornix

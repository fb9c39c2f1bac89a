/*
 * Checks the text and the arithmetic behind the program and EEPROM pages without opening a window.
 * A buffer goes in and a finished page line comes out, with address, cells and character column.
 * The hit tests go the other way, from a screen column back to a cell, and so depend on the same
 * column layout. Lines are captions, so an ampersand in the character column comes out doubled.
 */
#include "ui/memory_pages.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(ProgramPage, ClearedBufferLine) {
  Buffer buffer;
  EXPECT_EQ(ProgramPageLine(buffer, 0x10), "0010: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........");
  // The width is 6 for the address, 39 for eight words with blanks between them, 1 blank and 8
  // characters: 54.
  EXPECT_EQ(ProgramPageLine(buffer, 0x10).size(), 54u);
}

// The low byte of a word picks its character: 3426 gives 26, an ampersand, which is written twice.
// Such a line is longer than 54 characters although it fills 54 cells.
TEST(ProgramPage, CharacterColumn) {
  Buffer buffer;
  buffer.program[0] = 0x3426;  // ampersand
  buffer.program[1] = 0x3441;  // 'A'
  buffer.program[2] = 0x3F80;  // not printable
  buffer.program[3] = 0x0020;
  EXPECT_EQ(ProgramPageLine(buffer, 0), "0000: 3426 3441 3F80 0020 3FFF 3FFF 3FFF 3FFF &&A. ....");
}

// Covers both sides of each limit: 31 and 128 give a dot, 32 and 126 show as they are, and 127 has
// a glyph of its own. Higher bits do not matter, so 0x141 shows as "A".
TEST(ProgramPage, CharacterColumnAtTheEdgesOfThePrintableRange) {
  struct Case {
    int value;
    const char* shown;
  } cases[] = {{31, "."},           {32, " "},           {126, "~"},         {127, "\u2302"}, {128, "."},
               {0x3400 | 38, "&&"}, {0x3400 | 126, "~"}, {0x3400 | 31, "."}, {0xFF, "."},     {0x100 | 'A', "A"}};
  for (const Case& c : cases) EXPECT_EQ(CharacterOfValue(c.value), c.shown) << c.value;
  Buffer buffer;
  buffer.program[0] = 31;
  buffer.program[1] = 32;
  buffer.program[2] = 126;
  buffer.program[3] = 127;
  buffer.program[4] = 128;
  EXPECT_EQ(ProgramPageLine(buffer, 0), "0000: 001F 0020 007E 007F 0080 3FFF 3FFF 3FFF . ~\u2302....");
}

TEST(ProgramPage, WordsAboveFourteenBitsShowAllDigits) {
  Buffer buffer;
  // As a 16-bit signed value this is negative. It must still print as four digits, with no sign
  // extension in front.
  buffer.program[8] = static_cast<std::int16_t>(0xC123);
  EXPECT_EQ(ProgramPageLine(buffer, 8).substr(0, 11), "0008: C123 ");
}

// The maximum counts lines of 8 words, less the 16 lines on view: for 511 it is 512 / 8 - 16 = 48.
TEST(ProgramPage, MaximumShowsTheLastPageExactly) {
  struct Case {
    int programTop, maximum;
  };
  for (Case c : {Case{511, 48}, Case{1023, 112}, Case{2047, 240}, Case{4095, 496}}) {
    EXPECT_EQ(ProgramPageMaximum(c.programTop), c.maximum) << c.programTop;
    // The last page's last line ends on programTop.
    EXPECT_EQ(c.maximum * 8 + 15 * 8 + 7, c.programTop);
  }
}

TEST(EepromPage, LineFormatKeepsTheLowByte) {
  Buffer buffer;
  buffer.eeprom[0x10] = 0x141;  // more than a byte, as a HEX file can leave it
  buffer.eeprom[0x11] = 0x26;
  EXPECT_EQ(EepromPageLine(buffer, 0x10), "0010: 41 26 FF FF FF FF FF FF A&&......");
  // 6 for the address, 23 for eight bytes with blanks, 1 blank and 8 characters make 38.
  EXPECT_EQ(EepromPageLine(Buffer{}, 0x38).size(), 38u);
}

// Word i starts at column 6 + 5i and is four digits wide, so word 7 covers 41 to 44. The
// characters follow at 46 to 53. The address, the gaps and columns past the end belong to no cell.
TEST(CellHitTest, ProgramColumns) {
  struct Case {
    int column;
    std::optional<int> cell;
  };
  const Case cases[] = {
      // clang-format off
      {0, std::nullopt}, {4, std::nullopt}, {5, std::nullopt}, {6, 0}, {9, 0},
      {10, std::nullopt}, {11, 1}, {41, 7}, {44, 7}, {45, std::nullopt},
      {46, 0}, {53, 7}, {54, std::nullopt},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramCellAtColumn(c.column), c.cell) << c.column;
}

// Here byte i starts at column 6 + 3i, so byte 7 covers 27 and 28, and the characters run from 30
// to 37.
TEST(CellHitTest, EepromColumns) {
  struct Case {
    int column;
    std::optional<int> cell;
  };
  const Case cases[] = {
      {5, std::nullopt},  {6, 0},  {7, 0},  {8, std::nullopt},  {9, 1}, {10, 1}, {27, 7}, {28, 7},
      {29, std::nullopt}, {30, 0}, {37, 7}, {38, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(EepromCellAtColumn(c.column), c.cell) << c.column;
}

// Text that is already doubled is doubled again, so the function must be applied once to the raw
// text.
TEST(DoubleAmpersands, DoublesEveryAmpersand) {
  EXPECT_EQ(DoubleAmpersands("A&B.HEX"), "A&&B.HEX");
  EXPECT_EQ(DoubleAmpersands("&&"), "&&&&");
  EXPECT_EQ(DoubleAmpersands("PLAIN"), "PLAIN");
}

}  // namespace
}  // namespace vornix

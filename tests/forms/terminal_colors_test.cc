#include "forms/terminal_colors.h"

#include <gtest/gtest.h>

namespace vornix::forms {
namespace {

// curses colour numbers, spelled out so that the swap is visible.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6, kWhite = 7;

TEST(TerminalColors, DosBaseColoursOnSixteenColourTerminal) {
  const short expected[8] = {kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite};
  for (int dos = 0; dos < 8; ++dos) {
    EXPECT_EQ(MapDosColors(dos, dos, 256), (TerminalColors{expected[dos], expected[dos], false})) << dos;
    EXPECT_EQ(MapDosColors(dos + 8, dos + 8, 16),
              (TerminalColors{static_cast<short>(expected[dos] + 8), static_cast<short>(expected[dos] + 8), false}))
        << dos + 8;
  }
}

TEST(TerminalColors, EightColourTerminalBoldsBrightForegroundAndDarkensBrightBackground) {
  // The main window's key hints: 7 on 4, highlighted 7 on 14.
  EXPECT_EQ(MapDosColors(7, 4, 8), (TerminalColors{kWhite, kRed, false}));
  EXPECT_EQ(MapDosColors(7, 14, 8), (TerminalColors{kWhite, kYellow, false}));
  // 1 on 15 (the editor's ASCII label) and bright white on blue.
  EXPECT_EQ(MapDosColors(1, 15, 8), (TerminalColors{kBlue, kWhite, false}));
  EXPECT_EQ(MapDosColors(15, 1, 8), (TerminalColors{kWhite, kBlue, true}));
  EXPECT_EQ(MapDosColors(8, 0, 8), (TerminalColors{kBlack, kBlack, true}));
}

}  // namespace
}  // namespace vornix::forms

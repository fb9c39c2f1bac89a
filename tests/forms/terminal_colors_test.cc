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

TEST(TerminalColors, EightColoursKeepTextOnABrightBackgroundOfItsOwnColourVisible) {
  // Darkening the background alone would leave such text the colour of its
  // background (the main window's ID and checksum fields are 7 on 15): being
  // the darker of the two, it goes black.
  struct Case {
    int fg, bg;
    TerminalColors expected;
  };
  const Case cases[] = {
      // clang-format off
      {7, 15, {kBlack, kWhite, false}},
      {1, 9, {kBlack, kBlue, false}},
      {0, 8, {kBlack, kBlack, true}},   // dark grey on black
      {7, 7, {kWhite, kWhite, false}},  // meant to be blank
      {0, 15, {kBlack, kWhite, false}},
      {9, 1, {kBlue, kBlue, true}},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(MapDosColors(c.fg, c.bg, 8), c.expected) << c.fg << " on " << c.bg;
  EXPECT_EQ(MapDosColors(7, 15, 16), (TerminalColors{kWhite, static_cast<short>(kWhite + 8), false}));
}

}  // namespace
}  // namespace vornix::forms

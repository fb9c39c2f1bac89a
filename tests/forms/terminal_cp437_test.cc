#include <gtest/gtest.h>

#include "forms/cp437.h"

namespace vornix::forms {
namespace {

TEST(Cp437, GlyphsTheFormsDraw) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  // 0x20 and 0xFF both look blank but stay apart: 0xFF becomes U+00A0, which converts back to 0xFF
  // and not to 0x20.
  const Case cases[] = {
      // clang-format off
      {0xCD, U'═'}, {0xBA, U'║'}, {0xC9, U'╔'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xC4, U'─'},
      {0xB3, U'│'}, {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xB0, U'░'}, {0xFE, U'■'},
      {0xF0, U'≡'}, {0xFB, U'√'}, {0x1E, U'▲'}, {0x1F, U'▼'}, {0xDB, U'█'}, {0x41, U'A'}, {0x20, U' '},
      {0x82, U'é'}, {0xE1, U'ß'}, {0xFF, U'\u00A0'}, {0x7F, U'⌂'},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << std::hex << int(c.code);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.code) << std::hex << int(c.code);
  }
}

// The way back is what rules out duplicates: if two codes gave the same character, UnicodeToCp437
// could return only one of them and the other would fail here. The loop leaves out code 0.
TEST(Cp437, TableRoundTripsAndHasNoDuplicates) {
  for (int code = 1; code < 256; ++code) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    ASSERT_EQ(UnicodeToCp437(u), code) << std::hex << code;
  }
  // A character outside the code page yields no code. U+1F600 needs more than 16 bits, so a lookup
  // that cut it short would search for 0xF600.
  EXPECT_FALSE(UnicodeToCp437(U'€'));
  EXPECT_FALSE(UnicodeToCp437(U'\U0001F600'));
}

// Either side of the range where ASCII stands for itself (32 to 126) lie
// glyphs of their own: each edge exactly, both ways and in its stand-in.
TEST(Cp437, TheEdgesOfThePrintableRange) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
    char acs;
    char ascii;
  };
  const Case cases[] = {
      {31, U'▼', '.', 'v'}, {32, U' ', 0, ' '}, {126, U'~', 0, '~'}, {127, U'⌂', 0, '^'}, {128, U'Ç', 0, 'C'},
  };
  for (const Case& c : cases) {
    const char32_t u = Cp437ToUnicode(c.code);
    EXPECT_EQ(u, c.unicode) << int(c.code);
    EXPECT_EQ(UnicodeToCp437(u), c.code) << int(c.code);
    const GlyphFallback fb = FallbackFor(u);
    EXPECT_EQ(fb.acs, c.acs) << int(c.code);
    EXPECT_EQ(fb.ascii, c.ascii) << int(c.code);
  }
  // The code points 31, 127 and 128 themselves are control characters, not
  // glyphs: a text that means the DOS glyph has to hold it (⌂ for 127).
  for (char32_t control : {U'\x1F', U'\x7F', U'\x80'}) {
    EXPECT_FALSE(UnicodeToCp437(control)) << static_cast<unsigned>(control);
    EXPECT_EQ(FallbackFor(control).acs, 0) << static_cast<unsigned>(control);
    EXPECT_EQ(FallbackFor(control).ascii, '?') << static_cast<unsigned>(control);
  }
}

TEST(Cp437, FallbackForTerminalsWithoutUnicode) {
  struct Case {
    char32_t ch;
    char acs;
    char ascii;
  };
  // ═ and ─ share the line-drawing letter q and differ only in ASCII. The plain letter x has acs
  // 0, because an acs of 'x' draws │.
  const Case cases[] = {
      {U'═', 'q', '='}, {U'─', 'q', '-'}, {U'║', 'x', '|'}, {U'│', 'x', '|'}, {U'╔', 'l', '+'},
      {U'╗', 'k', '+'}, {U'╚', 'm', '+'}, {U'╝', 'j', '+'}, {U'┼', 'n', '+'}, {U'░', 'a', '#'},
      {U'█', '0', '#'}, {U'■', 0, '#'},   {U'≡', 0, '='},   {U'√', 0, 'v'},   {U'▲', '-', '^'},
      {U'▼', '.', 'v'}, {U'é', 0, 'e'},   {U'Ä', 0, 'A'},   {U'x', 0, 'x'},   {U'€', 0, '?'},
  };
  for (const auto& c : cases) {
    const GlyphFallback fb = FallbackFor(c.ch);
    EXPECT_EQ(fb.acs, c.acs) << static_cast<unsigned>(c.ch);
    EXPECT_EQ(fb.ascii, c.ascii) << static_cast<unsigned>(c.ch);
  }
}

TEST(Cp437, EveryNonAsciiGlyphHasAPrintableStandIn) {
  for (int code = 0; code < 256; ++code) {
    const GlyphFallback fb = FallbackFor(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // Printable ASCII ends at 0x7E; 0x7F is the DEL control character, hence the strict upper
    // bound below.
    EXPECT_GE(fb.ascii, 0x20) << std::hex << code;
    EXPECT_LT(fb.ascii, 0x7F) << std::hex << code;
  }
}

}  // namespace
}  // namespace vornix::forms

#include "base/ascii.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(Ascii, OnlyTheLettersAToZChangeCase) {
  // The letters' neighbours in the table, and bytes of UTF-8 ("é" is C3 A9,
  // which a Latin-1 locale would fold).
  const std::string text = "@AZ[`az{09 &\xC3\xA9\xE4";
  EXPECT_EQ(AsciiUpper(text), "@AZ[`AZ{09 &\xC3\xA9\xE4");
  EXPECT_EQ(AsciiLower(text), "@az[`az{09 &\xC3\xA9\xE4");
  EXPECT_EQ(AsciiUpper(""), "");
  for (int c = 0; c < 128; ++c) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    EXPECT_EQ(AsciiUpperChar(static_cast<char>(c)), static_cast<char>(lower ? c - 32 : c)) << c;
    EXPECT_EQ(AsciiLowerChar(static_cast<char>(c)), static_cast<char>(upper ? c + 32 : c)) << c;
    EXPECT_EQ(AsciiUpperChar(static_cast<char32_t>(c)), static_cast<char32_t>(lower ? c - 32 : c)) << c;
  }
  EXPECT_EQ(AsciiUpperChar(U'é'), U'é');
  EXPECT_EQ(AsciiLowerChar(U'É'), U'É');
}

TEST(Ascii, EqualsIgnoringCase) {
  EXPECT_TRUE(AsciiEqualsIgnoreCase("lblID", "LBLID"));
  EXPECT_TRUE(AsciiEqualsIgnoreCase("", ""));
  EXPECT_FALSE(AsciiEqualsIgnoreCase("LBLID", "LBLIDX"));
  EXPECT_FALSE(AsciiEqualsIgnoreCase("@", "`"));  // 0x40 and 0x60 differ by the case bit only
  EXPECT_FALSE(AsciiEqualsIgnoreCase("[", "{"));
  EXPECT_FALSE(AsciiEqualsIgnoreCase("\xC3\xA9", "\xC3\x89"));  // é and É
  static_assert(AsciiEqualsIgnoreCase("ppdev", "PPDEV"));
}

}  // namespace
}  // namespace vornix

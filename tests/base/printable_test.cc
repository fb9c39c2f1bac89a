#include "base/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

using namespace std::string_literals;

TEST(Printable, ControlCharactersBecomeVisible) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"BLINK.HEX", "BLINK.HEX"},
           Case{"", ""},
           // A name that would clear the screen and retitle the window.
           Case{"A\x1B[2J\x1B]0;owned\x07.HEX", "A^[[2J^[]0;owned^G.HEX"},
           Case{"tab\there\r\n", "tab^Ihere^M^J"},
           Case{"\0nul"s, "^@nul"},
           Case{"del\x7F", "del^?"},
           Case{"\x1F", "^_"},
           // UTF-8 names stay readable.
           Case{"\xC3\x84PFEL.HEX", "\xC3\x84PFEL.HEX"},
           Case{"\xE2\x95\x90\xF0\x9F\x98\x80", "\xE2\x95\x90\xF0\x9F\x98\x80"},
           Case{"\xC2\xA0", "\xC2\xA0"},
           // CSI as a C1 control, raw and encoded: either can start a sequence.
           Case{"\x9B"
                "2J",
                "\\x9B2J"},
           Case{"\xC2\x9B"
                "2J",
                "\\xC2\\x9B2J"},
           Case{"\xC2\x85", "\\xC2\\x85"},
           // Not well-formed UTF-8: overlong ESC, a surrogate, a cut sequence, past U+10FFFF.
           Case{"\xC0\x9B", "\\xC0\\x9B"},
           Case{"\xED\xA0\x80", "\\xED\\xA0\\x80"},
           Case{"\xE2\x95", "\\xE2\\x95"},
           Case{"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
           Case{"\xFF\xFE", "\\xFF\\xFE"},
       }) {
    EXPECT_EQ(Printable(c.in), c.out) << c.in;
  }
}

TEST(Printable, NothingBelowSpaceOrDelSurvives) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string shown = Printable(all);
  for (char c : shown) {
    const unsigned char u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u >= 0x20 && u != 0x7F) << int(u);
  }
  // Every byte from 0x80 up stands alone here, so none is well-formed UTF-8.
  EXPECT_EQ(shown.find('\x80'), std::string::npos);
  EXPECT_EQ(shown.find('\x9B'), std::string::npos);
}

}  // namespace
}  // namespace vornix

/*
 * Turns caption text between UTF-8 and UTF-32 and finds the access letter that "&" marks.
 * ParseCaption decodes through Utf32 before it looks for marks, so the position it reports counts
 * characters of the shown text rather than bytes of the input. The functions keep no state between
 * calls.
 */
#include "forms/caption.h"

#include "base/ascii.h"

namespace vornix::forms {

std::u32string Utf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte or one from 0xF8 up gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c >> 6) != 2) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Only one byte is skipped, so a good character after a broken lead survives: C3 41 gives
    // U+FFFD, then "A".
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

AccessCaption ParseCaption(std::string_view caption) {
  AccessCaption out;
  std::u32string in = Utf32(caption);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'&' && i + 1 < in.size()) {
      if (in[i + 1] == U'&') {
        out.text.push_back(U'&');
        ++i;
        continue;
      }
      // The first mark wins; later ones are dropped and their letters shown plain. The letter is
      // added on the next turn, so the current size is its index: "E&xit" gives position 1 and key
      // X. A lone "&" at the end is shown as itself.
      if (out.accessPos < 0) {
        out.accessPos = static_cast<int>(out.text.size());
        out.accessKey = AsciiUpperChar(in[i + 1]);
      }
      continue;
    }
    out.text.push_back(in[i]);
  }
  return out;
}

}  // namespace vornix::forms

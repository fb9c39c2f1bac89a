/*
 * Escapes text for messages by walking it from left to right and taking one ASCII byte or one
 * whole UTF-8 sequence at a time. The decoder returns a length of 0 for whatever it refuses, and
 * the walk then escapes a single byte and tries again at the next, so it always moves on.
 */
#include "base/printable.h"

namespace vornix {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0xF];
}

// A character from U+00A0 up: the C1 controls stay out.
std::size_t PrintableSequenceLength(std::string_view s) {
  // Stays 0 when decoding fails, so the test against 0xA0 refuses malformed input as well.
  char32_t cp = 0;
  const std::size_t length = WellFormedUtf8Length(s, &cp);
  return cp >= 0xA0 ? length : 0;
}

}  // namespace

std::size_t WellFormedUtf8Length(std::string_view s, char32_t* codePoint) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t length;
  char32_t cp;
  if (lead < 0x80) {
    length = 1;
    cp = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Indexed by length, to refuse overlong forms: E0 9F BF decodes to 0x7FF, below the 0x800 that
  // three bytes must reach.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (codePoint != nullptr) *codePoint = cp;
  return length;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      out += '^';
      out += static_cast<char>(c + 0x40);
      ++i;
    } else if (c == 0x7F) {
      out += "^?";
      ++i;
    } else if (const std::size_t n = PrintableSequenceLength(text.substr(i)); n != 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // U+0085 arrives as C2 85 and comes out as \xC2\x85, since 85 alone starts no sequence.
      AppendByte(out, c);
      ++i;
    }
  }
  return out;
}

}  // namespace vornix

// Small text rules shared by the command line and the settings file: both
// trim only blanks and find options as substrings (in a text upper-cased
// with AsciiUpper).
#pragma once

#include <string_view>

namespace vornix {

inline std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// An empty option is never present: a device without a command code has no
// option at all.
inline bool Contains(std::string_view text, std::string_view option) {
  return !option.empty() && text.find(option) != std::string_view::npos;
}

// A hexadecimal digit's value; any other character reads as 0.
inline int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace vornix

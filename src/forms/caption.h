// The text of captions: UTF-8 and UTF-32, and the access letter a caption marks.
#pragma once

#include <string>
#include <string_view>

namespace vornix::forms {

// UTF-8 <-> UTF-32; invalid bytes become U+FFFD.
std::u32string Utf32(std::string_view utf8);
std::string Utf8(std::u32string_view text);

// A caption with its access letter: "&" marks the next character, "&&" shows
// one "&".
struct AccessCaption {
  std::u32string text;     // as shown
  int accessPos = -1;      // index into text of the access letter, -1 for none
  char32_t accessKey = 0;  // the letter in upper case
};
AccessCaption ParseCaption(std::string_view caption);

}  // namespace vornix::forms

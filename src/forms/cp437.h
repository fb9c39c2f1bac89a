// Code page 437, the character set of the text-mode screen the forms were
// designed on: its glyphs as Unicode, and what to draw where the terminal
// cannot show Unicode (a VT100 line-drawing character or plain ASCII).
#pragma once

#include <cstdint>
#include <optional>

namespace vornix::forms {

// The Unicode character a code page 437 byte shows (0x00 as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 byte that shows `ch`, if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// A stand-in for a character outside ASCII. `acs` is the VT100 alternate
// character set letter (curses' ACS_* names: 'q' horizontal line, 'l' top left
// corner, ...) or 0 when that set has nothing close; `ascii` is always set.
struct GlyphFallback {
  char acs = 0;
  char ascii = '?';
};

// ASCII characters stand for themselves; box drawing maps to the single-line
// ACS glyphs, accented letters to their base letters, everything else '?'.
GlyphFallback FallbackFor(char32_t ch);

}  // namespace vornix::forms

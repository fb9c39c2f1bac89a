#include "forms/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vornix::forms {
namespace {

constexpr std::array<char16_t, 256> kCp437 = {
    // 0x00: the control-code glyphs of the DOS screen
    // clang-format off
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    // 0x80
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
    // clang-format on
};

// ASCII stand-ins for 0x00-0x1F and 0x80-0xFF, in code page order.
constexpr std::string_view kAsciiLow = " oooooo*ooooo!!*><|!PS-|^v><L-^v";
// Indexed by code - 0x80: 0x9C (the pound sign) gives index 28, the 'L' in the second row.
constexpr std::string_view kAsciiHigh =
    // clang-format off
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?" "?!<>"  // split: no trigraph
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    // clang-format on
    "=+><()/~o..vn2# ";
static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 128);

// Double and mixed frame pieces collapse to the single-line letter of the same shape: 0xDA, 0xC9,
// 0xD5 and 0xD6 are all top left corners and give 'l'. 0 tells the caller to use ASCII.
char AcsFor(std::uint8_t code) {
  switch (code) {
    // clang-format off
    case 0xB3: case 0xBA: return 'x';
    case 0xC4: case 0xCD: return 'q';
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return 'k';
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return 'm';
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return 'j';
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return 'n';
    case 0xB0: case 0xB1: case 0xB2: return 'a';
    // The half blocks share the full block's letter, so their shape is lost.
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return '0';
    case 0xF8: return 'f';
    case 0xF1: return 'g';
    case 0xF3: return 'y';
    case 0xF2: return 'z';
    case 0xE3: return '{';
    case 0x9C: return '}';
    case 0x07: case 0xF9: case 0xFA: return '~';
    case 0x1E: case 0x18: return '-';
    case 0x1F: case 0x19: return '.';
    case 0x10: case 0x1A: return '+';
    case 0x11: case 0x1B: return ',';
    default: return 0;
      // clang-format on
  }
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437[code]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // 0x7F is left out because the table shows a house there, not the DEL control character.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  // Must precede the casts to char16_t, which would cut U+12550 down to U+2550 and wrongly match
  // 0xCD.
  if (ch > 0xFFFF) return std::nullopt;
  // Upper half first, so that U+0020 maps to 0x20 above rather than 0x00.
  auto it = std::find(kCp437.begin() + 0x7F, kCp437.end(), static_cast<char16_t>(ch));
  if (it != kCp437.end()) return static_cast<std::uint8_t>(it - kCp437.begin());
  // Starts at 1 to skip the blank at 0x00. A miss here yields the end of this short range, not the
  // end of the table.
  it = std::find(kCp437.begin() + 1, kCp437.begin() + 0x20, static_cast<char16_t>(ch));
  if (it != kCp437.begin() + 0x20) return static_cast<std::uint8_t>(it - kCp437.begin());
  return std::nullopt;
}

GlyphFallback FallbackFor(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return {0, static_cast<char>(ch)};
  auto code = UnicodeToCp437(ch);
  if (!code) return {0, '?'};
  // Codes 0x20 to 0x7E cannot reach this line, so the subtraction never wraps. U+2554 becomes
  // 0xC9, which gives '+' here and 'l' from AcsFor.
  char ascii = *code < 0x20 ? kAsciiLow[*code] : *code == 0x7F ? '^' : kAsciiHigh[*code - 0x80u];
  return {AcsFor(*code), ascii};
}

}  // namespace vornix::forms

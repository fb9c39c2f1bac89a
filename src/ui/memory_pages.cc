#include "ui/memory_pages.h"

namespace vornix {

std::string CharacterOfValue(int value) {
  const int code = value & 0xFF;
  if (code == '&') return "&&";
  // 127 is a control character to a terminal; the display's code page draws
  // it as a small house.
  if (code == 127) return "\u2302";
  if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
  return ".";
}

std::string DoubleAmpersands(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

int ProgramPageMaximum(int programTop) { return (programTop - 127) / 8; }

namespace {

// Hex digits by hand: the pages are formatted for every repaint that
// scrolls them, 128 words at a time.
void AppendHex(std::string& out, int value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 15];
}

void AppendCharacter(std::string& out, int value) {
  const int code = value & 0xFF;
  if (code == '&') {
    out += "&&";
  } else if (code == 127) {
    out += "\u2302";
  } else {
    out += code >= 32 && code <= 126 ? static_cast<char>(code) : '.';
  }
}

}  // namespace

std::string ProgramPageLine(const Buffer& buffer, int lineAddress) {
  std::string line;
  line.reserve(64);
  AppendHex(line, lineAddress & 0xFFFF, 4);
  line += ": ";
  for (int k = 0; k < kWordsPerLine; ++k) {
    AppendHex(line, static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(lineAddress + k)]), 4);
    line += ' ';
  }
  for (int k = 0; k < kWordsPerLine; ++k)
    AppendCharacter(line, static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(lineAddress + k)]));
  return line;
}

std::string EepromPageLine(const Buffer& buffer, int lineAddress) {
  std::string line;
  line.reserve(48);
  AppendHex(line, lineAddress & 0xFFFF, 4);
  line += ": ";
  for (int k = 0; k < kWordsPerLine; ++k) {
    AppendHex(line, static_cast<std::uint16_t>(buffer.eeprom[static_cast<std::size_t>(lineAddress + k)]) & 0xFF, 2);
    line += ' ';
  }
  for (int k = 0; k < kWordsPerLine; ++k)
    AppendCharacter(line, static_cast<std::uint16_t>(buffer.eeprom[static_cast<std::size_t>(lineAddress + k)]));
  return line;
}

std::optional<int> ProgramCellAtColumn(int column) {
  if (column >= 46 && column <= 53) return column - 46;
  if (column >= 6 && column < 46) {
    const int offset = column - 6;
    if (offset % 5 != 4) return offset / 5;
  }
  return std::nullopt;
}

std::optional<int> EepromCellAtColumn(int column) {
  if (column >= 30 && column <= 37) return column - 30;
  if (column >= 6 && column < 30) {
    const int offset = column - 6;
    if (offset % 3 != 2) return offset / 3;
  }
  return std::nullopt;
}

}  // namespace vornix

#include "ui/memory_pages.h"

#include <fmt/format.h>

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

std::string ProgramPageLine(const Buffer& buffer, int lineAddress) {
  std::string line = fmt::format("{:04X}: ", lineAddress & 0xFFFF);
  std::string chars;
  for (int k = 0; k < kWordsPerLine; ++k) {
    const int word = static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(lineAddress + k)]);
    line += fmt::format("{:04X} ", word);
    chars += CharacterOfValue(word);
  }
  return line + chars;
}

std::string EepromPageLine(const Buffer& buffer, int lineAddress) {
  std::string line = fmt::format("{:04X}: ", lineAddress & 0xFFFF);
  std::string chars;
  for (int k = 0; k < kWordsPerLine; ++k) {
    const int value = static_cast<std::uint16_t>(buffer.eeprom[static_cast<std::size_t>(lineAddress + k)]);
    line += fmt::format("{:02X} ", value & 0xFF);
    chars += CharacterOfValue(value);
  }
  return line + chars;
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

#include "hexfile/hex_record.h"

namespace vornix::hexrecord {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& out, unsigned b) {
  out.push_back(kDigits[(b >> 4) & 0xF]);
  out.push_back(kDigits[b & 0xF]);
}

}  // namespace

unsigned Field(std::string_view line, std::size_t pos, std::size_t length) {
  unsigned value = 0;
  for (std::size_t i = pos; i < pos + length && i < line.size(); ++i) {
    int d = DigitValue(line[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

bool IsSound(std::string_view line) {
  if (line.size() < 11 || line[0] != ':' || (line.size() - 1) % 2 != 0) return false;
  unsigned sum = 0;
  for (std::size_t i = 1; i < line.size(); i += 2) {
    int hi = DigitValue(line[i]);
    int lo = DigitValue(line[i + 1]);
    if (hi < 0 || lo < 0) return false;
    sum += static_cast<unsigned>(hi * 16 + lo);
  }
  unsigned count = Field(line, 1, 2);
  return line.size() == 11 + 2 * static_cast<std::size_t>(count) && (sum & 0xFF) == 0;
}

void AppendRecord(std::string& out, unsigned address, unsigned type,
                  std::span<const std::uint8_t> data) {
  unsigned count = static_cast<unsigned>(data.size()) & 0xFF;
  unsigned sum = count + ((address >> 8) & 0xFF) + (address & 0xFF) + (type & 0xFF);
  out.push_back(':');
  AppendByte(out, count);
  AppendByte(out, address >> 8);
  AppendByte(out, address);
  AppendByte(out, type);
  for (std::uint8_t b : data) {
    AppendByte(out, b);
    sum += b;
  }
  AppendByte(out, (0x100 - (sum & 0xFF)) & 0xFF);
  out += "\r\n";
}

}  // namespace vornix::hexrecord

#include "hexfile/hex_record.h"

namespace vornix::hexrecord {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

char* PutByte(char* p, unsigned b) {
  p[0] = kDigits[(b >> 4) & 0xF];
  p[1] = kDigits[b & 0xF];
  return p + 2;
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

void RecordBytes::Read(std::string_view line) {
  pairs_ = 0;
  sound_ = false;
  if (line.empty() || line[0] != ':') return;
  const std::size_t chars = line.size() - 1;
  bool allHex = chars % 2 == 0;
  unsigned sum = 0;
  // Pairs that can be asked for; a longer line is unsound anyway.
  std::size_t pairs = (chars + 1) / 2;
  if (pairs > kMaxPairs) {
    pairs = kMaxPairs;
    allHex = false;
  }
  const char* p = line.data() + 1;
  for (std::size_t i = 0; i < pairs; ++i, p += 2) {
    int hi = DigitValue(p[0]);
    int lo = 2 * i + 1 < chars ? DigitValue(p[1]) : -1;
    unsigned v;
    if (hi < 0) {
      v = 0;
      allHex = false;
    } else if (lo < 0) {
      v = static_cast<unsigned>(hi);  // the field ends after one digit
      allHex = false;
    } else {
      v = static_cast<unsigned>(hi * 16 + lo);
    }
    bytes_[i] = static_cast<std::uint8_t>(v);
    sum += v;
  }
  pairs_ = pairs;
  sound_ = allHex && pairs >= 5 && pairs == 5 + static_cast<std::size_t>(bytes_[0]) && (sum & 0xFF) == 0;
}

void AppendRecord(std::string& out, unsigned address, unsigned type, std::span<const std::uint8_t> data) {
  const unsigned count = static_cast<unsigned>(data.size()) & 0xFF;
  char line[1 + 2 * (5 + 255) + 2];
  char* p = line;
  *p++ = ':';
  unsigned sum = count + ((address >> 8) & 0xFF) + (address & 0xFF) + (type & 0xFF);
  p = PutByte(p, count);
  p = PutByte(p, address >> 8);
  p = PutByte(p, address);
  p = PutByte(p, type);
  for (std::size_t i = 0; i < count; ++i) {
    p = PutByte(p, data[i]);
    sum += data[i];
  }
  p = PutByte(p, (0x100 - (sum & 0xFF)) & 0xFF);
  *p++ = '\r';
  *p++ = '\n';
  out.append(line, static_cast<std::size_t>(p - line));
}

}  // namespace vornix::hexrecord

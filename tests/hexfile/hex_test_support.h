// Shared helpers for the HEX reader and writer tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "device/device_lookup.h"

namespace vornix::hextest {

// A record line with its checksum, written out by hand in the tests' own way.
inline std::string Record(unsigned byteAddress, unsigned type, std::initializer_list<unsigned> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::vector<unsigned> all = {static_cast<unsigned>(bytes.size()), byteAddress >> 8, byteAddress & 0xFF, type};
  all.insert(all.end(), bytes.begin(), bytes.end());
  unsigned sum = 0;
  std::string line = ":";
  for (unsigned b : all) {
    line += digits[(b >> 4) & 0xF];
    line += digits[b & 0xF];
    sum += b;
  }
  unsigned check = (256 - sum % 256) % 256;
  line += digits[check >> 4];
  line += digits[check & 0xF];
  return line;
}

using testing::Device;

// A buffer sized for the device, as the device selection leaves it.
inline Buffer BufferFor(const DeviceInfo& device) {
  Buffer b;
  b.programTop = static_cast<std::int16_t>(device.programWords - 1);
  b.eepromSize = 64;
  return b;
}

// The lines of a text, split at CR LF; fails loudly on a bare LF.
inline std::vector<std::string> CrLfLines(const std::string& text, bool* bareLf = nullptr) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  if (bareLf) *bareLf = false;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (bareLf && line.find('\n') != std::string::npos) *bareLf = true;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

}  // namespace vornix::hextest

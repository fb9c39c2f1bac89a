// The buffer checksum as a protected part would show it, and the ID that can
// follow it.
#pragma once

#include <cstdint>
#include <string>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "device/config_word.h"

namespace vornix {

// Sums modulo 65536 over program cells from..to inclusive.
std::uint16_t PlainSum(const Buffer& buffer, int from, int to);
std::uint16_t ScrambledSum(const Buffer& buffer, int from, int to);

// A protected word as it enters the sum: the complement of the XOR of its low
// and high seven bits.
constexpr std::uint16_t Scrambled(std::int16_t word) {
  const auto w = static_cast<std::uint16_t>(word);
  return static_cast<std::uint16_t>(0xFFFF - ((w & 0x7F) ^ ((w >> 7) & 0x7F)));
}

// The low hex digits of ID0..ID3, ID0 most significant.
std::uint16_t IdDigits(const Buffer& buffer);

// The checksum for the device under the chosen code-protection option.
std::uint16_t Checksum(const Buffer& buffer, const DeviceInfo& device, ProtectChoice protect);

// Four upper-case hex digits, zero-filled.
std::string ChecksumText(std::uint16_t checksum);

// ID0..ID3 := the four digits of checksumText (0..15 each), IdText rebuilt:
// tracking, and the ID editor's CHECKSUM button.
void TrackChecksum(Buffer& buffer, const std::string& checksumText);

// Computes the checksum, sets checksumText (the caller shows it in
// lblChecksum) and, when tracking, rewrites the ID. Returns true when lblID
// must be rewritten from IdText.
bool UpdateChecksum(Buffer& buffer, const DeviceInfo& device, ProtectChoice protect, bool trackChecksum,
                    std::string& checksumText);

}  // namespace vornix

/*
 * Adds up the program cells, configuration word and ID digits that a device's checksum covers
 * under a protection option, and turns the total into hex text. Checksum picks the ranges and
 * masks, and the two range sums do the adding. UpdateChecksum ties the steps together: it makes
 * the text first and only then, when tracking, writes its digits into the ID words. For the device
 * kinds whose protected sum includes ID digits, a tracked ID therefore feeds the next sum, not the
 * one just made.
 */
#include "buffer/checksum.h"

#include <algorithm>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"

namespace vornix {
namespace {

// Sums stay inside the table whatever range is asked for.
constexpr int kLastCell = kProgramCells - 1;

// Anything but a hex digit counts as 0, so the words TrackChecksum stores stay within 0..15.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// Must name the same kinds whose cases in Checksum add IdDigits.
bool UsesIdDigits(const DeviceInfo& d) {
  return d.protectedChecksum == ProtectedChecksum::Id620 || d.protectedChecksum == ProtectedChecksum::Id621 ||
         d.protectedChecksum == ProtectedChecksum::Id622;
}

}  // namespace

// A range that is empty after clamping sums to 0.
std::uint16_t PlainSum(const Buffer& buffer, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, kLastCell);
  unsigned sum = 0;
  for (int a = from; a <= to; ++a) sum += static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(a)]);
  return static_cast<std::uint16_t>(sum);
}

std::uint16_t ScrambledSum(const Buffer& buffer, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, kLastCell);
  unsigned sum = 0;
  for (int a = from; a <= to; ++a) sum += Scrambled(buffer.program[static_cast<std::size_t>(a)]);
  return static_cast<std::uint16_t>(sum);
}

std::uint16_t IdDigits(const Buffer& buffer) {
  unsigned digits = 0;
  // Four bits per word, higher bits dropped: ID words 1, 2, 3, 4 give 0x1234.
  for (std::int16_t word : buffer.id) digits = (digits << 4) | (static_cast<std::uint16_t>(word) & 0xF);
  return static_cast<std::uint16_t>(digits);
}

std::uint16_t Checksum(const Buffer& buffer, const DeviceInfo& device, ProtectChoice protect) {
  using PC = ProtectChoice;
  const int top = buffer.programTop;
  const std::uint32_t cfg = buffer.config;
  // Adds as unsigned and cuts to 16 bits once at the end: 0xFFFF + 2 gives 1.
  const auto sum = [](auto... parts) { return static_cast<std::uint16_t>((0u + ... + static_cast<unsigned>(parts))); };

  // Leaves before the switch, so the cases below deal only with a protected part.
  if (protect == PC::Off) return sum(PlainSum(buffer, 0, top), cfg & device.offChecksumMask);

  switch (device.protectedChecksum) {
    case ProtectedChecksum::Scrambled1K:
      // The protected range is fixed, whatever programTop says.
      return sum(ScrambledSum(buffer, 0, 0x3FF), cfg & 0x7F);
    case ProtectedChecksum::Id620: return sum(cfg & 0x3F7F, IdDigits(buffer));
    case ProtectedChecksum::Id621:
      // Only OneHalf adds program cells for this kind; other protected choices reach the return
      // below, which takes no program cell.
      if (protect == PC::OneHalf) return sum(PlainSum(buffer, 0, 0x1FF), cfg & 0x3F7F, IdDigits(buffer));
      return sum(cfg & 0x3F7F, IdDigits(buffer));
    case ProtectedChecksum::Id622:
      if (protect == PC::ThreeFourths) return sum(PlainSum(buffer, 0, 0x1FF), cfg & 0x3F7F, IdDigits(buffer));
      if (protect == PC::OneHalf) return sum(PlainSum(buffer, 0, 0x3FF), cfg & 0x3F7F, IdDigits(buffer));
      return sum(cfg & 0x3F7F, IdDigits(buffer));
    case ProtectedChecksum::Scrambled2K:
      // The plain range ends at 0x1FF and the scrambled one starts at 0x200, so no cell counts
      // twice.
      if (protect == PC::ThreeFourths)
        return sum(PlainSum(buffer, 0, 0x1FF), ScrambledSum(buffer, 0x200, top), cfg & 0x3FBF);
      if (protect == PC::OneHalf)
        return sum(PlainSum(buffer, 0, 0x3FF), ScrambledSum(buffer, 0x400, top), cfg & 0x3FBF);
      return sum(ScrambledSum(buffer, 0, 0x7FF), cfg & 0x3FBF);
    case ProtectedChecksum::Scrambled4K:
      if (protect == PC::ThreeFourths)
        return sum(PlainSum(buffer, 0, 0x3FF), ScrambledSum(buffer, 0x400, 0xFFF), cfg & 0x3FBF);
      if (protect == PC::OneHalf)
        return sum(PlainSum(buffer, 0, 0x7FF), ScrambledSum(buffer, 0x800, 0xFFF), cfg & 0x3FBF);
      return sum(ScrambledSum(buffer, 0, 0xFFF), cfg & 0x3FBF);
    case ProtectedChecksum::Zero: break;
  }
  return 0;
}

std::string ChecksumText(std::uint16_t checksum) { return fmt::format("{:04X}", checksum); }

void TrackChecksum(Buffer& buffer, const std::string& checksumText) {
  // Digit k goes to word k: "1A2F" stores 1, 10, 2, 15. A short text leaves the remaining words 0.
  for (std::size_t k = 0; k < buffer.id.size(); ++k)
    buffer.id[k] = static_cast<std::int16_t>(k < checksumText.size() ? HexDigitValue(checksumText[k]) : 0);
  RebuildIdText(buffer);
}

bool UpdateChecksum(Buffer& buffer, const DeviceInfo& device, ProtectChoice protect, bool trackChecksum,
                    std::string& checksumText) {
  // A sum over the ID digits takes IdText along with the words it reads.
  if (protect != ProtectChoice::Off && UsesIdDigits(device)) RebuildIdText(buffer);
  // Must come before TrackChecksum, which overwrites ID words this sum may read.
  checksumText = ChecksumText(Checksum(buffer, device, protect));
  if (!trackChecksum) return false;
  TrackChecksum(buffer, checksumText);
  return true;
}

}  // namespace vornix

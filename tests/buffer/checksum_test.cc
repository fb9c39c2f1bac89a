#include "buffer/checksum.h"

#include <gtest/gtest.h>

#include "buffer/buffer_ops.h"
#include "device/catalogue.h"
#include "device/config_word.h"
#include "device/device_lookup.h"

namespace vornix {
namespace {

using testing::Device;

Buffer ErasedFor(const DeviceInfo& d) {
  Buffer b;
  b.programTop = static_cast<std::int16_t>(d.programWords - 1);
  return b;
}

// Erased sums, used in the comments below (N cells, modulo 0x10000):
//   plain     N x 0x3FFF: 512 -> FE00, 1024 -> FC00, 2048 -> F800, 4096 -> F000
//   scrambled N x 0xFFFF (an erased word scrambles to FFFF): the same values.
TEST(Checksum, ErasedBuffersWithClearedConfiguration) {
  {
    Buffer b = ErasedFor(Device("16C84"));
    EXPECT_EQ(Checksum(b, Device("16C84"), ProtectChoice::Off), 0x3BFF);  // FC00 + 3FFF
    b.config = 0x3FEF;
    EXPECT_EQ(Checksum(b, Device("16C84"), ProtectChoice::All), 0xFC6F);  // FC00 + 6F
  }
  EXPECT_EQ(Checksum(ErasedFor(Device("16C64")), Device("16C64"), ProtectChoice::Off), 0x37BF);
  EXPECT_EQ(Checksum(ErasedFor(Device("16C74")), Device("16C74"), ProtectChoice::Off), 0x2FBF);
}

// A buffer in which every row of both tables gives its own result. Erased,
// with one marked word per region whose plain and scrambled weights differ:
//   0x010 = 3F7F: plain -0x080, scrambled -1 (7F xor 7E = 01)
//   0x210 = 3EFF: plain -0x100, scrambled -2 (7F xor 7D = 02)
//   0x410 = 3DFF: plain -0x200, scrambled -4 (7F xor 7B = 04)
//   0x810 = 3BFF: plain -0x400, scrambled -8 (7F xor 77 = 08)
//   cell 4096 = 0: never summed
// cfg = FFFF: AND 3FFF = 3FFF, AND 3F7F = 3F7F, AND 3FBF = 3FBF, AND 7F = 7F.
// ID words 3F71, 0002, 0013, 007E: idDigits = 123E.
// So:
//   P(0..1FF) = FE00-80 = FD80          P(0..3FF) = FC00-180 = FA80
//   P(0..7FF) = F800-380 = F480         P(0..FFF) = F000-780 = E880
//   S(0..3FF) = FC00-3 = FBFD           S(0..7FF) = F800-7 = F7F9
//   S(0..FFF) = F000-F = EFF1           S(200..7FF) = FA00-6 = F9FA
//   S(400..7FF) = FC00-4 = FBFC         S(400..FFF) = F400-C = F3F4
//   S(800..FFF) = F800-8 = F7F8
class MarkedBuffer : public ::testing::Test {
 protected:
  Buffer Make(const DeviceInfo& d, int programTop = -1) {
    Buffer b;
    b.programTop = static_cast<std::int16_t>(programTop >= 0 ? programTop : d.programWords - 1);
    b.program[0x010] = 0x3F7F;
    b.program[0x210] = 0x3EFF;
    b.program[0x410] = 0x3DFF;
    b.program[0x810] = 0x3BFF;
    b.program[4096] = 0;
    b.config = 0xFFFF;
    b.id = {0x3F71, 0x0002, 0x0013, 0x007E};
    return b;
  }
};

struct Row {
  std::string_view device;
  ProtectChoice protect;
  std::uint16_t expected;
  std::string_view formula;
  int programTop = -1;  // -1: the device's own size
};

TEST_F(MarkedBuffer, EveryRowOfBothTables) {
  using PC = ProtectChoice;
  const Row rows[] = {
      // Protection OFF.
      {"16C620", PC::Off, 0x3CFF, "P(0..1FF) + 3F7F = FD80 + 3F7F"},
      {"16C621", PC::Off, 0x39FF, "P(0..3FF) + 3F7F = FA80 + 3F7F"},
      {"16C622", PC::Off, 0x33FF, "P(0..7FF) + 3F7F = F480 + 3F7F"},
      {"16C62", PC::Off, 0x343F, "P(0..7FF) + 3FBF = F480 + 3FBF"},
      {"16C64", PC::Off, 0x343F, "P(0..7FF) + 3FBF"},
      {"16C74", PC::Off, 0x283F, "P(0..FFF) + 3FBF = E880 + 3FBF"},
      {"16C84", PC::Off, 0x3A7F, "P(0..3FF) + 3FFF = FA80 + 3FFF"},
      {"16C63", PC::Off, 0x287F, "P(0..FFF) + 3FFF = E880 + 3FFF"},
      // Scrambled first 1K, whatever the choice and programTop.
      {"16C84", PC::All, 0xFC7C, "S(0..3FF) + 7F = FBFD + 7F"},
      {"16C61", PC::OneHalf, 0xFC7C, "same"},
      {"16CR84", PC::ThreeFourths, 0xFC7C, "same"},
      {"16C84", PC::All, 0xFC7C, "range fixed at 0..3FF", 4095},
      // ID-digit devices.
      {"16C620", PC::All, 0x51BD, "3F7F + 123E"},
      {"16C620", PC::OneHalf, 0x51BD, "same"},
      {"16C621", PC::All, 0x51BD, "3F7F + 123E"},
      {"16C621", PC::ThreeFourths, 0x51BD, "same"},
      {"16C621", PC::OneHalf, 0x4F3D, "P(0..1FF) + 3F7F + 123E = FD80 + 51BD"},
      {"16C622", PC::All, 0x51BD, "3F7F + 123E"},
      {"16C622", PC::ThreeFourths, 0x4F3D, "P(0..1FF) + 51BD"},
      {"16C622", PC::OneHalf, 0x4C3D, "P(0..3FF) + 51BD = FA80 + 51BD"},
      // 2K scrambled.
      {"16C64", PC::All, 0x37B8, "S(0..7FF) + 3FBF = F7F9 + 3FBF"},
      {"16C62", PC::ThreeFourths, 0x3739, "P(0..1FF) + S(200..7FF) + 3FBF = FD80 + F9FA + 3FBF"},
      {"16C64", PC::OneHalf, 0x363B, "P(0..3FF) + S(400..7FF) + 3FBF = FA80 + FBFC + 3FBF"},
      // 3/4 and 1/2 scramble up to programTop, ALL only to 7FF:
      //   S(200..FFF) = F200-E = F1F2
      {"16C62", PC::ThreeFourths, 0x2F31, "P(0..1FF) + S(200..FFF) + 3FBF = FD80 + F1F2 + 3FBF", 4095},
      {"16C64", PC::All, 0x37B8, "S(0..7FF) + 3FBF, whatever programTop", 4095},
      // 4K scrambled.
      {"16C74", PC::All, 0x2FB0, "S(0..FFF) + 3FBF = EFF1 + 3FBF"},
      {"16C65", PC::ThreeFourths, 0x2E33, "P(0..3FF) + S(400..FFF) + 3FBF = FA80 + F3F4 + 3FBF"},
      {"16C73", PC::OneHalf, 0x2C37, "P(0..7FF) + S(800..FFF) + 3FBF = F480 + F7F8 + 3FBF"},
      // Everything else under protection.
      {"16C63", PC::All, 0x0000, "0"},
      {"16C74A", PC::OneHalf, 0x0000, "0"},
  };
  for (const Row& r : rows) {
    const DeviceInfo& d = Device(r.device);
    const Buffer b = Make(d, r.programTop);
    EXPECT_EQ(Checksum(b, d, r.protect), r.expected)
        << r.device << " protect " << static_cast<int>(r.protect) << ": " << r.formula;
  }
}

TEST(Checksum, ScrambledIsTheComplementOfTheXorOfBothHalves) {
  EXPECT_EQ(Scrambled(0x3FFF), 0xFFFF);
  EXPECT_EQ(Scrambled(0x0000), 0xFFFF);
  EXPECT_EQ(Scrambled(0x2801), 0xFFFF - (0x01 ^ 0x50));
  // Bits 14 and 15 play no part.
  EXPECT_EQ(Scrambled(static_cast<std::int16_t>(0xC001)), Scrambled(0x0001));
}

TEST(Checksum, TrackingWritesTheDigitsIntoTheId) {
  const DeviceInfo& d = Device("16C84");
  Buffer b = ErasedFor(d);
  std::string text;
  EXPECT_FALSE(UpdateChecksum(b, d, ProtectChoice::Off, false, text));
  EXPECT_EQ(text, "3BFF");
  EXPECT_EQ(b.id[0], kClearedId);  // not tracking: the ID stays

  EXPECT_TRUE(UpdateChecksum(b, d, ProtectChoice::Off, true, text));
  EXPECT_EQ(text, "3BFF");
  EXPECT_EQ(b.id, (std::array<std::int16_t, 4>{0x03, 0x0B, 0x0F, 0x0F}));
  EXPECT_EQ(JoinedIdText(b), "030B0F0F");
  // As they go out to a part or file: bit 7 set in the low byte.
  EXPECT_EQ(ConfigMemoryBufferTexts(b.id, b.reserved, b.config)[0], "3F83");
  EXPECT_EQ(ConfigMemoryBufferTexts(b.id, b.reserved, b.config)[1], "3F8B");
  EXPECT_EQ(ConfigMemoryBufferTexts(b.id, b.reserved, b.config)[3], "3F8F");
}

TEST(Checksum, IdDigitDevicesUseTheIdJustWrittenNextTime) {
  const DeviceInfo& d = Device("16C620");
  Buffer b = ErasedFor(d);  // ID 3F7F x4: digits FFFF
  std::string text;
  UpdateChecksum(b, d, ProtectChoice::All, true, text);
  EXPECT_EQ(text, "3F7E");  // 3FFF AND 3F7F + FFFF
  EXPECT_EQ(JoinedIdText(b), "030F070E");
  UpdateChecksum(b, d, ProtectChoice::All, true, text);
  EXPECT_EQ(text, "7EFD");  // 3F7F + 3F7E
}

TEST(Checksum, IdDigitsRebuildIdTextFromTheWordsFirst) {
  // As a HEX load leaves an erased ID: words 3FFF, texts built from word AND 7F.
  const DeviceInfo& d = Device("16C620");
  Buffer b = ErasedFor(d);
  b.id.fill(0x3FFF);
  b.idText.fill("7F");
  std::string text;
  EXPECT_FALSE(UpdateChecksum(b, d, ProtectChoice::All, false, text));
  EXPECT_EQ(text, "3F7E");  // 3FFF AND 3F7F + FFFF
  EXPECT_EQ(JoinedIdText(b), "FFFFFFFF");
}

TEST(Checksum, WatchdogOnTheDualBitDeviceWeighsItsBitAndBit6NeverCounts) {
  const DeviceInfo& d = Device("16C64");
  Buffer b = ErasedFor(d);
  const std::uint16_t before = Checksum(b, d, ProtectChoice::Off);
  b.config = ConfigClick(b.config, d, ConfigControl::WDT, false);
  EXPECT_EQ(static_cast<std::uint16_t>(before - Checksum(b, d, ProtectChoice::Off)), 0x0004);
  b.config = ConfigClick(b.config, d, ConfigControl::BOD, false);
  EXPECT_EQ(static_cast<std::uint16_t>(before - Checksum(b, d, ProtectChoice::Off)), 0x0004);
}

TEST(Checksum, TextIsFourUpperCaseDigits) {
  EXPECT_EQ(ChecksumText(0x00AB), "00AB");
  EXPECT_EQ(ChecksumText(0xFC6F), "FC6F");
}

}  // namespace
}  // namespace vornix

#include "device/catalogue.h"

#include <cassert>

namespace vornix {
namespace {

using F = Family;
using L = ProtectLayout;
using C = ProtectChoices;
using P = Polarity;
using X = ConfigTransfer;
using Pr = ProtectProbe;
using K = ProtectedChecksum;
using T = ProtectText;
constexpr std::optional<std::uint16_t> kNoMask = std::nullopt;

// Columns: index, name, selectable, words, EEPROM bytes, family, BOD, CP choices,
// DP, layout, PUT (display, click, settings), transfer, protection probe,
// verify mask, command code, OFF checksum mask, protected checksum,
// dialog row, dialog column, external adapter, then the configuration-word
// texts: PUT polarity, BOD text shown, code-protect text; bulk erase offered.
constexpr std::array<DeviceInfo, kDeviceCount> kCatalogue{{
    // clang-format off
    {0, "16C61", false, 1024, 0, F::Eprom, false, C::OffAll, false, L::SingleBit, P::High, P::High, P::High, X::Bits76Set, Pr::Bit4Clear, 0x1F, "P61", 0x3FFF, K::Scrambled1K, 0, 3, false, P::High, false, T::Bit4, false},
    {1, "16C620", false, 512, 0, F::Eprom, true, C::OffAll, false, L::Mirrored, P::Low, P::Low, P::Low, X::AsIs, Pr::Bits54NotSet, 0xFF, "P620", 0x3F7F, K::Id620, 3, 3, false, P::Low, true, T::Field, false},
    {2, "16C621", false, 1024, 0, F::Eprom, true, C::OffHalfAll, false, L::Mirrored, P::Low, P::Low, P::Low, X::AsIs, Pr::Bits54NotSet, 0xFF, "P621", 0x3F7F, K::Id621, 4, 3, false, P::Low, true, T::Field, false},
    {3, "16C622", false, 2048, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::AsIs, Pr::Bits54NotSet, 0xFF, "P622", 0x3F7F, K::Id622, 5, 3, false, P::Low, true, T::Field, false},
    {4, "16C62", false, 2048, 0, F::Eprom, false, C::All4, false, L::DualBit, P::High, P::High, P::High, X::Bit7Set, Pr::Bits54NotSet, 0x3F, "P62", 0x3FBF, K::Scrambled2K, 1, 3, false, P::High, false, T::Field, false},
    {5, "16C63", false, 4096, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P63", 0x3FFF, K::Zero, 6, 3, false, P::High, false, T::Bit4, false},
    {6, "16C64", true, 2048, 0, F::Eprom, false, C::All4, false, L::DualBit, P::High, P::High, P::High, X::Bit7Set, Pr::Bits54NotSet, 0x3F, "P64", 0x3FBF, K::Scrambled2K, 7, 3, false, P::High, false, T::Field, false},
    {7, "16C65", false, 4096, 0, F::Eprom, false, C::All4, false, L::DualBit, P::High, P::High, P::High, X::Bit7Set, Pr::Bits54NotSet, 0x3F, "P65", 0x3FBF, K::Scrambled4K, 9, 3, false, P::High, false, T::Field, false},
    {8, "16C72", false, 2048, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P72", 0x3FFF, K::Zero, 3, 16, false, P::High, false, T::Bit4, false},
    {9, "16C73", false, 4096, 0, F::Eprom, false, C::All4, false, L::DualBit, P::High, P::High, P::High, X::Bit7Set, Pr::Bits54NotSet, 0x3F, "P73", 0x3FBF, K::Scrambled4K, 4, 16, false, P::High, false, T::Field, false},
    {10, "16C74", true, 4096, 0, F::Eprom, false, C::All4, false, L::DualBit, P::High, P::High, P::High, X::Bit7Set, Pr::Bits54NotSet, 0x3F, "P74", 0x3FBF, K::Scrambled4K, 6, 16, false, P::High, false, T::Field, false},
    {11, "16C83", false, 0, 0, F::Eeprom, false, C::All4, false, L::None, P::High, P::Low, P::Low, X::Bits76Set, Pr::Never, kNoMask, "P83", 0x3FFF, K::Zero, 0, 29, false, P::High, false, T::Bit4, false},
    {12, "16C84", true, 1024, 64, F::Eeprom, false, C::OffAll, false, L::SingleBit, P::High, P::High, P::High, X::Bits76Set, Pr::Bit4Clear, 0x1F, "P84", 0x3FFF, K::Scrambled1K, 2, 29, false, P::High, false, T::Bit4, true},
    {13, "16C65A", false, 4096, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P65A", 0x3FFF, K::Zero, 10, 3, false, P::High, false, T::Bit4, false},
    {14, "16C70", false, 512, 0, F::Eprom, true, C::All4, false, L::None, P::High, P::High, P::Low, X::Bits76Set, Pr::Never, kNoMask, "P70", 0x3FFF, K::Zero, 0, 16, false, P::High, false, T::Bit4, false},
    {15, "16C71", true, 1024, 0, F::Eprom, false, C::OffAll, false, L::SingleBit, P::High, P::High, P::High, X::Bits76Set, Pr::Bit4Clear, 0x1F, "P71", 0x3FFF, K::Scrambled1K, 1, 16, false, P::High, false, T::Bit4, false},
    {16, "16C73A", false, 4096, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P73A", 0x3FFF, K::Zero, 5, 16, false, P::High, false, T::Bit4, false},
    {17, "16C74A", false, 4096, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P74A", 0x3FFF, K::Zero, 7, 16, false, P::High, false, T::Bit4, false},
    {18, "16C84A", false, 1024, 64, F::Eeprom, false, C::OffAll, false, L::Full, P::High, P::Low, P::Low, X::Bits76Set, Pr::Bit4Clear, 0x1F, "P84A", 0x3FFF, K::Scrambled1K, 3, 29, false, P::High, false, T::Bit4, true},
    {19, "16C71A", false, 1024, 0, F::Eprom, true, C::All4, false, L::None, P::High, P::Low, P::Low, X::Bits76Set, Pr::Never, kNoMask, "P71A", 0x3FFF, K::Zero, 2, 16, false, P::High, false, T::Bit4, false},
    {20, "16C62A", false, 2048, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P62A", 0x3FFF, K::Zero, 2, 3, false, P::High, false, T::Bit4, false},
    {21, "16C64A", false, 2048, 0, F::Eprom, true, C::All4, false, L::Mirrored, P::Low, P::Low, P::Low, X::Bits76Set, Pr::Bits54NotSet, kNoMask, "P64A", 0x3FFF, K::Zero, 8, 3, false, P::High, false, T::Bit4, false},
    {22, "16CR83", false, 0, 64, F::Eeprom, false, C::OffAll, true, L::Rom, P::High, P::Low, P::Low, X::Bits76Set, Pr::Bit4Clear, 0xFF, "16CR83", 0x3FFF, K::Scrambled1K, 1, 29, false, P::High, false, T::Bit4, false},
    {23, "16CR84", false, 1024, 64, F::Eeprom, false, C::OffAll, true, L::Rom, P::High, P::Low, P::Low, X::Bits76Set, Pr::Bit4Clear, 0xFF, "PR84", 0x3FFF, K::Scrambled1K, 4, 29, false, P::High, false, T::Bit4, false},
    {24, "14000", false, 0, 0, F::Eprom, false, C::All4, false, L::None, P::High, P::High, P::Low, X::Bits76Set, Pr::Never, kNoMask, "", 0x3FFF, K::Zero, 0, 42, true, P::High, false, T::Bit4, false},
    // clang-format on
}};

constexpr bool IndicesMatchRows() {
  for (int i = 0; i < kDeviceCount; ++i)
    if (kCatalogue[static_cast<std::size_t>(i)].index != i) return false;
  return true;
}
static_assert(IndicesMatchRows(), "catalogue rows must be in index order");

}  // namespace

std::span<const DeviceInfo, kDeviceCount> DeviceCatalogue() { return kCatalogue; }

const DeviceInfo& DeviceAt(int index) {
  assert(index >= 0 && index < kDeviceCount);
  return kCatalogue[static_cast<std::size_t>(index)];
}

const DeviceInfo* FindDeviceByName(std::string_view name) {
  for (const DeviceInfo& d : kCatalogue)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace vornix

#include "operations/outcome.h"

#include <algorithm>
#include <bit>

#include "operations/session.h"

namespace vornix {

const AreaDifference* Outcome::Find(Area area) const {
  for (const AreaDifference& a : failed)
    if (a.area == area) return &a;
  return nullptr;
}

namespace {

// One word compared: `bits` the cell holds, `b` and `p` as compared.
void Count(AreaDifference& d, int address, std::uint32_t b, std::uint32_t p, std::uint32_t bits,
           std::uint32_t shownBuffer, std::uint32_t shownPart) {
  ++d.compared;
  if (b == p) return;
  d.bitsToRise += std::popcount(b & ~p & bits);
  d.bitsToFall += std::popcount(~b & p & bits);
  d.words.push_back({address, shownBuffer, shownPart});
}

}  // namespace

AreaDifference ProgramDifferences(const Buffer& buffer, std::span<const std::uint16_t> part) {
  // Whole words: a file can put bits above the fourteen of a word into the
  // buffer, and then it differs.
  AreaDifference d{.area = Area::ProgramMemory};
  const int top = std::min<int>(buffer.programTop, static_cast<int>(part.size()) - 1);
  for (int a = 0; a <= top; ++a) {
    const auto b = static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(a)]);
    const std::uint16_t p = part[static_cast<std::size_t>(a)];
    Count(d, a, b, p, 0x3FFF, b, p);
  }
  return d;
}

AreaDifference IdDifferences(const Buffer& buffer, const DeviceConfigImage& part) {
  AreaDifference d{.area = Area::Id};
  for (int k = 0; k < 4; ++k) {
    const auto b = static_cast<std::uint16_t>(buffer.id[static_cast<std::size_t>(k)]);
    Count(d, 0x2000 + k, b & 0x7Fu, part.id(k) & 0x7Fu, 0x7F, b, part.id(k));
  }
  return d;
}

AreaDifference ReservedDifferences(const Buffer& buffer, const DeviceConfigImage& part) {
  AreaDifference d{.area = Area::Reserved};
  for (int k = 0; k < 3; ++k) {
    const std::uint16_t b = buffer.reserved[static_cast<std::size_t>(k)];
    Count(d, 0x2004 + k, b & 0x7Fu, part.reserved(k) & 0x7Fu, 0x7F, b, part.reserved(k));
  }
  return d;
}

AreaDifference ConfigDifferences(const Buffer& buffer, const DeviceConfigImage& part, const DeviceInfo& device) {
  AreaDifference d{.area = Area::ConfigWord};
  if (!device.verifyMask) return d;
  const std::uint32_t mask = *device.verifyMask;
  Count(d, 0x2007, buffer.config & mask, part.config() & mask, mask, buffer.config & 0x3FFF, part.config());
  return d;
}

AreaDifference EepromDifferences(const Buffer& buffer, std::span<const std::uint8_t> part) {
  AreaDifference d{.area = Area::DataEeprom};
  const int size = std::min<int>(buffer.eepromSize, static_cast<int>(part.size()));
  for (int a = 0; a < size; ++a) {
    // The whole cell against the byte: a cell above 0xFF differs.
    const auto b = static_cast<std::uint16_t>(buffer.eeprom[static_cast<std::size_t>(a)]);
    const std::uint8_t p = part[static_cast<std::size_t>(a)];
    Count(d, 0x2100 + a, b, p, 0xFF, b, p);
  }
  return d;
}

std::vector<AreaDifference> NotBlankConfigArea(const DeviceConfigImage& part, const DeviceInfo& device) {
  AreaDifference id{.area = Area::Id, .failure = AreaFailure::NotBlank};
  AreaDifference rsv{.area = Area::Reserved, .failure = AreaFailure::NotBlank};
  AreaDifference cfg{.area = Area::ConfigWord, .failure = AreaFailure::NotBlank};
  for (int k = 0; k < 7; ++k) {
    const std::uint16_t p = part.words[static_cast<std::size_t>(k)];
    Count(k < 4 ? id : rsv, 0x2000 + k, kErasedConfig, p, 0x3FFF, kErasedConfig, p);
  }
  // Bit 6 of these parts' configuration word does not exist and reads 0.
  const bool bit6Missing = device.layout == ProtectLayout::DualBit;
  const std::uint16_t config = part.config();
  const std::uint16_t erased = bit6Missing && config == 0x3FBF ? 0x3FBF : kErasedConfig;
  Count(cfg, 0x2007, erased, config, 0x3FFF, kErasedConfig, config);
  std::vector<AreaDifference> out;
  for (AreaDifference* a : {&id, &rsv, &cfg})
    if (!a->words.empty()) out.push_back(std::move(*a));
  return out;
}

AreaDifference NotBlankEeprom(std::span<const std::uint8_t> part) {
  AreaDifference d{.area = Area::DataEeprom, .failure = AreaFailure::NotBlank};
  for (std::size_t a = 0; a < part.size(); ++a)
    Count(d, 0x2100 + static_cast<int>(a), 0xFF, part[a], 0xFF, 0xFF, part[a]);
  return d;
}

}  // namespace vornix

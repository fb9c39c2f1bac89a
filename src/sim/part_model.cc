/*
 * Models the memory of one part: what its cells hold, and what a programmer sees when it reads
 * them. Cells are stored unprotected; protection is worked out from the configuration word at each
 * read, so changing that word changes how program memory reads without touching its cells. The
 * programming methods first apply the announced algorithm to a cell and then compare. Changes made
 * here set a shared flag, which tells the owner that the part needs saving.
 */
#include "sim/part_model.h"

#include <algorithm>

namespace vornix::sim {

int SimProgramWords(const DeviceInfo& device) {
  if (device.programWords > 0) return device.programWords;
  if (device.name == "14000") return 4096;
  return 512;  // 16C83, 16CR83
}

std::uint16_t ImplementedConfigBits(const DeviceInfo& device) {
  switch (device.layout) {
    case ProtectLayout::SingleBit: return 0x001F;
    case ProtectLayout::DualBit: return 0x003F;
    case ProtectLayout::Mirrored: return 0x3F7F;
    case ProtectLayout::Full:
    case ProtectLayout::Rom:
    case ProtectLayout::None: break;
  }
  return 0x3FFF;
}

std::uint16_t FixedConfigBits(const DeviceInfo& device) {
  switch (device.layout) {
    case ProtectLayout::SingleBit: return 0x3FE0;
    case ProtectLayout::DualBit: return 0x3F80;
    case ProtectLayout::Mirrored: return 0x0080;
    case ProtectLayout::Full:
    case ProtectLayout::Rom:
    case ProtectLayout::None: break;
  }
  return 0;
}

PartModel::PartModel(const DeviceInfo& device)
    : device_(&device),
      implemented_(ImplementedConfigBits(device)),
      fixed_(FixedConfigBits(device)),
      program_(static_cast<std::size_t>(SimProgramWords(device)), kErasedCell),
      eeprom_(static_cast<std::size_t>(device.eepromBytes), kErasedByte) {
  // EraseAll gives the ID, reserved and configuration cells their erased values, which the
  // initialisers do not. It also sets the changed flag, so the flag is cleared afterwards and a
  // new part starts as unchanged.
  EraseAll();
  changed_ = false;
}

void PartModel::EraseAll() {
  EraseProgram();
  EraseEeprom();
  id_.fill(kErasedCell);
  reserved_.fill(kErasedCell);
  // Only implemented bits are stored; ReadConfig adds the fixed ones. For DualBit, 0x003F is
  // stored and 0x3FBF is read.
  config_ = implemented_;
  changed_ = true;
}

void PartModel::EraseProgram() {
  std::fill(program_.begin(), program_.end(), kErasedCell);
  changed_ = true;
}

void PartModel::EraseEeprom() {
  std::fill(eeprom_.begin(), eeprom_.end(), kErasedByte);
  changed_ = true;
}

bool PartModel::ProtectAll() {
  std::uint16_t cp = 0;
  switch (device_->layout) {
    case ProtectLayout::SingleBit: cp = 0x0010; break;
    case ProtectLayout::Full: cp = 0x3FF0; break;
    case ProtectLayout::Rom: cp = 0x3F70; break;
    case ProtectLayout::DualBit: cp = 0x0030; break;
    case ProtectLayout::Mirrored: cp = 0x3F30; break;
    case ProtectLayout::None: return false;
  }
  // Clearing bits works for both families, as an EPROM cell can lose bits but not regain them. For
  // SingleBit, an erased 0x001F becomes 0x000F.
  config_ = static_cast<std::uint16_t>(config_ & ~cp & implemented_);
  changed_ = true;
  return true;
}

int PartModel::Wrap(int address) const {
  const int n = programWords();
  // The remainder of a negative number is negative or zero in C++, so the size is added before the
  // second remainder: with 512 words, -1 becomes 511 and 512 becomes 0.
  return ((address % n) + n) % n;
}

int PartModel::ProtectedFrom() const {
  const int n = programWords();
  const std::uint16_t cfg = ReadConfig();
  switch (device_->layout) {
    case ProtectLayout::SingleBit:
    case ProtectLayout::Full:
    case ProtectLayout::Rom: return (cfg & 0x10) == 0 ? 0 : n;
    case ProtectLayout::DualBit:
    case ProtectLayout::Mirrored: {
      // With 2048 words and a part that has all four choices, field 1 protects from 512, field 2
      // from 1024, and field 3 returns 2048, which no wrapped address reaches.
      const int field = (cfg >> 4) & 3;
      if (field == 0) return 0;
      if (device_->protectChoices == ProtectChoices::OffAll) return n;
      if (device_->protectChoices == ProtectChoices::OffHalfAll) return field == 1 ? n / 2 : n;
      if (field == 1) return n / 4;
      if (field == 2) return n / 2;
      return n;
    }
    case ProtectLayout::None: break;
  }
  return n;
}

bool PartModel::IsProtected(int address) const { return Wrap(address) >= ProtectedFrom(); }

std::uint16_t PartModel::ReadProgram(int address) const {
  const int a = Wrap(address);
  const std::uint16_t w = program_[static_cast<std::size_t>(a)];
  // An erased protected cell reads 0, because 0x3FFF XOR 0x7F leaves the low seven bits clear.
  return a >= ProtectedFrom() ? ScrambledWord(w) : w;
}

std::uint8_t PartModel::ReadEeprom(int address) const {
  if (eeprom_.empty()) return 0;
  const int n = eepromBytes();
  return eeprom_[static_cast<std::size_t>(((address % n) + n) % n)];
}

namespace {
// One cell by the announced algorithm.
std::uint16_t Programmed(std::uint16_t cell, std::uint16_t word, std::optional<Family> algorithm, Family partFamily) {
  // An empty algorithm differs from either family, so it also leaves the cell alone.
  if (algorithm != partFamily) return cell;
  return partFamily == Family::Eprom ? static_cast<std::uint16_t>(cell & word) : word;
}
}  // namespace

bool PartModel::ProgramWord(int address, std::uint16_t word, std::optional<Family> algorithm) {
  const int a = Wrap(address);
  word &= 0x3FFF;
  std::uint16_t& cell = program_[static_cast<std::size_t>(a)];
  if (!(stuck_ && *stuck_ == a)) {
    const std::uint16_t next = Programmed(cell, word, algorithm, device_->family);
    if (next != cell) changed_ = true;
    cell = next;
  }
  // The comparison uses the word as read, so in a protected range the scrambled value must match.
  // A stuck cell still passes if it already holds the word.
  return ReadProgram(a) == word;
}

bool PartModel::ProgramId(int k, std::uint16_t word, std::optional<Family> algorithm) {
  word &= 0x3FFF;
  std::uint16_t& cell = id_.at(static_cast<std::size_t>(k));
  const std::uint16_t next = Programmed(cell, word, algorithm, device_->family);
  if (next != cell) changed_ = true;
  cell = next;
  return cell == word;
}

bool PartModel::ProgramConfig(std::uint16_t word, std::optional<Family> algorithm) {
  // The word is masked before programming because an EEPROM part stores it as given.
  const std::uint16_t next =
      static_cast<std::uint16_t>(Programmed(config_, word & implemented_, algorithm, device_->family) & implemented_);
  if (next != config_) changed_ = true;
  config_ = next;
  return (ReadConfig() & implemented_) == (word & implemented_);
}

bool PartModel::ProgramEeprom(int address, std::uint8_t value) {
  if (eeprom_.empty()) return false;
  const int n = eepromBytes();
  const int a = ((address % n) + n) % n;
  if (eepromStuck_ && *eepromStuck_ == a) return true;
  std::uint8_t& cell = eeprom_[static_cast<std::size_t>(a)];
  if (cell != value) changed_ = true;
  cell = value;
  return true;
}

void PartModel::SetRawProgram(int address, std::uint16_t w) {
  // Raw access does not wrap: an address outside the part makes at() throw.
  program_.at(static_cast<std::size_t>(address)) = w & 0x3FFF;
  changed_ = true;
}

}  // namespace vornix::sim

// The part in the programmer's socket: its cells and how they read and program.
//
// Sizes come from the catalogue; the three parts it gives no program size
// (16C83, 16CR83: 512 words; 14000: 4096 words) get the sizes of the real
// parts. Cells are 14 bits (data EEPROM 8).
//
// The configuration word keeps only its implemented bits; the others read as
// the silicon reads them. By layout family:
//   S (16C61, 16C71, 16C84): bits 4..0 implemented, 13..5 read 1   (erased 0x3FFF)
//   D (16C62, 16C64, ...):   bits 5..0 implemented, 13..7 read 1, bit 6 reads 0
//                            (erased 0x3FBF)
//   M (16C62x, ...A parts):  bits 13..8 and 6..0 implemented, bit 7 reads 1
//   F, R and - :             all 14 bits implemented
//
// Code protection: a protected word w reads back as (w XOR (w >> 7)) AND 0x7F.
// Layouts S, F and R protect all of program memory when bit 4 is 0; layouts D
// and M read the field at bits 5:4: 00 all, 01 the upper three quarters,
// 10 the upper half, 11 none (16C620: only 00 protects; 16C621: 01 is the
// upper half, 10 none). Parts of layout - have no protection.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "device/catalogue.h"

namespace vornix::sim {

inline constexpr std::uint16_t kErasedCell = 0x3FFF;
inline constexpr std::uint8_t kErasedByte = 0xFF;

// Program memory size the simulator gives a part.
int SimProgramWords(const DeviceInfo& device);

// Configuration bits that exist on the part, and the values the others read as.
std::uint16_t ImplementedConfigBits(const DeviceInfo& device);
std::uint16_t FixedConfigBits(const DeviceInfo& device);

// What a protected word reads as.
constexpr std::uint16_t ScrambledWord(std::uint16_t w) { return static_cast<std::uint16_t>((w ^ (w >> 7)) & 0x7F); }

class PartModel {
 public:
  explicit PartModel(const DeviceInfo& device);

  const DeviceInfo& device() const { return *device_; }
  int programWords() const { return static_cast<int>(program_.size()); }
  int eepromBytes() const { return static_cast<int>(eeprom_.size()); }

  // Everything back to the erased state (what an ultraviolet eraser, or the
  // disable-protection sequence of an EEPROM part, does).
  void EraseAll();
  void EraseProgram();
  void EraseEeprom();
  // Clears the code-protection bits: the part protects all of its memory.
  // False for parts without protection bits.
  bool ProtectAll();

  // Reads as the programmer sees them. Addresses wrap round the part's size,
  // as the part's address counter does.
  std::uint16_t ReadProgram(int address) const;
  std::uint16_t ReadConfig() const { return static_cast<std::uint16_t>((config_ & implemented_) | fixed_); }
  std::uint16_t ReadId(int k) const { return id_.at(static_cast<std::size_t>(k)); }
  std::uint16_t ReadReserved(int k) const { return reserved_.at(static_cast<std::size_t>(k)); }
  // Parts without data EEPROM read 0 there.
  std::uint8_t ReadEeprom(int address) const;
  bool IsProtected(int address) const;

  // Programming by the algorithm the host announced. An EPROM cell can only
  // lose bits (it is ANDed with the word); an EEPROM cell takes the word. An
  // algorithm that is not the part's family (or none) changes nothing. Each returns
  // whether the cell reads back as sent (14 bits; for the configuration word
  // under its implemented bits).
  bool ProgramWord(int address, std::uint16_t word, std::optional<Family> algorithm);
  bool ProgramId(int k, std::uint16_t word, std::optional<Family> algorithm);
  bool ProgramConfig(std::uint16_t word, std::optional<Family> algorithm);
  // False for parts without data EEPROM; a stuck cell is left as it is (the
  // caller reads it back).
  bool ProgramEeprom(int address, std::uint8_t value);

  // A program-memory cell that will not program, and a data EEPROM cell that
  // will not write (fault injection). They keep what they hold.
  void SetStuckCell(std::optional<int> address) { stuck_ = address; }
  void SetStuckEepromCell(std::optional<int> address) { eepromStuck_ = address; }

  // Raw access for images and the state file: values as the part would read
  // them unprotected. The configuration word is stored under its implemented bits.
  std::uint16_t RawProgram(int address) const { return program_.at(static_cast<std::size_t>(address)); }
  void SetRawProgram(int address, std::uint16_t w);
  void SetRawId(int k, std::uint16_t w) {
    id_.at(static_cast<std::size_t>(k)) = w & 0x3FFF;
    changed_ = true;
  }
  void SetRawReserved(int k, std::uint16_t w) {
    reserved_.at(static_cast<std::size_t>(k)) = w & 0x3FFF;
    changed_ = true;
  }
  void SetRawConfig(std::uint16_t w) {
    config_ = w & implemented_;
    changed_ = true;
  }
  void SetRawEeprom(int address, std::uint8_t v) {
    eeprom_.at(static_cast<std::size_t>(address)) = v;
    changed_ = true;
  }

  // Set by every change of a cell; cleared by whoever stored the part.
  bool changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }

  bool operator==(const PartModel& o) const {
    return device_ == o.device_ && program_ == o.program_ && eeprom_ == o.eeprom_ && id_ == o.id_ &&
           reserved_ == o.reserved_ && config_ == o.config_;
  }

 private:
  int Wrap(int address) const;
  // First protected address, or programWords() when nothing is protected.
  int ProtectedFrom() const;

  const DeviceInfo* device_;
  std::uint16_t implemented_;
  std::uint16_t fixed_;
  std::vector<std::uint16_t> program_;
  std::vector<std::uint8_t> eeprom_;
  std::array<std::uint16_t, 4> id_{};
  std::array<std::uint16_t, 3> reserved_{};
  std::uint16_t config_ = 0;
  std::optional<int> stuck_;
  std::optional<int> eepromStuck_;
  bool changed_ = false;
};

}  // namespace vornix::sim

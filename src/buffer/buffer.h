// The buffer: the host-side image of everything programmable in a part, sized
// once for the largest device. The selected device only decides how much of it
// is in use (programTop, eepromSize).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vornix {

inline constexpr int kProgramCells = 4097;  // index 0..4096
inline constexpr int kEepromCells = 65;     // index 0..64
inline constexpr std::int16_t kErasedWord = 0x3FFF;
inline constexpr std::int16_t kErasedEepromByte = 0xFF;
inline constexpr std::int16_t kClearedId = 0x3F7F;
inline constexpr std::uint32_t kErasedConfig = 0x3FFF;

struct Buffer {
  // Cells hold what was read or typed: 14-bit words (the HEX reader cuts
  // what a file holds to the 14 bits, data EEPROM cells to 8).
  std::array<std::int16_t, kProgramCells> program;
  std::array<std::int16_t, kEepromCells> eeprom;
  std::array<std::int16_t, 4> id;
  std::array<std::string, 4> idText;  // two upper-case hex digits each
  std::array<std::uint32_t, 3> reserved;
  std::uint32_t config = kErasedConfig;

  // Last in-use addresses of the selected device.
  std::int16_t programTop = 4095;
  std::int16_t eepromSize = 64;

  // What was last read back from the part, and the addresses that differ.
  std::array<std::int16_t, kProgramCells> deviceProgram;
  std::array<std::int16_t, kEepromCells> deviceEeprom;
  std::array<std::int16_t, kProgramCells> programMismatch;
  std::array<std::int16_t, kEepromCells> eepromMismatch;

  // The memory editor's cursor.
  std::int32_t editAddress = 0;
  std::int32_t editValue = 0;

  Buffer() {
    program.fill(kErasedWord);
    eeprom.fill(kErasedEepromByte);
    id.fill(kClearedId);
    idText.fill("7F");
    reserved.fill(0x3FFF);
    deviceProgram.fill(kErasedWord);
    deviceEeprom.fill(kErasedEepromByte);
    programMismatch.fill(0);
    eepromMismatch.fill(0);
  }
};

}  // namespace vornix

// The few buffer steps that the HEX reader needs, kept here until the buffer
// module offers them (then these become thin forwards to it).
#pragma once

#include <cstdint>
#include <string>

#include "buffer/buffer.h"

namespace vornix::hexfile_detail {

// Program cells 0 to programTop := erased. The reader's own step: the checksum
// is recomputed by the caller when the load has finished.
inline void ErasePrograms(Buffer& b) {
  for (int a = 0; a <= b.programTop && a < kProgramCells; ++a) b.program[a] = kErasedWord;
}

// Data EEPROM cells 0 to eepromSize - 1 := erased.
inline void EraseEepromCells(Buffer& b) {
  for (int a = 0; a < b.eepromSize && a < kEepromCells; ++a) b.eeprom[a] = kErasedEepromByte;
}

// Two upper-case hexadecimal digits, zero-filled.
inline std::string TwoHexDigits(unsigned v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

}  // namespace vornix::hexfile_detail

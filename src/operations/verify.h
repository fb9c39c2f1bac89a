// Reading the part back and comparing it with the buffer: the steps that the
// VERIFY button and the end of a programming run share, and the reads of the
// compare view.
#pragma once

#include <cstdint>
#include <span>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "link/commands.h"
#include "operations/run.h"

namespace vornix {

// Bit 0x80 when the words differ under the device's verify mask; 0 for a
// device without a mask.
std::uint8_t ConfigWordMismatch(std::uint32_t bufferWord, std::uint16_t deviceWord, const DeviceInfo& device);
// The ID and reserved bits of configAreaMismatch: only the low seven bits of
// each word take part.
std::uint8_t IdReservedMismatch(const Buffer& buffer, const DeviceConfigImage& image);

// The lowest address 0..programTop where the part's words differ from the
// buffer, or -1.
int FirstProgramDifference(const Buffer& buffer, std::span<const std::uint16_t> device);

// VerifyProgramMemory: the part's program memory into the device image,
// programMismatch = 1 at the first difference. VERIFY lit while reading.
void VerifyProgramMemory(Run& run);
// CompareConfigWord: configAreaMismatch = 0, then bit 0x80 from a fresh read.
void CompareConfigWord(Run& run);
// CompareConfigArea: CompareConfigWord, then the ID and reserved bits.
void CompareConfigArea(Run& run);
// VerifyEeprom: eepromMismatch = 75 when any byte differs; reads nothing on
// a device without a data EEPROM. VERIFY lit meanwhile.
void VerifyEeprom(Run& run);
// Form VE with the failing areas, beep first.
void ReportVerifyErrors(Run& run);

}  // namespace vornix

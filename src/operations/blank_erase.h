// The blank check and the erase sequences of the electrically erasable parts.
#pragma once

#include <cstdint>

#include "device/catalogue.h"
#include "link/commands.h"
#include "operations/run.h"

namespace vornix {

// configAreaNotBlank: a bit for each configuration-memory word that is not
// 0x3FFF; on the parts without a bit 6 in their configuration word (it reads
// 0) a word of 0x3FBF counts as blank.
std::uint8_t ConfigAreaNotBlank(const DeviceConfigImage& image, const DeviceInfo& device);

// BlankCheckProgramMemory: blankStatus from the programmer; BLANK lit meanwhile.
void BlankCheckProgramMemory(Run& run);
// BlankCheckEeprom: eepromNotBlank = 75 when any byte is not 0xFF.
void BlankCheckEeprom(Run& run);
// BlankCheckConfigArea: configAreaNotBlank from a fresh read.
void BlankCheckConfigArea(Run& run);

// The erase sequences; each returns at once in DemoMode and reports nothing.
void UnprotectDevice(Run& run);
void EraseProgramArea(Run& run);
void EraseDataArea(Run& run);

// A protected part: beep, form BC, and UnprotectDevice when the person agrees.
void OfferUnprotect(Run& run);

}  // namespace vornix

// The data EEPROM of the 16C8x parts: the page's own READ, PROGRAM, VERIFY
// and BLANK, and the exchanges the full operations share.
#pragma once

#include "operations/run.h"

namespace vornix {

// ReadEeprom: the part's bytes into the buffer; READ lit meanwhile.
void ReadEeprom(Run& run);
// WriteDataEepromExchange: the buffer's bytes (low eight bits) to the part;
// programStatus = the answer. PROGRAM lit meanwhile.
void WriteDataEepromExchange(Run& run);
// ReportEepromError: reads the part into the device image and shows the first
// byte that differs, or nothing when none does.
void ReportEepromError(Run& run);

// The page's PROGRAM, VERIFY and BLANK with their messages.
void ProgramEeprom(Run& run);
void VerifyEepromPage(Run& run);
void BlankCheckEepromPage(Run& run);

}  // namespace vornix

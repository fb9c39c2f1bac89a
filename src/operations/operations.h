// The device operations as the front ends start them: each takes the session,
// the Operator that reports to the person and, where the window's page
// decides it, which memory to act on, and returns how it ended. In DemoMode each returns at once and
// changes nothing (the compare view and the bulk-erase forms excepted, as
// their comments say). A programmer that stops answering ends the operation
// with one "COMMUNICATION FAILURE" message naming what was being done; the
// buffer is left as the operation had it at that point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/commands.h"
#include "operations/operator.h"
#include "operations/outcome.h"
#include "operations/session.h"

namespace vornix {

// The page the window shows: the buttons act on program memory (and the
// whole part) or on the data EEPROM alone.
enum class Memory : unsigned char { Program, DataEeprom };

// READ, PROGRAM, VERIFY and BLANK.
Outcome ReadDevice(Session& s, Operator& op, Memory memory);
Outcome ProgramDevice(Session& s, Operator& op, Memory memory);
Outcome VerifyDevice(Session& s, Operator& op, Memory memory);
Outcome BlankCheckDevice(Session& s, Operator& op, Memory memory);

// Configuration word and ID locations alone.
Outcome ReadConfigBits(Session& s, Operator& op);
Outcome ReadIdOnly(Session& s, Operator& op);
Outcome ProgramConfigBits(Session& s, Operator& op);
Outcome VerifyConfigBits(Session& s, Operator& op);
Outcome ProgramIdOnly(Session& s, Operator& op);
Outcome VerifyIdOnly(Session& s, Operator& op);

// Bulk erase (forms BU or BC; in DemoMode the forms appear and nothing is
// sent) and the data EEPROM page's ERASE.
Outcome BulkErase(Session& s, Operator& op);
Outcome EraseEepromDevice(Session& s, Operator& op);

// The compare view (form CM). Compare* read the area into the device image
// (unless DemoMode) and return the outcome: success when the area equals the
// buffer, failed with its differences when not; after a communication
// failure (its message shown) the image is as it was. BuildMismatchList fills the area's
// mismatch list from the images and returns mismatchCount. What the form
// shows from them (heading, scroll bar Max, the sixteen lines) is
// compare_view.h.
Outcome CompareProgramMemory(Session& s, Operator& op);
Outcome CompareEeprom(Session& s, Operator& op);
int BuildMismatchList(Session& s, Memory memory);

// The part's configuration memory for the RS view and the firmware serial
// number for SR: nullopt in DemoMode or after a communication failure (whose
// message has then been shown).
std::optional<DeviceConfigImage> ReadConfigMemory(Session& s, Operator& op);
std::optional<std::uint16_t> ReadSerialNumber(Session& s, Operator& op);

}  // namespace vornix

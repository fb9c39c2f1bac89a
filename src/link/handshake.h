// The byte and word handshake with the programmer's firmware, register access
// for register access. Status bit 3 answers control bit 0 for bytes sent;
// status bit 4 answers control bit 1 for words received.
//
// SendWord and ReceiveWord wait without a count limit but never for ever: a
// wait that sees no progress for kNoProgressTimeout on the link's clock throws
// CommunicationFailure (communication_failure.h). So does a wait that is
// still waiting when the program is asked to end (base/end_request.h): a long
// run unwinds at once and the exit steps follow. ProbeProgrammer and
// ExitTransfer give up by poll count and report through state; the exit
// transfer never looks at the end request, since it is one of the exit steps.
#pragma once

#include <cstdint>

#include "link/communication_failure.h"
#include "link/link_port.h"

namespace vornix {

// First-byte poll limit of the start-up probe: the counter reaching this value
// fails the probe, so at most 49999 status reads are made per wait.
inline constexpr std::uint32_t kProbePollLimit = 50000;

// Not-ready polls the exit power-down may spend before it is abandoned.
inline constexpr std::uint32_t kExitPollBudget = 32000;

// Sends outLow then outHigh (four control writes). Throws CommunicationFailure,
// marking the link out of step first (link_port.h).
void SendWord(LinkPort& link);

// Receives one word into receivedWord (and returns it): byte-wide on a
// Bidirectional port (7 control writes), as six status groups on any other
// (13 control writes). Leaves control bits 1 and 5 clear. Throws
// CommunicationFailure, marking the link out of step first.
std::uint16_t ReceiveWord(LinkPort& link);

// Control bit 3 up, settle, down, settle: resets the firmware. Other control
// bits stay as they are.
void PulseSelectLine(LinkPort& link);

// The fixed settle delay (kSettleDelay on the link's clock).
void SettleDelay(LinkPort& link);

// The programmer-present test: SendWord whose first byte's two waits give up
// at kProbePollLimit. Clears probeFailed first; on failure sets it to 170 and
// pulses the select line (the strobe stays as it was). The second byte has no
// count limit; if it stalls past the time bound the probe fails the same way,
// and so does a CommunicationFailure thrown by the backend. Returns true when
// the programmer answered.
bool ProbeProgrammer(LinkPort& link);

// The not-ready counter of the exit power-down. Set to 0 once when the exit
// begins; ExitTransfer sets it to 0 again before the first byte's acknowledge
// wait of each pair, so the wait before the first byte shares what the
// previous pair left over, and the second byte's waits share with the first
// byte's acknowledge wait.
struct ExitPollCounter {
  std::uint32_t notReady = 0;
};

// SendWord counting not-ready polls in `counter`; abandons the pair (control
// bit 0 left as it was) when the count reaches kExitPollBudget and returns
// false. Never throws CommunicationFailure: a backend's is returned as false.
bool ExitTransfer(LinkPort& link, ExitPollCounter& counter);

}  // namespace vornix

#include "link/handshake.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/end_request.h"

namespace vornix {
namespace {

// What each wait of a transfer is waiting for, for the failure's text.
enum class Wait {
  ReadyForLow,
  LowTaken,
  ReadyForHigh,
  HighTaken,
  WordRequest,
  WordStrobeUp,
  WordStrobeDown,
  WordStrobeUpEnd,
  GroupReady,
  GroupSecondReading,
  GroupAcknowledged,
};

const char* WaitName(Wait w) {
  switch (w) {
    case Wait::ReadyForLow: return "ready for the first byte";
    case Wait::LowTaken: return "first byte taken";
    case Wait::ReadyForHigh: return "ready for the second byte";
    case Wait::HighTaken: return "second byte taken";
    case Wait::WordRequest: return "word offered";
    case Wait::WordStrobeUp: return "low byte on the lines";
    case Wait::WordStrobeDown: return "high byte on the lines";
    case Wait::WordStrobeUpEnd: return "end of word";
    case Wait::GroupReady: return "bit group offered";
    case Wait::GroupSecondReading: return "bit group settled";
    case Wait::GroupAcknowledged: return "bit group acknowledged";
  }
  return "programmer";
}

// Before giving up, the port goes back to its state between transfers
// (strobe and autofeed low, data lines driven by the host): a stall in the
// middle of a bidirectional receive would otherwise leave the lines turned
// round, and every later byte would go out as 0xFF.
[[noreturn]] void GiveUp(LinkPort& link, const std::string& why) {
  link.controlShadow =
      static_cast<std::uint16_t>(link.controlShadow & ~(kControlStrobe | kControlAutofeed | kControlDirection) & 0xFF);
  try {
    link.WriteShadow();
  } catch (const CommunicationFailure&) {
    // The backend lost the port as well; the stall is what gets reported.
  }
  throw CommunicationFailure(why);
}

[[noreturn]] void Stalled(LinkPort& link, Wait w) {
  GiveUp(link, fmt::format("programmer stopped answering (waiting for {})", WaitName(w)));
}

// The program must end (a termination signal): the exchange unwinds as a
// stalled one does, so that the exit steps run at once rather than after a
// long programming run.
[[noreturn]] void Ending(LinkPort& link) { GiveUp(link, "the program is ending"); }

// Polls the status register until (status & mask) == want and puts that
// reading in *reading. The first poll costs no clock read; after it the clock
// is read once to start the no-progress bound and then once every
// kPollsPerClockCheck polls; time the process was stopped meanwhile does not
// count (NoProgressTime). Past kBackOffAfter each round of polls ends with
// a short pause (link_clock.h). An end request (base/end_request.h) ends the
// wait at its next clock check like a stall. Returns false instead of
// throwing when the caller handles the stall itself.
template <bool kThrow>
[[gnu::noinline]] bool PollStatusOn(LinkPort& link, std::uint8_t mask, std::uint8_t want, Wait what,
                                    std::uint8_t* reading);

template <bool kThrow>
inline bool PollStatus(LinkPort& link, std::uint8_t mask, std::uint8_t want, Wait what, std::uint8_t* reading) {
  const std::uint8_t s = link.io().ReadStatus();
  if ((s & mask) == want) {
    *reading = s;
    return true;
  }
  return PollStatusOn<kThrow>(link, mask, want, what, reading);
}

// The rest of a wait that the first poll did not end: kept out of line, so
// that the handshake's common case (a port that answers at once) stays small.
template <bool kThrow>
bool PollStatusOn(LinkPort& link, std::uint8_t mask, std::uint8_t want, Wait what, std::uint8_t* reading) {
  PortIo& io = link.io();
  std::uint8_t s = 0;
  LinkClock& clock = link.clock();
  NoProgressTime waited(clock.Now());
  for (;;) {
    for (int i = 0; i < kPollsPerClockCheck; ++i) {
      s = io.ReadStatus();
      if ((s & mask) == want) {
        *reading = s;
        return true;
      }
    }
    const auto sofar = waited.Look(clock.Now());
    if (sofar >= kNoProgressTimeout) {
      if constexpr (kThrow) Stalled(link, what);
      return false;
    }
    if (EndRequested() != 0) {
      if constexpr (kThrow) Ending(link);
      return false;
    }
    if (sofar >= kBackOffAfter) {
      const auto left = std::chrono::ceil<std::chrono::microseconds>(kNoProgressTimeout - sofar);
      clock.Pause(std::min(kBackOffPause, left));
    }
  }
}

inline std::uint8_t WaitStatus(LinkPort& link, std::uint8_t mask, std::uint8_t want, Wait what) {
  std::uint8_t s = 0;
  PollStatus<true>(link, mask, want, what, &s);
  return s;
}

inline void SetControl(LinkPort& link, std::uint8_t bits) {
  link.controlShadow = static_cast<std::uint16_t>(link.controlShadow | bits);
  link.WriteShadow();
}

inline void ClearControl(LinkPort& link, std::uint8_t bits) {
  link.controlShadow = static_cast<std::uint16_t>(link.controlShadow & ~bits & 0xFF);
  link.WriteShadow();
}

inline std::uint8_t Low8(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Second byte of a pair: steps 6..10 of SendWord.
template <bool kThrow>
inline bool SendHighByte(LinkPort& link) {
  std::uint8_t s = 0;
  if (!PollStatus<kThrow>(link, kStatusError, 0, Wait::ReadyForHigh, &s)) return false;
  link.io().WriteData(Low8(link.outHigh));
  SetControl(link, kControlStrobe);
  if (!PollStatus<kThrow>(link, kStatusError, kStatusError, Wait::HighTaken, &s)) return false;
  ClearControl(link, kControlStrobe);
  return true;
}

std::uint16_t ReceiveBidirectional(LinkPort& link) {
  PortIo& io = link.io();
  link.receivedWord = 0;
  ClearControl(link, kControlAutofeed);
  WaitStatus(link, kStatusSelect, 0, Wait::WordRequest);
  SetControl(link, kControlDirection);
  SetControl(link, kControlAutofeed);
  WaitStatus(link, kStatusSelect, kStatusSelect, Wait::WordStrobeUp);
  const unsigned low = io.ReadData();
  ClearControl(link, kControlAutofeed);
  WaitStatus(link, kStatusSelect, 0, Wait::WordStrobeDown);
  const unsigned high = io.ReadData();
  SetControl(link, kControlAutofeed);
  WaitStatus(link, kStatusSelect, kStatusSelect, Wait::WordStrobeUpEnd);
  ClearControl(link, kControlDirection);
  ClearControl(link, kControlAutofeed);
  link.receivedWord = static_cast<std::uint16_t>((low + 256 * high) & 0x3FFF);
  return link.receivedWord;
}

// Word bits carried by status bits 7 (inverted), 6 and 5 in each group; 0 for
// a bit the group ignores.
struct GroupBits {
  std::uint16_t busyLow, ack, paperEnd;
};
constexpr GroupBits kGroups[6] = {
    {0x0004, 0x0002, 0x0001}, {0x0020, 0x0010, 0x0008}, {0, 0x0080, 0x0040},
    {0x0400, 0x0200, 0x0100}, {0x2000, 0x1000, 0x0800}, {0, 0x8000, 0x4000},
};

std::uint16_t ReceiveStandard(LinkPort& link) {
  link.receivedWord = 0;
  ClearControl(link, kControlAutofeed);
  unsigned word = 0;
  for (const GroupBits& g : kGroups) {
    WaitStatus(link, kStatusSelect, 0, Wait::GroupReady);
    // The lines may still be moving on the reading that saw the strobe; the
    // group is taken from the next reading with the strobe still low.
    const std::uint8_t s = WaitStatus(link, kStatusSelect, 0, Wait::GroupSecondReading);
    if ((s & kStatusBusy) == 0) word |= g.busyLow;
    if ((s & kStatusAck) != 0) word |= g.ack;
    if ((s & kStatusPaperEnd) != 0) word |= g.paperEnd;
    SetControl(link, kControlAutofeed);
    WaitStatus(link, kStatusSelect, kStatusSelect, Wait::GroupAcknowledged);
    ClearControl(link, kControlAutofeed);
  }
  link.receivedWord = static_cast<std::uint16_t>(word & 0x3FFF);
  return link.receivedWord;
}

}  // namespace

void SendWord(LinkPort& link) {
  try {
    // A programmer that answers at once never makes a wait look at the
    // request; every word does.
    if (EndRequested() != 0) Ending(link);
    WaitStatus(link, kStatusError, 0, Wait::ReadyForLow);
    link.io().WriteData(Low8(link.outLow));
    SetControl(link, kControlStrobe);
    WaitStatus(link, kStatusError, kStatusError, Wait::LowTaken);
    ClearControl(link, kControlStrobe);
    SendHighByte<true>(link);
  } catch (const CommunicationFailure&) {
    link.MarkOutOfStep();
    throw;
  }
}

std::uint16_t ReceiveWord(LinkPort& link) {
  try {
    if (EndRequested() != 0) Ending(link);
    if (link.portMode == PortMode::Bidirectional) return ReceiveBidirectional(link);
    return ReceiveStandard(link);
  } catch (const CommunicationFailure&) {
    link.MarkOutOfStep();
    throw;
  }
}

void SettleDelay(LinkPort& link) { link.clock().Settle(); }

void PulseSelectLine(LinkPort& link) {
  SetControl(link, kControlSelectIn);
  SettleDelay(link);
  ClearControl(link, kControlSelectIn);
  SettleDelay(link);
}

namespace {

// One count-limited wait of the probe: the counter is raised before each
// read, and reaching the limit fails without reading.
bool ProbeWait(PortIo& io, std::uint8_t want) {
  std::uint32_t counter = 0;
  for (;;) {
    ++counter;
    if (counter == kProbePollLimit) return false;
    if ((io.ReadStatus() & kStatusError) == want) return true;
  }
}

}  // namespace

namespace {

// A backend that loses its port throws CommunicationFailure; the two
// count-limited transfers report that through state like a silent programmer.
template <class F>
bool FailureAsFalse(F&& f) {
  try {
    return f();
  } catch (const CommunicationFailure&) {
    return false;
  }
}

}  // namespace

bool ProbeProgrammer(LinkPort& link) {
  link.probeFailed = 0;
  PortIo& io = link.io();
  const bool ok = FailureAsFalse([&] {
    if (!ProbeWait(io, 0)) return false;
    io.WriteData(Low8(link.outLow));
    SetControl(link, kControlStrobe);
    if (!ProbeWait(io, kStatusError)) return false;
    ClearControl(link, kControlStrobe);
    // The second byte has no count of its own, but it is bounded in time like
    // every other wait; a stall there fails the probe too.
    return SendHighByte<false>(link);
  });
  if (!ok) {
    link.probeFailed = kProbeFailedMark;
    FailureAsFalse([&] {
      PulseSelectLine(link);
      return true;
    });
  }
  return ok;
}

namespace {

// One wait of the exit power-down: every reading not in the wanted state
// costs one unit of the shared budget.
bool ExitWait(PortIo& io, std::uint8_t want, ExitPollCounter& counter) {
  for (;;) {
    if ((io.ReadStatus() & kStatusError) == want) return true;
    ++counter.notReady;
    if (counter.notReady >= kExitPollBudget) return false;
  }
}

}  // namespace

bool ExitTransfer(LinkPort& link, ExitPollCounter& counter) {
  PortIo& io = link.io();
  return FailureAsFalse([&] {
    if (!ExitWait(io, 0, counter)) return false;
    io.WriteData(Low8(link.outLow));
    SetControl(link, kControlStrobe);
    counter.notReady = 0;
    if (!ExitWait(io, kStatusError, counter)) return false;
    ClearControl(link, kControlStrobe);
    if (!ExitWait(io, 0, counter)) return false;
    io.WriteData(Low8(link.outHigh));
    SetControl(link, kControlStrobe);
    if (!ExitWait(io, kStatusError, counter)) return false;
    ClearControl(link, kControlStrobe);
    return true;
  });
}

}  // namespace vornix

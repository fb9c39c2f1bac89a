/*
 * Plays the programmer's end of a parallel-port handshake, moved on only by the host's own
 * register accesses. Control writes latch a byte as STROBE rises, and status reads call Step,
 * which takes that byte, releases it, or moves an answer word on by one phase. Two bytes make a
 * pair for the firmware, whose answer words then go back in six groups of bits or as two bytes.
 * Pairs and words count as transfers, and that count triggers the pulled cable or lost power at
 * the end of the status read that reached it.
 */
#include "sim/simulated_programmer.h"

#include <fmt/format.h>

namespace vornix::sim {

namespace {
constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kSelectIn = 0x08;
constexpr std::uint8_t kDirection = 0x20;
constexpr std::uint8_t kReservedStatus = 0x07;  // status bits 0..2 read 1
constexpr std::uint8_t kIdleLines = 0x80;       // all three data lines low (bit 7 inverted)

// Status bits 7, 6, 5 for group g (0..5) of a word in six-group form: each
// entry names the word bit on that line, -1 for a line that carries nothing.
constexpr int kGroupBits[6][3] = {
    {2, 1, 0}, {5, 4, 3}, {-1, 7, 6}, {10, 9, 8}, {13, 12, 11}, {-1, 15, 14},
};

// For word 0x0005, group 0 has bits 2 and 0 set and bit 1 clear, so the result is 0x20: bit 7 is
// low because of the inversion. An entry of -1 counts as a 0 bit and so leaves 0x80 set.
std::uint8_t GroupLines(std::uint16_t word, int group) {
  auto bit = [&](int b) { return b >= 0 && ((word >> b) & 1) != 0; };
  std::uint8_t s = 0;
  if (!bit(kGroupBits[group][0])) s |= 0x80;  // the port inverts BUSY
  if (bit(kGroupBits[group][1])) s |= 0x40;
  if (bit(kGroupBits[group][2])) s |= 0x20;
  return s;
}
}  // namespace

namespace {
FirmwareSettings FirmwareSettingsOf(const ProgrammerSettings& s) {
  FirmwareSettings f;
  f.serialNumber = s.serialNumber;
  f.iterations = s.iterations;
  f.programStatus236 = s.programStatus236;
  f.configStatus236 = s.configStatus236;
  return f;
}
}  // namespace

// The firmware gets the member part_, as the parameter has been moved from. Members are built in
// declaration order, so part_ and violations_ must stay declared ahead of firmware_.
SimulatedProgrammer::SimulatedProgrammer(PartModel part, ProgrammerSettings settings)
    : part_(std::move(part)),
      settings_(settings),
      firmware_(part_, FirmwareSettingsOf(settings), &violations_),
      log_(settings.wireWindow) {
  // A limit of 0 has to be handled here: CountTransfer compares after counting up, so it never
  // sees 0.
  powered_ = !settings_.noPower && !(settings_.powerOffAfter && *settings_.powerOffAfter == 0);
  pulled_ = settings_.pullAfter && *settings_.pullAfter == 0;
  violations_.SetRecordHandler([this](std::string_view text) { log_.Note(fmt::format("VIOLATION {}", text)); });
}

void SimulatedProgrammer::Violation(std::string_view what) {
  violations_.Record(fmt::format("after transfer {}: {}", transfers_, what));
}

void SimulatedProgrammer::WriteData(std::uint8_t value) {
  ++counts_.dataWrites;
  // This call may put the cable back, so the connection is tested again below and the write that
  // brought it back is already checked.
  if (!cableConnected()) HostWroteWhileOut();
  if (cableConnected() && Strobe() && value != data_)
    Violation(fmt::format("data changed from 0x{:02X} to 0x{:02X} while STROBE is high", data_, value));
  data_ = value;
}

std::uint8_t SimulatedProgrammer::ReadData() {
  ++counts_.dataReads;
  if (cableConnected() && (control_ & kDirection) == 0)
    Violation("data lines read without being turned round (control bit 5 clear)");
  // A standard port never counts as turned, so it falls through to the last byte written even with
  // bit 5 set.
  if (LinesTurned()) return cableConnected() && driving_ ? driven_ : 0xFF;
  return data_;
}

std::uint8_t SimulatedProgrammer::ReadControl() {
  ++counts_.controlReads;
  return control_;
}

void SimulatedProgrammer::WriteControl(std::uint8_t value) {
  ++counts_.controlWrites;
  if (!cableConnected()) HostWroteWhileOut();
  const std::uint8_t old = control_;
  control_ = value;
  const bool strobeRises = (old & kStrobe) == 0 && (value & kStrobe) != 0;
  if (cableConnected()) {
    if (strobeRises && (value & kDirection) != 0)
      Violation("STROBE raised with the data lines turned round (control bit 5 set)");
    else if ((value & kStrobe) != 0 && (old & kDirection) == 0 && (value & kDirection) != 0)
      Violation("data lines turned round (control bit 5 set) while STROBE is high");
    // ack_ falls only in a status read, so a host that drops and raises STROBE without polling in
    // between is caught here.
    if (strobeRises && ack_) Violation("byte sent before the acknowledge of the previous one ended");
    if (strobeRises && answerMode_ && firmware_.answering())
      Violation(fmt::format("byte sent while the programmer still had {} words to answer", firmware_.wordsLeft()));
  }
  // Step takes the byte from this latch, so a later change of the data register does not alter the
  // byte sent.
  if (strobeRises) latch_ = LinesTurned() ? (cableConnected() && driving_ ? driven_ : 0xFF) : data_;
  // The falling edge resets. The register starts as 0x0C with this bit set, so a first write of
  // 0x04 is already a reset.
  if ((old & kSelectIn) != 0 && (value & kSelectIn) == 0 && cableConnected()) Reset();
}

std::uint8_t SimulatedProgrammer::ReadStatus() {
  ++counts_.statusReads;
  if (!cableConnected()) {
    polledWhileOut_ = true;
    return kFloatingStatus;
  }
  // Stepping comes first so that this read already shows the new SELECT and acknowledge, while new
  // group lines are swapped in only after the status is put together.
  Step();
  const auto status = static_cast<std::uint8_t>(lines_ | (select_ ? 0x10 : 0) | (ack_ ? 0x08 : 0) | kReservedStatus);
  if (linesSettling_) {
    lines_ = pendingLines_;
    linesSettling_ = false;
  }
  // Done last, so the read that completes the final transfer still returns a live status and
  // floating starts with the next one.
  if (outDue_ != Out::None) GoOut();
  return status;
}

void SimulatedProgrammer::GoOut() {
  if (outDue_ == Out::Pull) pulled_ = true;
  if (outDue_ == Out::PowerOff) powered_ = false;
  outDue_ = Out::None;
  polledWhileOut_ = false;
  NotifyIfChanged();
}

// Several writes after one poll count as a single give-up. With replugAfter 2, the sequence poll,
// write, poll, write brings the programmer back on the second write.
void SimulatedProgrammer::HostWroteWhileOut() {
  if (!polledWhileOut_) return;
  polledWhileOut_ = false;
  ++giveUps_;
  if (!settings_.replugAfter || giveUps_ < *settings_.replugAfter) return;
  if (!powered_) {
    // Power comes back: the firmware starts afresh, as after a reset.
    powered_ = true;
    firmware_.Reset();
    ResetLines();
  }
  pulled_ = false;
}

// Makes at most one step per call and returns whether it did. A pending release goes first, since
// an answer cannot advance while ack_ is set.
bool SimulatedProgrammer::Step() {
  enum class Due { None, ReleaseByte, TakeByte, Follow } due = Due::None;
  if (ack_ && !Strobe())
    due = Due::ReleaseByte;
  else if (!ack_ && !answerMode_ && Strobe())
    due = Due::TakeByte;
  else if (answerMode_ && !ack_ && Autofeed() == (phase_ % 2 == 0))
    due = Due::Follow;  // even phases wait for AUTOFEED high, odd ones for low
  if (due == Due::None) {
    waited_ = 0;
    return false;
  }
  // With slow at 2, two reads find the step due and only wait; the third performs it.
  if (waited_ < settings_.slow) {
    ++waited_;
    return false;
  }
  waited_ = 0;

  switch (due) {
    case Due::None: break;
    case Due::TakeByte:
      // Also keeps the same byte from being taken again while STROBE stays high.
      ack_ = true;
      if (byteIndex_ == 0) {
        pairLo_ = latch_;
        byteIndex_ = 1;
      } else {
        pairHi_ = latch_;
        byteIndex_ = 0;
        CompletePair();
      }
      break;
    case Due::ReleaseByte:
      ack_ = false;
      // The first group of an answer goes on the lines once the host has
      // let go of the strobe, and only then does SELECT fall to offer it.
      if (answerMode_ && !firmware_.byteWide() && phase_ == 0) {
        select_ = false;
        PresentGroup();
      }
      break;
    case Due::Follow:
      if (firmware_.byteWide()) {
        // Word 0x1234 goes out as 0x34 in phase 0 and 0x12 in phase 1. Phase 2 lets go of the
        // lines and reports the word taken, so that answering() in phase 3 already speaks of the
        // next word.
        switch (phase_) {
          case 0:
            select_ = true;
            driving_ = true;
            driven_ = static_cast<std::uint8_t>(word_ & 0xFF);
            break;
          case 1:
            select_ = false;
            driven_ = static_cast<std::uint8_t>(word_ >> 8);
            break;
          case 2:
            select_ = true;
            driving_ = false;
            CompleteWord();
            break;
          default: select_ = false; break;
        }
        if (++phase_ == 4) {
          phase_ = 0;
          if (firmware_.answering())
            word_ = firmware_.currentAnswer();
          else
            answerMode_ = false;
        }
      } else if (phase_ % 2 == 0) {
        select_ = true;
        // Phase 10 is the host's response to group 5, the last one; phase 11 then starts the next
        // word or ends the answer.
        if (phase_ == 10) CompleteWord();
        ++phase_;
      } else {
        select_ = false;
        if (phase_ < 11) {
          // Advance before presenting, because the group number comes from phase_: 1 becomes 2,
          // which selects group 1.
          ++phase_;
          PresentGroup();
        } else {
          phase_ = 0;
          if (firmware_.answering()) {
            word_ = firmware_.currentAnswer();
            PresentGroup();
          } else {
            answerMode_ = false;
          }
        }
      }
      break;
  }
  return true;
}

void SimulatedProgrammer::CompletePair() {
  // Logged before the firmware acts, so a violation it records while taking the pair is noted
  // after that pair.
  if (logging_) log_.Add(WireEntry::Sent(pairLo_, pairHi_));
  firmware_.TakePair(pairLo_, pairHi_);
  CountTransfer();
  if (firmware_.answering()) StartAnswer();
  if (firmware_.idle()) NotifyIfChanged();
}

void SimulatedProgrammer::StartAnswer() {
  answerMode_ = true;
  phase_ = 0;
  word_ = firmware_.currentAnswer();
  // Six-group form: SELECT stays high until the first group is on the lines
  // (the byte's release, above). The host does not wait for that release
  // before it polls for the group, so a slow firmware must not seem to offer
  // it early.
  if (!firmware_.byteWide()) select_ = true;
}

void SimulatedProgrammer::PresentGroup() {
  pendingLines_ = GroupLines(word_, phase_ / 2);
  linesSettling_ = true;
}

void SimulatedProgrammer::CompleteWord() {
  if (logging_) log_.Add(WireEntry::Answered(word_));
  firmware_.AnswerTaken();
  CountTransfer();
  if (firmware_.idle()) NotifyIfChanged();
}

void SimulatedProgrammer::CountTransfer() {
  ++transfers_;
  // Tested for equality, so each fault strikes once and does not return after a replug. If both
  // limits are equal, the power loss below replaces the pull.
  if (settings_.pullAfter && transfers_ == *settings_.pullAfter) outDue_ = Out::Pull;
  if (settings_.powerOffAfter && transfers_ == *settings_.powerOffAfter) outDue_ = Out::PowerOff;
}

void SimulatedProgrammer::Reset() {
  // Report a change before the firmware forgets the command that made it.
  NotifyIfChanged();
  firmware_.Reset();
  ResetLines();
  if (logging_) log_.Add(WireEntry::Reset());
}

// Clears the programmer's side only: the host's data and control registers and the transfer count
// carry on.
void SimulatedProgrammer::ResetLines() {
  ack_ = false;
  select_ = false;
  lines_ = pendingLines_ = kIdleLines;
  linesSettling_ = false;
  driving_ = false;
  byteIndex_ = 0;
  answerMode_ = false;
  phase_ = 0;
  waited_ = 0;
}

void SimulatedProgrammer::NotifyIfChanged() {
  // The changed flag is not cleared here. While it stays set, each later call runs the handler
  // again.
  if (part_.changed() && onChanged_) onChanged_(part_);
}

}  // namespace vornix::sim

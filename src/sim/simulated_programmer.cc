#include "sim/simulated_programmer.h"

namespace vornix::sim {

namespace {
constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kSelectIn = 0x08;
constexpr std::uint8_t kReservedStatus = 0x07;  // status bits 0..2 read 1
constexpr std::uint8_t kIdleLines = 0x80;       // all three data lines low (bit 7 inverted)

// Status bits 7, 6, 5 for group g (0..5) of a word in six-group form: each
// entry names the word bit on that line, -1 for a line that carries nothing.
constexpr int kGroupBits[6][3] = {
    {2, 1, 0}, {5, 4, 3}, {-1, 7, 6}, {10, 9, 8}, {13, 12, 11}, {-1, 15, 14},
};

std::uint8_t GroupLines(std::uint16_t word, int group) {
  auto bit = [&](int b) { return b >= 0 && ((word >> b) & 1) != 0; };
  std::uint8_t s = 0;
  if (!bit(kGroupBits[group][0])) s |= 0x80;  // the port inverts BUSY
  if (bit(kGroupBits[group][1])) s |= 0x40;
  if (bit(kGroupBits[group][2])) s |= 0x20;
  return s;
}
}  // namespace

SimulatedProgrammer::SimulatedProgrammer(PartModel part, ProgrammerSettings settings)
    : part_(std::move(part)),
      settings_(settings),
      firmware_(part_, settings.serialNumber, settings.iterations),
      log_(settings.wireWindow) {
  if (settings_.pullAfter && *settings_.pullAfter == 0) pulled_ = true;
}

void SimulatedProgrammer::WriteData(std::uint8_t value) {
  ++counts_.dataWrites;
  data_ = value;
}

std::uint8_t SimulatedProgrammer::ReadData() {
  ++counts_.dataReads;
  if (LinesTurned()) return cableConnected() && driving_ ? driven_ : 0xFF;
  return data_;
}

std::uint8_t SimulatedProgrammer::ReadControl() {
  ++counts_.controlReads;
  return control_;
}

void SimulatedProgrammer::WriteControl(std::uint8_t value) {
  ++counts_.controlWrites;
  const std::uint8_t old = control_;
  control_ = value;
  if ((old & kStrobe) == 0 && (value & kStrobe) != 0)
    latch_ = LinesTurned() ? (cableConnected() && driving_ ? driven_ : 0xFF) : data_;
  if ((old & kSelectIn) != 0 && (value & kSelectIn) == 0 && cableConnected()) Reset();
}

std::uint8_t SimulatedProgrammer::ReadStatus() {
  ++counts_.statusReads;
  if (!cableConnected()) return kFloatingStatus;
  Step();
  const auto status = static_cast<std::uint8_t>(lines_ | (select_ ? 0x10 : 0) | (ack_ ? 0x08 : 0) |
                                                kReservedStatus);
  if (linesSettling_) {
    lines_ = pendingLines_;
    linesSettling_ = false;
  }
  if (pullDue_) {
    pullDue_ = false;
    pulled_ = true;
    NotifyIfChanged();
  }
  return status;
}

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
  if (waited_ < settings_.slow) {
    ++waited_;
    return false;
  }
  waited_ = 0;

  switch (due) {
    case Due::None: break;
    case Due::TakeByte:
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
        switch (phase_) {
          case 0: select_ = true; driving_ = true; driven_ = static_cast<std::uint8_t>(word_ & 0xFF); break;
          case 1: select_ = false; driven_ = static_cast<std::uint8_t>(word_ >> 8); break;
          case 2: select_ = true; driving_ = false; CompleteWord(); break;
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
        if (phase_ == 10) CompleteWord();
        ++phase_;
      } else {
        select_ = false;
        if (phase_ < 11) {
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
  if (settings_.pullAfter && transfers_ >= *settings_.pullAfter) pullDue_ = true;
}

void SimulatedProgrammer::Reset() {
  NotifyIfChanged();
  firmware_.Reset();
  ack_ = false;
  select_ = false;
  lines_ = pendingLines_ = kIdleLines;
  linesSettling_ = false;
  driving_ = false;
  byteIndex_ = 0;
  answerMode_ = false;
  phase_ = 0;
  waited_ = 0;
  if (logging_) log_.Add(WireEntry::Reset());
}

void SimulatedProgrammer::NotifyIfChanged() {
  if (part_.changed() && onChanged_) onChanged_(part_);
}

}  // namespace vornix::sim

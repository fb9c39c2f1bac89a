// The programmer's firmware at the level of pairs and words: it takes the byte
// pairs the host sends, runs the command set on the part, and queues the words
// it answers. The handshake on the port lines is simulated_programmer.h.
//
// The command codes, parameter values and status values below are written out
// here on purpose rather than taken from link/commands.h: this is the
// firmware's own, independent reading of the command set, so that a mistake
// in the host's table shows up as a disagreement instead of being shared.
//
// Command codes (first byte of the pair that starts a command):
//   0x05 read program      <blocks>                  -> 256 x blocks words
//   0x06 blank check       <blocks>                  -> 174 blank / 236 not
//   0x07 write program     <blocks> <class> <class> 256 x blocks data pairs
//                                                    -> status (0 / 236), highest iteration
//   0x08 read config area                            -> ID0..3, RSV0..2, config
//   0x09 read data EEPROM  <blocks>                  -> 64 x blocks words (byte in low half)
//   0x0A write data EEPROM <blocks> <100> 64 x blocks bytes -> status
//   0x0B write config word <class> <class> <lo, hi>  -> status
//   0x0F disable protection (EEPROM parts: erases the whole part)
//   0x10 write ID          <class> <class> 4 ID pairs, 3 reserved pairs -> status
//   0x12 erase step        <area, step>   (EEPROM parts: area 2 program, 3 data, on step 7)
//   0x9A byte-wide answers <option>
//   0xAA power down        <option>  (everything ignored until the next reset)
//   0xDC serial number                               -> the number
// Any other code is taken and ignored. The class pair <100> <1> announces the
// EEPROM algorithm, <1> <0> the EPROM one; an algorithm that is not the part's
// family (or any other pair) programs nothing, so only words that already read
// as sent pass. Block counts beyond the part wrap round its memory.
//
// Parameters are checked as a strict firmware would, and each one out of place
// is recorded as a violation (the command still runs as far as it can, so the
// exchange stays in step): program block counts 2, 4, 8 or 16 for reading and
// the blank check and 1 to 16 for writing, EEPROM block count 1, the marker
// 100 after it, a class pair of one of the two forms, the status option 0x5A
// or 0xA5, and erase steps as pairs: area 2 or 3, step 1 and then, as the very
// next command, step 7 of the same area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/part_model.h"
#include "sim/violations.h"

namespace vornix::sim {

inline constexpr std::uint8_t kStatusBlank = 174;
inline constexpr std::uint8_t kStatusFailed = 236;
inline constexpr std::uint16_t kDefaultSerialNumber = 1000;

struct FirmwareSettings {
  std::uint16_t serialNumber = kDefaultSerialNumber;
  std::uint8_t iterations = 1;    // highest programming iteration a program write reports
  bool programStatus236 = false;  // a program write answers 236 even when it read back equal
  bool configStatus236 = false;   // a configuration word write answers 236 (it is still written)
};

class Firmware {
 public:
  // `violations` may be null (nothing is recorded then).
  Firmware(PartModel& part, const FirmwareSettings& settings, Violations* violations = nullptr);

  // Select-line pulse or power coming back: idle, answers in six status groups.
  void Reset();

  // One pair has been taken. Must not be called while answering().
  void TakePair(std::uint8_t lo, std::uint8_t hi);

  // The words of the current command that the host has still to take.
  bool answering() const { return next_ < answers_.size(); }
  std::size_t wordsLeft() const { return answers_.size() - next_; }
  std::uint16_t currentAnswer() const { return answers_[next_]; }
  void AnswerTaken();

  bool byteWide() const { return byteWide_; }
  bool poweredDown() const { return step_ == Step::PoweredDown; }
  // Between commands (nothing half received, nothing left to answer).
  bool idle() const { return step_ == Step::Idle && !answering(); }
  std::uint8_t statusOption() const { return statusOption_; }

 private:
  enum class Step : std::uint8_t {
    Idle,
    ReadProgramCount,
    BlankCheckCount,
    WriteProgramCount,
    WriteProgramClass1,
    WriteProgramClass2,
    WriteProgramData,
    ReadEepromCount,
    WriteEepromCount,
    WriteEepromMagic,
    WriteEepromData,
    WriteConfigClass1,
    WriteConfigClass2,
    WriteConfigPair,
    WriteIdClass1,
    WriteIdClass2,
    WriteIdData,
    EraseParams,
    BidirectionalOption,
    PowerDownOption,
    PoweredDown,
  };

  void StartCommand(std::uint8_t code);
  void Answer(std::vector<std::uint16_t> words);
  void AnswerOne(std::uint16_t w) { Answer({w}); }
  std::optional<Family> ClassAlgorithm(const char* command, std::uint8_t second);
  void CheckReadCount(const char* command, std::uint8_t count);
  void CheckEepromCount(const char* command, std::uint8_t count);
  void CheckStatusOption(const char* command, std::uint8_t option);
  void TakeEraseStep(std::uint8_t area, std::uint8_t step);
  void Violation(std::string text);

  PartModel& part_;
  FirmwareSettings settings_;
  Violations* violations_;
  Step step_ = Step::Idle;
  bool byteWide_ = false;
  std::uint8_t statusOption_ = 0;
  std::vector<std::uint16_t> answers_;
  std::size_t next_ = 0;
  // Command in progress.
  int remaining_ = 0;
  int address_ = 0;
  bool failed_ = false;
  std::uint8_t class1_ = 0;
  std::optional<Family> algorithm_;
  // The area whose erase step 1 was the last command, waiting for its step 7.
  std::optional<std::uint8_t> eraseArmed_;
};

}  // namespace vornix::sim

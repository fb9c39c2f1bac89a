// How a device operation ended, as a value: the front ends decide exit codes,
// log lines and the unsaved-changes flag from this alone, never from the text
// of a message. The words that differ are those the deciding compare saw, so
// a report of them describes the read that decided.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "link/commands.h"

namespace vornix {

enum class Ending : unsigned char {
  Success,
  Failed,                // one or more areas failed (see Outcome::failed)
  CodeProtected,         // a protected part the operation cannot go on with
  DeclinedPatch,         // the person declined at the patch-programming question
  DeclinedUnprotect,     // the person declined at the unprotect question
  CommunicationFailure,  // the programmer stopped answering (see Outcome::stage)
  DemoMode,              // nothing was sent
};

// What the operation was doing: the stage of a communication failure.
enum class Stage : unsigned char {
  Talking,
  ReadingProgram,
  ReadingProgramBack,
  ReadingEeprom,
  ReadingEepromBack,
  ReadingConfig,
  ReadingSerial,
  ProgrammingProgram,
  ProgrammingEeprom,
  ProgrammingIds,
  ProgrammingConfig,
  VerifyingProgram,
  VerifyingEeprom,
  BlankCheckingProgram,
  BlankCheckingEeprom,
  DisablingProtection,
  ErasingProgram,
  ErasingEeprom,
};

// The areas of the part, in the order of the verify list.
enum class Area : unsigned char { ProgramMemory, Id, Reserved, ConfigWord, DataEeprom };

// How an area failed.
enum class AreaFailure : unsigned char {
  Verify,       // it reads back different from the buffer
  Programming,  // a word did not take while programming
  NotBlank,     // the blank check found it not erased
};

struct WordDifference {
  int address = 0;  // device word address: 0x0000.., 0x2000.., 0x2100..
  std::uint32_t buffer = 0;
  std::uint32_t part = 0;
  bool operator==(const WordDifference&) const = default;
};

// One area as a compare saw it. For a blank check, "buffer" is the erased
// value. Program memory's blank check is the programmer's own and names no
// words.
struct AreaDifference {
  Area area = Area::ProgramMemory;
  AreaFailure failure = AreaFailure::Verify;
  int compared = 0;                        // words compared
  int bitsToRise = 0;                      // 0 in the part, 1 in the buffer (an EPROM cell cannot do it)
  int bitsToFall = 0;                      // 1 in the part, 0 in the buffer
  std::vector<WordDifference> words = {};  // in address order
  bool operator==(const AreaDifference&) const = default;
};

// The parts of the buffer that went into the part: the program side (program
// memory, IDs, configuration word) and the data EEPROM.
namespace stored {
inline constexpr unsigned kProgramSide = 0x01;
inline constexpr unsigned kEeprom = 0x02;
}  // namespace stored

struct Outcome {
  Ending ending = Ending::Success;
  // Failed: the areas that failed, in verify-list order.
  std::vector<AreaDifference> failed = {};
  // CommunicationFailure: what was being done.
  Stage stage = Stage::Talking;
  // Words were sent to be programmed (or erase sequences sent).
  bool wrote = false;
  // On success of a programming run, the stored:: parts it put into the part.
  unsigned stored = 0;
  // The program words compared were read from a code-protected part, and so
  // read scrambled.
  bool protectedRead = false;

  // The figures the run leaves.
  std::uint8_t programStatus = 0;
  std::uint8_t blankStatus = 0;
  std::uint8_t highestIteration = 0;
  int smartTopBlock = 0;

  bool succeeded() const { return ending == Ending::Success; }
  // The entry for an area, or null when it did not fail.
  const AreaDifference* Find(Area area) const;
  bool operator==(const Outcome&) const = default;
};

// The compares, over the buffer and what was read from the part, under the
// verify's rules: program words whole, IDs and reserved words by their low
// seven bits, the configuration word under the device's mask (not compared
// without one), data EEPROM cells whole against the byte read.
AreaDifference ProgramDifferences(const Buffer& buffer, std::span<const std::uint16_t> part);
AreaDifference IdDifferences(const Buffer& buffer, const DeviceConfigImage& part);
AreaDifference ReservedDifferences(const Buffer& buffer, const DeviceConfigImage& part);
AreaDifference ConfigDifferences(const Buffer& buffer, const DeviceConfigImage& part, const DeviceInfo& device);
AreaDifference EepromDifferences(const Buffer& buffer, std::span<const std::uint8_t> part);

// The blank check's view of the configuration memory and the data EEPROM:
// words that are not erased (on the parts without a bit 6 in their
// configuration word, 0x3FBF counts as erased there).
// Each of the ID, reserved and configuration-word areas that is not blank.
std::vector<AreaDifference> NotBlankConfigArea(const DeviceConfigImage& part, const DeviceInfo& device);
AreaDifference NotBlankEeprom(std::span<const std::uint8_t> part);

}  // namespace vornix

// The programmer's command set: one function per exchange, each sending its
// command code, parameters and data through SendWord and taking exactly the
// answers the exchange defines through ReceiveWord. The device facts the
// exchanges need come in as plain values (programTop, EEPROM size, whether the
// part is of the EEPROM class); link knows nothing of the device catalogue.
//
// Notation in the comments: <c> sets only outLow (the second byte on the wire
// is whatever outHigh holds from before); <lo, hi> sets both; R is one
// ReceiveWord, R.low its low byte.
//
// Progress: the four long exchanges (reading and programming program memory
// and the data EEPROM) call link.onProgress(done, total), when it is set, as
// their words go out or come in: after every 16th word and after the last
// (done == total), never twice for one word. The programming exchanges count
// the data pairs; the status answers that follow are not counted.
//
// Failure: every function here throws CommunicationFailure when the programmer
// stops answering (handshake.h); nothing is returned then, so the caller's
// buffer is only changed by what it stores from a completed exchange.
// ExitPowerDown is the exception: it is count-limited and returns false.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "link/communication_failure.h"
#include "link/link_port.h"

namespace vornix {

enum class Command : std::uint8_t {
  ReadProgram = 0x05,
  BlankCheckProgram = 0x06,
  WriteProgram = 0x07,
  ReadConfigArea = 0x08,
  ReadDataEeprom = 0x09,
  WriteDataEeprom = 0x0A,
  WriteConfigWord = 0x0B,
  UnprotectDevice = 0x0F,
  WriteIdLocations = 0x10,
  EraseStep = 0x12,
  SelectBidirectional = 0x9A,
  PowerDown = 0xAA,
  ReadSerialNumber = 0xDC,
};

// Status values in answers (R.low).
inline constexpr std::uint8_t StatusBlank = 174;   // program memory blank
inline constexpr std::uint8_t StatusFailed = 236;  // not blank, or programming failed

// Parameter bytes of the exchanges.
inline constexpr std::uint8_t kStatusOptionOn = 0x5A;
inline constexpr std::uint8_t kStatusOptionOff = 0xA5;
inline constexpr std::uint8_t kEepromWriteMarker = 100;  // follows the EEPROM block count
inline constexpr std::uint8_t kEraseProgramArea = 2;
inline constexpr std::uint8_t kEraseDataArea = 3;
inline constexpr std::uint8_t kEraseFirstStep = 1;
inline constexpr std::uint8_t kEraseLastStep = 7;
inline constexpr int kProgramBlockWords = 256;
inline constexpr int kEepromBlockBytes = 64;

// 0x5A when the STATUS option is on, else 0xA5.
constexpr std::uint8_t StatusOptionByte(bool statusEnabled) {
  return statusEnabled ? kStatusOptionOn : kStatusOptionOff;
}
// (programTop + 1) / 256: 2, 4, 8 or 16.
constexpr int ProgramBlockCount(int programTop) { return (programTop + 1) / kProgramBlockWords; }
// eepromSize / 64.
constexpr int EepromBlockCount(int eepromSize) { return eepromSize / kEepromBlockBytes; }

// The transfers themselves.
void SendByte(LinkPort& link, std::uint8_t c);                    // <c>
void SendPair(LinkPort& link, std::uint8_t lo, std::uint8_t hi);  // <lo, hi>
// <code>: the first transfer of every exchange. On a link that is out of step
// (an earlier exchange failed) it brings the programmer back into step first,
// with BringIntoStep.
void SendCommand(LinkPort& link, Command c);

// What the shell's return does, with the link's own statusEnabled:
// PulseSelectLine, and on a Bidirectional port <0x9A> <StatusOptionByte>; the
// link is in step again unless that fails too (it throws then, and the next
// exchange tries again).
void BringIntoStep(LinkPort& link);

// <100> <1> for EEPROM-class devices, <1> <0> for every other device.
void DeviceClassPair(LinkPort& link, bool eepromClass);

// The eight configuration-memory words in address order 0x2000..0x2007.
struct DeviceConfigImage {
  std::array<std::uint16_t, 8> words{};
  std::uint16_t id(int k) const { return words[static_cast<std::size_t>(k)]; }            // 0..3
  std::uint16_t reserved(int k) const { return words[4 + static_cast<std::size_t>(k)]; }  // 0..2
  std::uint16_t config() const { return words[7]; }
  bool operator==(const DeviceConfigImage&) const = default;
};

struct ProgramResult {
  std::uint8_t status = 0;     // R.low of the first answer
  std::uint8_t iteration = 0;  // highest programming iteration
};

// <0x05> <blocks>, then programTop + 1 words for addresses 0 upward.
std::vector<std::uint16_t> ReadProgramMemory(LinkPort& link, int programTop);

// <0x06> <blocks>, R: returns R.low (StatusBlank, StatusFailed or other).
std::uint8_t BlankCheck(LinkPort& link, int programTop);

// <0x07> <blockCount> DeviceClassPair, then 256 * blockCount pairs
// <word AND 0xFF, word / 256> for addresses 0 upward, R (status), R (iteration).
// `words` must hold at least 256 * blockCount words (std::invalid_argument
// otherwise, before anything is sent).
ProgramResult ProgramProgramMemory(LinkPort& link, int blockCount, bool eepromClass,
                                   std::span<const std::uint16_t> words);

// <0x08>, 8 R: ID0..ID3, RSV0..RSV2, configuration word.
DeviceConfigImage ReadConfigurationMemory(LinkPort& link);

// <0x09> <eepromSize / 64>, eepromSize R; returns R.low of each.
std::vector<std::uint8_t> ReadDataEeprom(LinkPort& link, int eepromSize);

// <0x0A> <bytes.size() / 64> <100>, <byte> for each (outLow only), R: R.low.
std::uint8_t ProgramDataEeprom(LinkPort& link, std::span<const std::uint8_t> bytes);

// <0x0B> DeviceClassPair <lo, hi>, R: R.low. The pair is the caller's (the
// per-device form of the configuration word belongs to the operation).
std::uint8_t ProgramConfigurationWord(LinkPort& link, bool eepromClass, std::uint8_t lo, std::uint8_t hi);

// <0x10> DeviceClassPair, <(ID AND 0xFF) OR 0x80, 0xFF> for ID0..ID3,
// 3 x <0xFF, 0xFF>, R: R.low.
std::uint8_t ProgramIdLocations(LinkPort& link, bool eepromClass, const std::array<std::uint16_t, 4>& ids);

// <0x0F>; no answer.
void DisableCodeProtection(LinkPort& link);

// <0x12> <2, 1> <0x12> <2, 7>; no answer.
void EraseProgramArea(LinkPort& link);

// <0x12> <3, 1> <0x12> <3, 7>; no answer.
void EraseDataArea(LinkPort& link);

// <0x9A> <StatusOptionByte>; no answer.
void AnnounceBidirectional(LinkPort& link, bool statusEnabled);

// <0xAA> <StatusOptionByte> through SendWord (time-bounded, throws); the DOS
// shell's power-down.
void PowerDownProgrammer(LinkPort& link, bool statusEnabled);

// <0xDC>, R: the firmware serial number, 0..16383.
std::uint16_t ReadFirmwareSerialNumber(LinkPort& link);

// Link lifecycle around the DOS shell and at exit. The caller leaves these
// out in demo mode (nothing is sent then).

// Before the shell: PowerDownProgrammer.
inline void ShellPowerDown(LinkPort& link, bool statusEnabled) { PowerDownProgrammer(link, statusEnabled); }
// After the shell: PulseSelectLine, then on a Bidirectional port the
// announcement again (the pulse put the firmware back to standard answers).
// The link is in step afterwards.
void ShellReturn(LinkPort& link, bool statusEnabled);

// At exit: <0xAA> <StatusOptionByte>, each pair through ExitTransfer with one
// counter started at 0 here. When a pair is abandoned, nothing more is sent,
// the select line is pulsed and false is returned: the caller shows the
// power-down failure message. A link out of step pulses the select line
// first, so that a firmware left half-way through a write does not take the
// power-down for data (no announcement: nothing is answered after it).
bool ExitPowerDown(LinkPort& link, bool statusEnabled);

}  // namespace vornix

#include "link/commands.h"

#include <stdexcept>

#include <fmt/format.h>

#include "link/handshake.h"

namespace vornix {

namespace {

// The long exchanges tell link.onProgress when they begin (0 done), after
// every kProgressEvery words and at their end; a write's end is told once the
// firmware has answered for it. `reporting` is read once per exchange, so
// that an empty callback costs one predictable branch per word.
constexpr int kProgressEvery = 16;

inline void Progress(const LinkPort& link, bool reporting, int done, int total) {
  if (reporting && (done % kProgressEvery == 0 || done == total)) link.onProgress(done, total);
}

// A write's steps: its last word is told with the answer.
inline void WriteProgress(const LinkPort& link, bool reporting, int done, int total) {
  if (done < total) Progress(link, reporting, done, total);
}

}  // namespace

void SendByte(LinkPort& link, std::uint8_t c) {
  link.outLow = c;
  SendWord(link);
}

void SendPair(LinkPort& link, std::uint8_t lo, std::uint8_t hi) {
  link.outLow = lo;
  link.outHigh = hi;
  SendWord(link);
}

void SendCommand(LinkPort& link, Command c) {
  if (link.outOfStep()) BringIntoStep(link);
  SendByte(link, static_cast<std::uint8_t>(c));
}

namespace {

void Resync(LinkPort& link, bool statusEnabled) {
  // Cleared first: the announcement below is an exchange of its own.
  link.MarkInStep();
  try {
    PulseSelectLine(link);
  } catch (const CommunicationFailure&) {
    link.MarkOutOfStep();  // a backend that lost its port
    throw;
  }
  if (link.portMode == PortMode::Bidirectional) AnnounceBidirectional(link, statusEnabled);
}

}  // namespace

void BringIntoStep(LinkPort& link) { Resync(link, link.statusEnabled); }

void DeviceClassPair(LinkPort& link, bool eepromClass) {
  if (eepromClass) {
    SendByte(link, 100);
    SendByte(link, 1);
  } else {
    SendByte(link, 1);
    SendByte(link, 0);
  }
}

std::vector<std::uint16_t> ReadProgramMemory(LinkPort& link, int programTop) {
  SendCommand(link, Command::ReadProgram);
  SendByte(link, static_cast<std::uint8_t>(ProgramBlockCount(programTop)));
  const int total = programTop + 1;
  std::vector<std::uint16_t> words(static_cast<std::size_t>(total));
  const bool reporting = static_cast<bool>(link.onProgress);
  Progress(link, reporting, 0, total);
  for (int a = 0; a < total; ++a) {
    words[static_cast<std::size_t>(a)] = ReceiveWord(link);
    Progress(link, reporting, a + 1, total);
  }
  return words;
}

std::uint8_t BlankCheck(LinkPort& link, int programTop) {
  SendCommand(link, Command::BlankCheckProgram);
  SendByte(link, static_cast<std::uint8_t>(ProgramBlockCount(programTop)));
  // The firmware reads the whole memory before its one answer.
  const bool reporting = static_cast<bool>(link.onProgress);
  Progress(link, reporting, 0, 1);
  const auto status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  Progress(link, reporting, 1, 1);
  return status;
}

ProgramResult ProgramProgramMemory(LinkPort& link, int blockCount, bool eepromClass,
                                   std::span<const std::uint16_t> words) {
  const std::size_t count = static_cast<std::size_t>(blockCount) * kProgramBlockWords;
  if (blockCount < 0 || words.size() < count) {
    throw std::invalid_argument(
        fmt::format("program memory: {} blocks need {} words, {} given", blockCount, count, words.size()));
  }
  SendCommand(link, Command::WriteProgram);
  SendByte(link, static_cast<std::uint8_t>(blockCount));
  DeviceClassPair(link, eepromClass);
  const bool reporting = static_cast<bool>(link.onProgress);
  const int total = static_cast<int>(count);
  Progress(link, reporting, 0, total);
  for (int a = 0; a < total; ++a) {
    const std::uint16_t w = words[static_cast<std::size_t>(a)];
    SendPair(link, static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w / 256));
    WriteProgress(link, reporting, a + 1, total);
  }
  ProgramResult r;
  r.status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  r.iteration = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  Progress(link, reporting, total, total);
  return r;
}

DeviceConfigImage ReadConfigurationMemory(LinkPort& link) {
  SendCommand(link, Command::ReadConfigArea);
  DeviceConfigImage image;
  for (auto& w : image.words) w = ReceiveWord(link);
  return image;
}

std::vector<std::uint8_t> ReadDataEeprom(LinkPort& link, int eepromSize) {
  SendCommand(link, Command::ReadDataEeprom);
  SendByte(link, static_cast<std::uint8_t>(EepromBlockCount(eepromSize)));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(eepromSize));
  const bool reporting = static_cast<bool>(link.onProgress);
  Progress(link, reporting, 0, eepromSize);
  for (int a = 0; a < eepromSize; ++a) {
    bytes[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
    Progress(link, reporting, a + 1, eepromSize);
  }
  return bytes;
}

std::uint8_t ProgramDataEeprom(LinkPort& link, std::span<const std::uint8_t> bytes) {
  SendCommand(link, Command::WriteDataEeprom);
  SendByte(link, static_cast<std::uint8_t>(EepromBlockCount(static_cast<int>(bytes.size()))));
  SendByte(link, kEepromWriteMarker);
  const bool reporting = static_cast<bool>(link.onProgress);
  const int total = static_cast<int>(bytes.size());
  Progress(link, reporting, 0, total);
  for (int a = 0; a < total; ++a) {
    SendByte(link, bytes[static_cast<std::size_t>(a)]);
    WriteProgress(link, reporting, a + 1, total);
  }
  const auto status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  Progress(link, reporting, total, total);
  return status;
}

std::uint8_t ProgramConfigurationWord(LinkPort& link, bool eepromClass, std::uint8_t lo, std::uint8_t hi) {
  SendCommand(link, Command::WriteConfigWord);
  DeviceClassPair(link, eepromClass);
  SendPair(link, lo, hi);
  return static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
}

std::uint8_t ProgramIdLocations(LinkPort& link, bool eepromClass, const std::array<std::uint16_t, 4>& ids) {
  SendCommand(link, Command::WriteIdLocations);
  DeviceClassPair(link, eepromClass);
  for (std::uint16_t id : ids) SendPair(link, static_cast<std::uint8_t>((id & 0xFF) | 0x80), 0xFF);
  for (int k = 0; k < 3; ++k) SendPair(link, 0xFF, 0xFF);
  return static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
}

void DisableCodeProtection(LinkPort& link) { SendCommand(link, Command::UnprotectDevice); }

namespace {
void EraseArea(LinkPort& link, std::uint8_t area) {
  SendCommand(link, Command::EraseStep);
  SendPair(link, area, kEraseFirstStep);
  SendCommand(link, Command::EraseStep);
  SendPair(link, area, kEraseLastStep);
}
}  // namespace

void EraseProgramArea(LinkPort& link) { EraseArea(link, kEraseProgramArea); }
void EraseDataArea(LinkPort& link) { EraseArea(link, kEraseDataArea); }

void AnnounceBidirectional(LinkPort& link, bool statusEnabled) {
  SendCommand(link, Command::SelectBidirectional);
  SendByte(link, StatusOptionByte(statusEnabled));
}

void PowerDownProgrammer(LinkPort& link, bool statusEnabled) {
  SendCommand(link, Command::PowerDown);
  SendByte(link, StatusOptionByte(statusEnabled));
}

std::uint16_t ReadFirmwareSerialNumber(LinkPort& link) {
  SendCommand(link, Command::ReadSerialNumber);
  return ReceiveWord(link);
}

void ShellReturn(LinkPort& link, bool statusEnabled) { Resync(link, statusEnabled); }

bool ExitPowerDown(LinkPort& link, bool statusEnabled) {
  if (link.outOfStep()) {
    try {
      PulseSelectLine(link);
      link.MarkInStep();
    } catch (const CommunicationFailure&) {
      // The port is gone; the transfers below find that out and report it.
    }
  }
  ExitPollCounter counter;
  link.outLow = static_cast<std::uint8_t>(Command::PowerDown);
  bool ok = ExitTransfer(link, counter);
  if (ok) {
    link.outLow = StatusOptionByte(statusEnabled);
    ok = ExitTransfer(link, counter);
  }
  if (!ok) {
    try {
      PulseSelectLine(link);
    } catch (const CommunicationFailure&) {
      // The port itself is gone; there is nothing more to tell the programmer.
    }
  }
  return ok;
}

}  // namespace vornix

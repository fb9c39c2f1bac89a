#include "link/commands.h"

#include <stdexcept>

#include <fmt/format.h>

#include "link/handshake.h"

namespace vornix {

namespace {

// Tells whoever listens on the link how far a long exchange has got.
void Progress(LinkPort& link, int done, int total) {
  if (link.onProgress) link.onProgress(done, total);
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
  std::vector<std::uint16_t> words(static_cast<std::size_t>(programTop + 1));
  const int total = static_cast<int>(words.size());
  Progress(link, 0, total);
  for (int a = 0; a < total; ++a) {
    words[static_cast<std::size_t>(a)] = ReceiveWord(link);
    Progress(link, a + 1, total);
  }
  return words;
}

std::uint8_t BlankCheck(LinkPort& link, int programTop) {
  SendCommand(link, Command::BlankCheckProgram);
  SendByte(link, static_cast<std::uint8_t>(ProgramBlockCount(programTop)));
  // The firmware reads the whole memory before its one answer.
  Progress(link, 0, 1);
  const auto status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  Progress(link, 1, 1);
  return status;
}

ProgramResult ProgramProgramMemory(LinkPort& link, int blockCount, bool eepromClass,
                                   std::span<const std::uint16_t> words) {
  const std::size_t count = static_cast<std::size_t>(blockCount) * kProgramBlockWords;
  if (blockCount < 0 || words.size() < count) {
    throw std::invalid_argument(
        fmt::format("program memory: {} blocks need {} words, {} given", blockCount, count,
                    words.size()));
  }
  SendCommand(link, Command::WriteProgram);
  SendByte(link, static_cast<std::uint8_t>(blockCount));
  DeviceClassPair(link, eepromClass);
  const int total = static_cast<int>(count);
  Progress(link, 0, total);
  for (std::size_t a = 0; a < count; ++a) {
    const std::uint16_t w = words[a];
    SendPair(link, static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w / 256));
    // The last word counts once the firmware has answered for the block.
    if (a + 1 < count) Progress(link, static_cast<int>(a) + 1, total);
  }
  ProgramResult r;
  r.status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  r.iteration = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  Progress(link, total, total);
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
  Progress(link, 0, eepromSize);
  for (int a = 0; a < eepromSize; ++a) {
    bytes[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
    Progress(link, a + 1, eepromSize);
  }
  return bytes;
}

std::uint8_t ProgramDataEeprom(LinkPort& link, std::span<const std::uint8_t> bytes) {
  SendCommand(link, Command::WriteDataEeprom);
  SendByte(link, static_cast<std::uint8_t>(EepromBlockCount(static_cast<int>(bytes.size()))));
  SendByte(link, kEepromWriteMarker);
  const int total = static_cast<int>(bytes.size());
  Progress(link, 0, total);
  for (int a = 0; a < total; ++a) {
    SendByte(link, bytes[static_cast<std::size_t>(a)]);
    if (a + 1 < total) Progress(link, a + 1, total);
  }
  const auto status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  Progress(link, total, total);
  return status;
}

std::uint8_t ProgramConfigurationWord(LinkPort& link, bool eepromClass, std::uint8_t lo,
                                      std::uint8_t hi) {
  SendCommand(link, Command::WriteConfigWord);
  DeviceClassPair(link, eepromClass);
  SendPair(link, lo, hi);
  return static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
}

std::uint8_t ProgramIdLocations(LinkPort& link, bool eepromClass,
                                const std::array<std::uint16_t, 4>& ids) {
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

void ShellReturn(LinkPort& link, bool statusEnabled) {
  PulseSelectLine(link);
  if (link.portMode == PortMode::Bidirectional) AnnounceBidirectional(link, statusEnabled);
}

bool ExitPowerDown(LinkPort& link, bool statusEnabled) {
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

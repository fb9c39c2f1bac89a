#include "link/commands.h"

#include <stdexcept>

#include <fmt/format.h>

#include "link/handshake.h"

namespace vornix {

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
  for (auto& w : words) w = ReceiveWord(link);
  return words;
}

std::uint8_t BlankCheck(LinkPort& link, int programTop) {
  SendCommand(link, Command::BlankCheckProgram);
  SendByte(link, static_cast<std::uint8_t>(ProgramBlockCount(programTop)));
  return static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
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
  for (std::size_t a = 0; a < count; ++a) {
    const std::uint16_t w = words[a];
    SendPair(link, static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w / 256));
  }
  ProgramResult r;
  r.status = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  r.iteration = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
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
  for (auto& b : bytes) b = static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
  return bytes;
}

std::uint8_t ProgramDataEeprom(LinkPort& link, std::span<const std::uint8_t> bytes) {
  SendCommand(link, Command::WriteDataEeprom);
  SendByte(link, static_cast<std::uint8_t>(EepromBlockCount(static_cast<int>(bytes.size()))));
  SendByte(link, kEepromWriteMarker);
  for (std::uint8_t b : bytes) SendByte(link, b);
  return static_cast<std::uint8_t>(ReceiveWord(link) & 0xFF);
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

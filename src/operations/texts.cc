#include "operations/texts.h"

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "device/config_word.h"

namespace vornix {

std::string CommunicationFailureText(std::string_view doing, std::string_view newline) {
  return fmt::format("The programmer stopped answering while {}.{}Check the cable and the programmer's power.", doing,
                     newline);
}

std::string ProgramMemoryErrorText(int address, std::uint16_t bufferWord, std::uint16_t deviceWord,
                                   std::string_view newline) {
  return fmt::format(
      "       [PROGRAM MEMORY area]{0}{0} ADDRESS:     BUFFER:     DEVICE:{0}   {1:04X}        {2:04X}        {3:04X}",
      newline, address, bufferWord, deviceWord);
}

std::string EepromErrorText(int address, std::uint16_t bufferByte, std::uint8_t deviceByte, std::string_view newline) {
  return fmt::format(
      "        [DATA EEPROM area]{0}{0} ADDRESS:     BUFFER:     DEVICE:{0}    {1:02X}          {2:02X}          "
      "{3:02X}",
      newline, address, bufferByte, deviceByte);
}

std::string DeviceIdText(const DeviceConfigImage& image) {
  std::string text;
  for (int k = 0; k < 4; ++k) text += IdTextOf(static_cast<std::int16_t>(image.id(k) & 0x3F7F));
  return text;
}

std::string IdAreaErrorText(std::string_view bufferIds, std::string_view deviceIds, std::string_view newline) {
  return fmt::format("             [ID area]{0}{0}       Buffer ID = {1}{0}       Device ID = {2}", newline, bufferIds,
                     deviceIds);
}

std::string IdDiscrepancyText(std::string_view bufferIds, std::string_view deviceIds, std::string_view newline) {
  return fmt::format("     Buffer ID = {1}{0}     Device ID = {2}", newline, bufferIds, deviceIds);
}

std::string CodeProtectedLine(std::string_view deviceName) {
  return fmt::format("{}PIC{} IS CODE-PROTECTED", deviceName.size() == 5 ? "  " : " ", deviceName);
}

std::string CodeProtectedWarning(std::string_view deviceName, std::string_view newline) {
  return fmt::format(
      "               PIC{} is code-protected.{}This function is not available for a code-protected part.", deviceName,
      newline);
}

std::string ProgramSuccessText(std::string_view caption, const OperationResults& results, std::string_view newline) {
  const bool noIterationLine = results.highestIteration == 1 || results.iterationText == "--";
  const std::string tail =
      noIterationLine ? std::string(4, ' ')
                      : fmt::format("{0}{0}Highest programming iteration reached ={1}", newline, results.iterationText);
  return fmt::format("     PIC{} programmed successfully.{}", caption, tail);
}

std::string VerifySuccessText(std::string_view caption) { return fmt::format("PIC{} verified successfully.", caption); }

std::string BlankCheckSuccessText(std::string_view caption) { return fmt::format("PIC{} is fully erased.", caption); }

std::string ConfigDiscrepancyText(std::uint32_t bufferWord, std::uint32_t deviceWord, const DeviceInfo& device,
                                  std::string_view newline) {
  const ConfigWordTexts b = ConfigWordText(bufferWord, device);
  const ConfigWordTexts d = ConfigWordText(deviceWord, device);
  std::string text = fmt::format("             Buffer:        Device:{0}{0}", newline);
  auto line = [&](const std::string& bt, const std::string& dt) {
    if (bt != dt) text += fmt::format("             {}        {}{}", bt, dt, newline);
  };
  line(b.oscillator, d.oscillator);
  line(b.watchdog, d.watchdog);
  line(b.powerUpTimer, d.powerUpTimer);
  if (device.brownOutText) line(b.brownOut, d.brownOut);
  if (device.dataProtect && b.dataProtect != d.dataProtect)
    text += fmt::format("              {}         {}{}", b.dataProtect, d.dataProtect, newline);
  if (b.codeProtect != d.codeProtect) text += fmt::format("             {}        {}", b.codeProtect, d.codeProtect);
  return text;
}

std::string ConfigProgrammingErrorText(std::string_view discrepancy, std::string_view newline) {
  return fmt::format("             [Configuration Bits]{0}{0}{1}", newline, discrepancy);
}

namespace {
void AddConfigAreas(std::vector<std::string>& areas, std::uint8_t set) {
  static constexpr std::string_view kNames[8] = {"ID 0",  "ID 1",  "ID 2",  "ID 3",
                                                 "Rsv 0", "Rsv 1", "Rsv 2", "Config Word"};
  for (int bit = 0; bit < 8; ++bit)
    if ((set & (1u << bit)) != 0) areas.emplace_back(kNames[bit]);
}
}  // namespace

std::vector<std::string> VerifyErrorAreas(const OperationResults& r) {
  std::vector<std::string> areas;
  if (r.programMismatch != 0) areas.emplace_back("Program Memory");
  AddConfigAreas(areas, r.configAreaMismatch);
  if (r.eepromMismatch == kAreaFlagged) areas.emplace_back("Data EE");
  return areas;
}

std::vector<std::string> BlankCheckAreas(const OperationResults& r) {
  std::vector<std::string> areas;
  if (r.blankStatus == StatusFailed) areas.emplace_back("Program Memory");
  AddConfigAreas(areas, r.configAreaNotBlank);
  if (r.eepromNotBlank == kAreaFlagged) areas.emplace_back("Data EE");
  return areas;
}

std::vector<std::string> FailedAreaNames(const Outcome& outcome) {
  std::vector<std::string> areas;
  std::uint8_t set = 0;
  bool program = false, eeprom = false;
  for (const AreaDifference& a : outcome.failed) {
    switch (a.area) {
      case Area::ProgramMemory: program = true; break;
      case Area::DataEeprom: eeprom = true; break;
      case Area::ConfigWord: set |= config_area::kConfigWord; break;
      case Area::Id:
      case Area::Reserved:
        for (const WordDifference& w : a.words) set |= static_cast<std::uint8_t>(1u << ((w.address - 0x2000) & 7));
        break;
    }
  }
  if (program) areas.emplace_back("Program Memory");
  AddConfigAreas(areas, set);
  if (eeprom) areas.emplace_back("Data EE");
  return areas;
}

std::string_view AreaText(Area area) {
  switch (area) {
    case Area::ProgramMemory: return "program memory";
    case Area::Id: return "ID";
    case Area::Reserved: return "reserved";
    case Area::ConfigWord: return "configuration word";
    case Area::DataEeprom: break;
  }
  return "data EEPROM";
}

std::string_view StageText(Stage stage) {
  switch (stage) {
    case Stage::Talking: break;
    case Stage::ReadingProgram: return "reading program memory";
    case Stage::ReadingProgramBack: return "reading program memory back";
    case Stage::ReadingEeprom: return "reading the data EEPROM";
    case Stage::ReadingEepromBack: return "reading the data EEPROM back";
    case Stage::ReadingConfig: return "reading the configuration memory";
    case Stage::ReadingSerial: return "reading the firmware serial number";
    case Stage::ProgrammingProgram: return "programming program memory";
    case Stage::ProgrammingEeprom: return "programming the data EEPROM";
    case Stage::ProgrammingIds: return "programming the ID locations";
    case Stage::ProgrammingConfig: return "programming the configuration word";
    case Stage::VerifyingProgram: return "verifying program memory";
    case Stage::VerifyingEeprom: return "verifying the data EEPROM";
    case Stage::BlankCheckingProgram: return "checking that program memory is blank";
    case Stage::BlankCheckingEeprom: return "checking that the data EEPROM is blank";
    case Stage::DisablingProtection: return "disabling code protection";
    case Stage::ErasingProgram: return "erasing program memory";
    case Stage::ErasingEeprom: return "erasing the data EEPROM";
  }
  return "talking to the programmer";
}

std::string IterationLabel(std::string_view iterationText) {
  const auto first = iterationText.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(iterationText.substr(first));
}

}  // namespace vornix

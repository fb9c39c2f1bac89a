#include "operations/verify.h"

#include <algorithm>

#include "operations/config_id.h"
#include "operations/data_eeprom.h"
#include "operations/operations.h"
#include "operations/texts.h"

namespace vornix {

std::uint8_t ConfigWordMismatch(std::uint32_t bufferWord, std::uint16_t deviceWord,
                                const DeviceInfo& device) {
  if (!device.verifyMask) return 0;
  const std::uint32_t mask = *device.verifyMask;
  return (deviceWord & mask) != (bufferWord & mask) ? config_area::kConfigWord : 0;
}

std::uint8_t IdReservedMismatch(const Buffer& buffer, const DeviceConfigImage& image) {
  std::uint8_t set = 0;
  for (int k = 0; k < 4; ++k)
    if ((image.id(k) & 0x7F) != (static_cast<std::uint16_t>(buffer.id[static_cast<std::size_t>(k)]) & 0x7F))
      set |= static_cast<std::uint8_t>(config_area::kId0 << k);
  for (int k = 0; k < 3; ++k)
    if ((image.reserved(k) & 0x7F) != (buffer.reserved[static_cast<std::size_t>(k)] & 0x7F))
      set |= static_cast<std::uint8_t>(config_area::kRsv0 << k);
  return set;
}

int FirstProgramDifference(const Buffer& buffer, std::span<const std::uint16_t> device) {
  const int top = std::min<int>(buffer.programTop, static_cast<int>(device.size()) - 1);
  for (int a = 0; a <= top; ++a)
    if (static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(a)]) != device[static_cast<std::size_t>(a)])
      return a;
  return -1;
}

void VerifyProgramMemory(Run& run) {
  run.Hint(KeyHint::Verify, true);
  run.Doing("verifying program memory");
  std::vector<std::uint16_t> words;
  {
    ProgressScope progress(run, "VERIFY");
    words = ReadProgramMemory(run.link(), run.programTop());
  }
  std::copy(words.begin(), words.end(), run.buffer().deviceProgram.begin());
  run.Hint(KeyHint::Verify, false);
  run.results().programMismatch = FirstProgramDifference(run.buffer(), words) >= 0 ? 1 : 0;
}

void CompareConfigWord(Run& run) {
  run.results().configAreaMismatch = 0;
  const DeviceConfigImage& image = ReadConfigArea(run);
  run.results().configAreaMismatch = ConfigWordMismatch(run.buffer().config, image.config(), run.device);
}

void CompareConfigArea(Run& run) {
  CompareConfigWord(run);
  run.results().configAreaMismatch |= IdReservedMismatch(run.buffer(), run.results().deviceConfig);
}

void VerifyEeprom(Run& run) {
  run.Hint(KeyHint::Verify, true);
  run.results().eepromMismatch = 0;
  if (HasDataEeprom(run.device)) {
    run.Doing("verifying the data EEPROM");
    std::vector<std::uint8_t> bytes;
    {
      ProgressScope progress(run, "VERIFY");
      bytes = ReadDataEeprom(run.link(), run.eepromSize());
    }
    for (std::size_t a = 0; a < bytes.size(); ++a)
      if (run.buffer().eeprom[a] != bytes[a]) run.results().eepromMismatch = kAreaFlagged;
  }
  run.Hint(KeyHint::Verify, false);
}

void ReportVerifyErrors(Run& run) {
  const std::vector<std::string> areas = VerifyErrorAreas(run.results());
  run.op.Beep();
  run.op.ShowVerifyErrors(areas);
}

void VerifyDevice(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return;
  Guarded(s, op, [memory](Run& run) {
    if (memory == Memory::DataEeprom) {
      VerifyEepromPage(run);
      return;
    }
    VerifyProgramMemory(run);
    CompareConfigArea(run);
    VerifyEeprom(run);
    run.Hint(KeyHint::Verify, false);
    const OperationResults& r = run.results();
    if (r.configAreaMismatch == 0 && r.programMismatch == 0 && r.eepromMismatch == 0)
      run.op.Message(std::string(kVerifyTitle), VerifySuccessText(run.device.name));
    else
      ReportVerifyErrors(run);
  });
}

}  // namespace vornix

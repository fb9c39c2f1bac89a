#include "operations/verify.h"

#include <algorithm>

#include "operations/config_id.h"
#include "operations/data_eeprom.h"
#include "operations/operations.h"
#include "operations/texts.h"

namespace vornix {

std::uint8_t ConfigWordMismatch(std::uint32_t bufferWord, std::uint16_t deviceWord, const DeviceInfo& device) {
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
  run.Doing(Stage::VerifyingProgram);
  std::vector<std::uint16_t> words;
  {
    ProgressScope progress(run, "VERIFY");
    words = ReadProgramMemory(run.link(), run.programTop());
  }
  std::copy(words.begin(), words.end(), run.buffer().deviceProgram.begin());
  run.Hint(KeyHint::Verify, false);
  AreaDifference d = ProgramDifferences(run.buffer(), words);
  run.results().programMismatch = d.words.empty() ? 0 : 1;
  run.Saw(std::move(d));
}

void CompareConfigWord(Run& run) {
  run.results().configAreaMismatch = 0;
  const DeviceConfigImage& image = ReadConfigArea(run);
  run.results().configAreaMismatch = ConfigWordMismatch(run.buffer().config, image.config(), run.device);
  run.Saw(ConfigDifferences(run.buffer(), image, run.device));
}

void CompareConfigArea(Run& run) {
  CompareConfigWord(run);
  const DeviceConfigImage& image = run.results().deviceConfig;
  run.results().configAreaMismatch |= IdReservedMismatch(run.buffer(), image);
  run.Saw(IdDifferences(run.buffer(), image));
  run.Saw(ReservedDifferences(run.buffer(), image));
}

void VerifyEeprom(Run& run) {
  run.Hint(KeyHint::Verify, true);
  run.results().eepromMismatch = 0;
  if (HasDataEeprom(run.device)) {
    run.Doing(Stage::VerifyingEeprom);
    std::vector<std::uint8_t> bytes;
    {
      ProgressScope progress(run, "VERIFY");
      bytes = ReadDataEeprom(run.link(), run.eepromSize());
    }
    AreaDifference d = EepromDifferences(run.buffer(), bytes);
    if (!d.words.empty()) run.results().eepromMismatch = kAreaFlagged;
    run.Saw(std::move(d));
  }
  run.Hint(KeyHint::Verify, false);
}

void ReportVerifyErrors(Run& run) {
  const OperationResults& r = run.results();
  // The compares that set the flags name the words.
  auto fail = [&run](Area area) {
    const AreaDifference* d = run.Seen(area);
    run.Fail(d != nullptr ? *d : AreaDifference{.area = area}, AreaFailure::Verify);
  };
  if (r.programMismatch != 0) fail(Area::ProgramMemory);
  if ((r.configAreaMismatch & config_area::kIdBits) != 0) fail(Area::Id);
  if ((r.configAreaMismatch & config_area::kRsvBits) != 0) fail(Area::Reserved);
  if ((r.configAreaMismatch & config_area::kConfigWord) != 0) fail(Area::ConfigWord);
  if (r.eepromMismatch == kAreaFlagged) fail(Area::DataEeprom);
  const std::vector<std::string> areas = VerifyErrorAreas(r);
  run.op.Beep();
  run.op.ShowVerifyErrors(areas);
}

Outcome VerifyDevice(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [memory](Run& run) {
    if (memory == Memory::DataEeprom) {
      VerifyEepromPage(run);
      return;
    }
    VerifyProgramMemory(run);
    CompareConfigArea(run);
    run.outcome.protectedRead = ReadsAsProtected(run.results().deviceConfig.config(), run.device);
    if (run.s.verifyDataEeprom)
      VerifyEeprom(run);
    else
      run.results().eepromMismatch = 0;
    run.Hint(KeyHint::Verify, false);
    const OperationResults& r = run.results();
    if (r.configAreaMismatch == 0 && r.programMismatch == 0 && r.eepromMismatch == 0)
      run.op.Message(std::string(kVerifyTitle), VerifySuccessText(run.device.name));
    else
      ReportVerifyErrors(run);
  });
}

}  // namespace vornix

#include "operations/blank_erase.h"

#include <algorithm>

#include "operations/config_id.h"
#include "operations/data_eeprom.h"
#include "operations/operations.h"
#include "operations/texts.h"

namespace vornix {

std::uint8_t ConfigAreaNotBlank(const DeviceConfigImage& image, const DeviceInfo& device) {
  std::uint8_t set = 0;
  for (int k = 0; k < 7; ++k)
    if (image.words[static_cast<std::size_t>(k)] != kErasedConfig) set |= static_cast<std::uint8_t>(1u << k);
  // Bit 6 of these parts' configuration word does not exist and reads 0.
  const bool bit6Missing = device.layout == ProtectLayout::DualBit;
  const std::uint16_t config = image.config();
  if (config != kErasedConfig && !(bit6Missing && config == 0x3FBF)) set |= config_area::kConfigWord;
  return set;
}

void BlankCheckProgramMemory(Run& run) {
  run.Hint(KeyHint::Blank, true);
  run.Doing("checking that program memory is blank");
  {
    ProgressScope progress(run, "BLANK");
    run.results().blankStatus = BlankCheck(run.link(), run.programTop());
  }
  run.Hint(KeyHint::Blank, false);
}

void BlankCheckEeprom(Run& run) {
  run.Hint(KeyHint::Blank, true);
  run.results().eepromNotBlank = 0;
  run.Doing("checking that the data EEPROM is blank");
  std::vector<std::uint8_t> bytes;
  {
    ProgressScope progress(run, "BLANK");
    bytes = ReadDataEeprom(run.link(), run.eepromSize());
  }
  if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0xFF; }))
    run.results().eepromNotBlank = kAreaFlagged;
  run.Hint(KeyHint::Blank, false);
}

void BlankCheckConfigArea(Run& run) {
  run.results().configAreaNotBlank = ConfigAreaNotBlank(ReadConfigArea(run), run.device);
}

void UnprotectDevice(Run& run) {
  if (run.s.DemoMode) return;
  run.Doing("disabling code protection");
  DisableCodeProtection(run.link());
}

void EraseProgramArea(Run& run) {
  if (run.s.DemoMode) return;
  run.Doing("erasing program memory");
  EraseProgramArea(run.link());
}

void EraseDataArea(Run& run) {
  if (run.s.DemoMode) return;
  run.Doing("erasing the data EEPROM");
  EraseDataArea(run.link());
}

void BlankCheckDevice(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return;
  Guarded(s, op, [memory](Run& run) {
    if (memory == Memory::DataEeprom) {
      BlankCheckEepromPage(run);
      return;
    }
    OperationResults& r = run.results();
    r.eepromNotBlank = 0;
    BlankCheckProgramMemory(run);
    if (HasDataEeprom(run.device)) BlankCheckEeprom(run);
    BlankCheckConfigArea(run);
    run.Hint(KeyHint::Blank, false);
    const std::vector<std::string> areas = BlankCheckAreas(r);
    if (r.configAreaNotBlank != 0 || r.eepromNotBlank != 0 || r.blankStatus == StatusFailed) {
      run.op.Beep();
      run.op.ShowBlankCheckErrors(areas);
    }
    // Fully erased only when the programmer says so and nothing else is
    // flagged: a sum of the three would call an odd status plus flagged
    // areas erased.
    if (r.blankStatus == StatusBlank && r.configAreaNotBlank == 0 && r.eepromNotBlank == 0)
      run.op.Message(std::string(kBlankCheckTitle), BlankCheckSuccessText(run.device.name));
  });
}

namespace {
void EraseChoice(Run& run, BulkEraseChoice choice) {
  switch (choice) {
    case BulkEraseChoice::Entire:
      UnprotectDevice(run);
      EraseDataArea(run);
      break;
    case BulkEraseChoice::ProgramAndData:
      EraseProgramArea(run);
      EraseDataArea(run);
      break;
    case BulkEraseChoice::ProgramOnly: EraseProgramArea(run); break;
    case BulkEraseChoice::DataOnly: EraseDataArea(run); break;
  }
}
}  // namespace

// Also the data EEPROM page's ERASE on a protected part (data_eeprom.cc).
void OfferUnprotect(Run& run) {
  run.op.Beep();
  if (run.op.ConfirmUnprotect()) UnprotectDevice(run);
}

void BulkErase(Session& s, Operator& op) {
  Guarded(s, op, [](Run& run) {
    ProbeProtection(run);
    if (run.results().deviceProtected) {
      OfferUnprotect(run);
      return;
    }
    // The form stays open: a button whose exchange fails reports it, and the
    // next press starts afresh.
    run.op.BulkEraseForm([&run](BulkEraseChoice choice) {
      GuardedStep(run, [&] { EraseChoice(run, choice); });
    });
  });
}

}  // namespace vornix

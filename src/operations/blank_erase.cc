#include "operations/blank_erase.h"

#include <algorithm>

#include "operations/config_id.h"
#include "operations/data_eeprom.h"
#include "operations/operations.h"
#include "operations/texts.h"

namespace vornix {

std::uint8_t ConfigAreaNotBlank(const DeviceConfigImage& image, const DeviceInfo& device) {
  // Word k of the configuration memory is bit k.
  std::uint8_t set = 0;
  for (const AreaDifference& a : NotBlankConfigArea(image, device))
    for (const WordDifference& w : a.words) set |= static_cast<std::uint8_t>(1u << (w.address - 0x2000));
  return set;
}

void BlankCheckProgramMemory(Run& run) {
  run.Hint(KeyHint::Blank, true);
  run.Doing(Stage::BlankCheckingProgram);
  {
    ProgressScope progress(run, "BLANK");
    run.results().blankStatus = BlankCheck(run.link(), run.programTop());
  }
  run.Hint(KeyHint::Blank, false);
}

void BlankCheckEeprom(Run& run) {
  run.Hint(KeyHint::Blank, true);
  run.results().eepromNotBlank = 0;
  run.Doing(Stage::BlankCheckingEeprom);
  std::vector<std::uint8_t> bytes;
  {
    ProgressScope progress(run, "BLANK");
    bytes = ReadDataEeprom(run.link(), run.eepromSize());
  }
  AreaDifference d = NotBlankEeprom(bytes);
  if (!d.words.empty()) run.results().eepromNotBlank = kAreaFlagged;
  run.Saw(std::move(d));
  run.Hint(KeyHint::Blank, false);
}

void BlankCheckConfigArea(Run& run) {
  const DeviceConfigImage& image = ReadConfigArea(run);
  run.results().configAreaNotBlank = ConfigAreaNotBlank(image, run.device);
}

void UnprotectDevice(Run& run) {
  if (run.s.DemoMode) return;
  run.Doing(Stage::DisablingProtection);
  DisableCodeProtection(run.link());
}

void EraseProgramArea(Run& run) {
  if (run.s.DemoMode) return;
  run.Doing(Stage::ErasingProgram);
  EraseProgramArea(run.link());
}

void EraseDataArea(Run& run) {
  if (run.s.DemoMode) return;
  run.Doing(Stage::ErasingEeprom);
  EraseDataArea(run.link());
}

Outcome BlankCheckDevice(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [memory](Run& run) {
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
    // Anything but the programmer's "blank" with nothing flagged fails.
    if (!(r.blankStatus == StatusBlank && r.configAreaNotBlank == 0 && r.eepromNotBlank == 0))
      run.outcome.ending = Ending::Failed;
    if (r.blankStatus == StatusFailed) run.Fail({.area = Area::ProgramMemory}, AreaFailure::NotBlank);
    for (AreaDifference& d : NotBlankConfigArea(r.deviceConfig, run.device))
      run.Fail(std::move(d), AreaFailure::NotBlank);
    if (r.eepromNotBlank == kAreaFlagged) run.Fail(*run.Seen(Area::DataEeprom), AreaFailure::NotBlank);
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
  if (!run.op.ConfirmUnprotect()) {
    run.outcome.ending = Ending::DeclinedUnprotect;
    return;
  }
  UnprotectDevice(run);
  run.outcome.wrote = !run.s.DemoMode;
}

Outcome BulkErase(Session& s, Operator& op) {
  return Guarded(s, op, [](Run& run) {
    ProbeProtection(run);
    if (run.results().deviceProtected) {
      OfferUnprotect(run);
      return;
    }
    // The form stays open: a button whose exchange fails reports it, and the
    // next press starts afresh.
    // The outcome is the last press's.
    run.op.BulkEraseForm([&run](BulkEraseChoice choice) {
      run.outcome = run.s.DemoMode ? DemoOutcome() : Outcome{.wrote = true};
      GuardedStep(run, [&] { EraseChoice(run, choice); });
    });
  });
}

}  // namespace vornix

#include "operations/program.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "device/config_word.h"
#include "operations/blank_erase.h"
#include "operations/config_id.h"
#include "operations/data_eeprom.h"
#include "operations/operations.h"
#include "operations/texts.h"
#include "operations/verify.h"

namespace vornix {

int SmartTopBlock(const Buffer& buffer, std::span<const std::uint16_t> device) {
  const int top = std::min<int>(buffer.programTop, static_cast<int>(device.size()) - 1);
  for (int a = top; a >= 0; --a)
    if (static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(a)]) != device[static_cast<std::size_t>(a)])
      return a / kProgramBlockWords;
  return -1;
}

namespace {

std::string DeviceNameOf(const Session& s) {
  return s.deviceName.empty() ? RefreshDeviceName(s.deviceIndex) : s.deviceName;
}

// Code protection and the blank pre-check; false when the run stops here.
bool MayProgram(Run& run) {
  OperationResults& r = run.results();
  const bool dataEeprom = HasDataEeprom(run.device);
  ProbeProtection(run);
  if (r.deviceProtected) {
    if (dataEeprom) {
      // These parts erase themselves when protection is disabled.
      UnprotectDevice(run);
    } else {
      run.Hint(KeyHint::Program, false);
      run.op.Beep();
      run.op.ShowCodeProtected(CodeProtectedLine(DeviceNameOf(run.s)));
      run.outcome.ending = Ending::CodeProtected;
      return false;
    }
  }
  if (!r.deviceProtected && !dataEeprom) {
    BlankCheckProgramMemory(run);
    BlankCheckConfigArea(run);
    if (!(r.blankStatus == StatusBlank && r.configAreaNotBlank == 0)) {
      run.op.Beep();
      if (!run.op.ConfirmPatchProgramming()) {
        run.Hint(KeyHint::Program, false);
        run.outcome.ending = Ending::DeclinedPatch;
        // What the pre-check found, for the front end to list.
        if (r.blankStatus == StatusFailed)
          run.outcome.failed.push_back({.area = Area::ProgramMemory, .failure = AreaFailure::NotBlank});
        for (AreaDifference& d : NotBlankConfigArea(r.deviceConfig, run.device))
          run.outcome.failed.push_back(std::move(d));
        return false;
      }
    }
  }
  return true;
}

// The Smart-Vornix read: smartTopBlock from what the part holds.
void FindSmartTopBlock(Run& run) {
  run.Hint(KeyHint::Read, true);
  run.Doing(Stage::ReadingProgram);
  std::vector<std::uint16_t> words;
  {
    ProgressScope progress(run, "READ");
    words = ReadProgramMemory(run.link(), run.programTop());
  }
  std::copy(words.begin(), words.end(), run.buffer().deviceProgram.begin());
  run.Hint(KeyHint::Read, false);
  run.results().smartTopBlock = SmartTopBlock(run.buffer(), words);
}

// Writes program memory; false when a word did not take (its message shown).
bool WriteProgramMemory(Run& run, bool smart) {
  OperationResults& r = run.results();
  const Buffer& b = run.buffer();
  run.Hint(KeyHint::Program, true);
  const int blocks = smart ? r.smartTopBlock + 1 : ProgramBlockCount(run.programTop());
  std::vector<std::uint16_t> words(static_cast<std::size_t>(blocks) * kProgramBlockWords);
  for (std::size_t a = 0; a < words.size(); ++a) words[a] = static_cast<std::uint16_t>(b.program[a]);
  run.Doing(Stage::ProgrammingProgram);
  run.outcome.wrote = true;
  ProgramResult result;
  {
    ProgressScope progress(run, "PROGRAM");
    result = ProgramProgramMemory(run.link(), blocks, IsEepromClass(run.device), words);
  }
  r.programStatus = result.status;
  r.highestIteration = result.iteration;
  r.iterationText = HasDataEeprom(run.device) ? "--" : fmt::format(" {}", result.iteration);
  run.op.Changed(changed::kIterationText);
  run.Hint(KeyHint::Program, false);
  if (r.programStatus != StatusFailed) return true;

  run.Doing(Stage::ReadingProgramBack);
  std::vector<std::uint16_t> scratch;
  {
    ProgressScope progress(run, "READ");
    scratch = ReadProgramMemory(run.link(), run.programTop());
  }
  const int a = FirstProgramDifference(b, scratch);
  if (a < 0) return true;
  run.Fail(ProgramDifferences(b, scratch), AreaFailure::Programming);
  run.op.Beep();
  run.op.Message(std::string(kProgrammingErrorTitle),
                 ProgramMemoryErrorText(a, static_cast<std::uint16_t>(b.program[static_cast<std::size_t>(a)]),
                                        scratch[static_cast<std::size_t>(a)], run.s.newline));
  return false;
}

}  // namespace

void ProgramWholeDevice(Run& run) {
  OperationResults& r = run.results();
  const bool smart = run.s.smartAlgorithm;
  const bool withEeprom = HasDataEeprom(run.device) && run.s.autoProgramEeprom;
  r.smartTopBlock = 0;
  r.iterationText = "";
  // A data EEPROM verification left over from an earlier run must not decide
  // this one's report.
  r.eepromMismatch = 0;

  if (!MayProgram(run)) return;
  if (smart) FindSmartTopBlock(run);
  if (r.smartTopBlock != -1 && !WriteProgramMemory(run, smart)) return;
  if (r.smartTopBlock == -1) {
    run.Hint(KeyHint::Program, true);
    r.iterationText = "--";
    run.op.Changed(changed::kIterationText);
  }

  bool eepromFailed = false;
  if (withEeprom) {
    WriteDataEepromExchange(run);
    if (r.programStatus == StatusFailed) {
      eepromFailed = true;
      run.Hint(KeyHint::Program, false);
    }
  }

  bool idFailed = false;
  WriteIdLocations(run);
  if (r.programStatus == StatusFailed) {
    run.Hint(KeyHint::Program, false);
    ReportIdArea(run, false);
    idFailed = true;
  }

  run.Hint(KeyHint::Program, false);
  VerifyProgramMemory(run);
  CompareConfigArea(run);
  if (withEeprom && !eepromFailed) VerifyEeprom(run);

  WriteConfigWordExchange(run);
  run.Hint(KeyHint::Program, false);
  if (r.programStatus == StatusFailed && run.s.protectChoice == ProtectChoice::Off) {
    r.configAfterFailure = true;
    VerifyConfigBits(run);
    return;
  }
  // Also when the configuration word failed under protection: the data
  // EEPROM was never verified, and must not pass as programmed.
  if (eepromFailed) {
    ReportEepromError(run);
    return;
  }

  CompareConfigArea(run);
  const bool onlyIdsDiffer = r.configAreaMismatch >= 1 && r.configAreaMismatch <= config_area::kIdBits;
  if (r.programMismatch == 0 && r.eepromMismatch == 0 && idFailed && onlyIdsDiffer) {
    // The ID area's programming error has been shown.
    if (run.outcome.Find(Area::Id) == nullptr) run.Fail(*run.Seen(Area::Id), AreaFailure::Programming);
    return;
  }
  if (r.configAreaMismatch != 0 || r.programMismatch != 0 || r.eepromMismatch != 0) {
    ReportVerifyErrors(run);
    run.Hint(KeyHint::Program, false);
    return;
  }
  // The final compares decide: the part holds the buffer.
  run.outcome.ending = Ending::Success;
  run.outcome.failed.clear();
  run.outcome.stored = stored::kProgramSide | (withEeprom || !HasDataEeprom(run.device) ? stored::kEeprom : 0);
  run.op.Message(std::string(kProgramDeviceTitle), ProgramSuccessText(run.device.name, r, run.s.newline));
}

Outcome ProgramDevice(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [memory](Run& run) {
    if (memory == Memory::DataEeprom)
      ProgramEeprom(run);
    else
      ProgramWholeDevice(run);
  });
}

}  // namespace vornix

#include "operations/data_eeprom.h"

#include <algorithm>
#include <vector>

#include "operations/blank_erase.h"
#include "operations/config_id.h"
#include "operations/operations.h"
#include "operations/texts.h"
#include "operations/verify.h"

namespace vornix {

void ReadEeprom(Run& run) {
  run.Hint(KeyHint::Read, true);
  run.Doing(Stage::ReadingEeprom);
  std::vector<std::uint8_t> bytes;
  {
    ProgressScope progress(run, "READ");
    bytes = ReadDataEeprom(run.link(), run.eepromSize());
  }
  std::copy(bytes.begin(), bytes.end(), run.buffer().eeprom.begin());
  run.op.Changed(changed::kEeprom);
  run.Hint(KeyHint::Read, false);
}

void WriteDataEepromExchange(Run& run) {
  run.Hint(KeyHint::Program, true);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(run.eepromSize()));
  for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<std::uint8_t>(run.buffer().eeprom[a] & 0xFF);
  run.Doing(Stage::ProgrammingEeprom);
  run.outcome.wrote = true;
  {
    ProgressScope progress(run, "PROGRAM");
    run.results().programStatus = ProgramDataEeprom(run.link(), bytes);
  }
  run.Hint(KeyHint::Program, false);
}

void ReportEepromError(Run& run) {
  run.Doing(Stage::ReadingEepromBack);
  std::vector<std::uint8_t> bytes;
  {
    ProgressScope progress(run, "READ");
    bytes = ReadDataEeprom(run.link(), run.eepromSize());
  }
  Buffer& b = run.buffer();
  std::copy(bytes.begin(), bytes.end(), b.deviceEeprom.begin());
  // The programmer said the write failed: a failure whatever reads back.
  run.Fail(EepromDifferences(b, bytes), AreaFailure::Programming);
  for (std::size_t a = 0; a < bytes.size(); ++a) {
    if (b.deviceEeprom[a] == b.eeprom[a]) continue;
    run.op.Beep();
    run.op.Message(
        std::string(kProgrammingErrorTitle),
        EepromErrorText(static_cast<int>(a), static_cast<std::uint16_t>(b.eeprom[a]), bytes[a], run.s.newline));
    return;
  }
}

void ProgramEeprom(Run& run) {
  WriteDataEepromExchange(run);
  if (run.results().programStatus == 0) {
    run.outcome.stored = stored::kEeprom;
    run.op.Message(std::string(kProgramEepromTitle), std::string(kEepromProgrammedText));
  } else {
    ReportEepromError(run);
  }
}

void VerifyEepromPage(Run& run) {
  VerifyEeprom(run);
  if (run.results().eepromMismatch == kAreaFlagged) {
    run.Fail(*run.Seen(Area::DataEeprom), AreaFailure::Verify);
    run.op.Beep();
    run.op.Message(std::string(kVerifyEepromTitle), std::string(kEepromVerifyErrorText));
  } else {
    run.op.Message(std::string(kVerifyEepromTitle), std::string(kEepromVerifiedText));
  }
}

void BlankCheckEepromPage(Run& run) {
  BlankCheckEeprom(run);
  if (run.results().eepromNotBlank == kAreaFlagged) {
    run.Fail(*run.Seen(Area::DataEeprom), AreaFailure::NotBlank);
    run.op.Beep();
    run.op.Message(std::string(kBlankCheckEepromTitle), std::string(kEepromNotErasedText));
  } else {
    run.op.Message(std::string(kBlankCheckEepromTitle), std::string(kEepromErasedText));
  }
}

Outcome EraseEepromDevice(Session& s, Operator& op) {
  return Guarded(s, op, [](Run& run) {
    ProbeProtection(run);
    if (run.results().deviceProtected) {
      OfferUnprotect(run);
      return;
    }
    EraseDataArea(run);
    run.outcome = run.s.DemoMode ? DemoOutcome() : Outcome{.wrote = true};
  });
}

}  // namespace vornix

#include "operations/config_id.h"

#include "buffer/buffer_ops.h"
#include "operations/operations.h"
#include "operations/texts.h"
#include "operations/verify.h"

namespace vornix {

bool ReadsAsProtected(std::uint16_t config, const DeviceInfo& device) {
  switch (device.protectProbe) {
    case ProtectProbe::Bit4Clear: return (config & 0x10) == 0;
    case ProtectProbe::Bits54NotSet: return (config & 0x30) != 0x30;
    case ProtectProbe::Never: break;
  }
  return false;
}

ConfigPair ConfigWordPair(std::uint32_t config, const DeviceInfo& device) {
  switch (device.configTransfer) {
    case ConfigTransfer::AsIs:
      return {static_cast<std::uint8_t>(config & 0xFF), static_cast<std::uint8_t>(config / 256)};
    case ConfigTransfer::Bit7Set: return {static_cast<std::uint8_t>((config & 0xBF) | 0x80), 0xFF};
    case ConfigTransfer::Bits76Set: break;
  }
  return {static_cast<std::uint8_t>((config & 0xFF) | 0xC0), 0xFF};
}

const DeviceConfigImage& ReadConfigArea(Run& run) {
  run.Doing(Stage::ReadingConfig);
  run.results().deviceConfig = ReadConfigurationMemory(run.link());
  return run.results().deviceConfig;
}

void ProbeProtection(Run& run) {
  if (run.s.DemoMode) return;
  run.results().deviceProtected = false;
  const DeviceConfigImage& image = ReadConfigArea(run);
  run.results().deviceProtected = ReadsAsProtected(image.config(), run.device);
}

void WriteConfigWordExchange(Run& run) {
  const std::uint32_t config = run.buffer().config;
  const ConfigPair pair = ConfigWordPair(config, run.device);
  run.Doing(Stage::ProgrammingConfig);
  run.outcome.wrote = true;
  run.results().programStatus = ProgramConfigurationWord(run.link(), IsEepromClass(run.device), pair.lo, pair.hi);
  // These parts have no bit 6; an erased word cannot read back as sent, so
  // the programmer's failure for it means nothing.
  if (run.device.configTransfer == ConfigTransfer::Bit7Set && config == kErasedConfig) run.results().programStatus = 0;
}

void VerifyConfigBits(Run& run) {
  OperationResults& r = run.results();
  CompareConfigWord(run);
  if ((r.configAreaMismatch & config_area::kConfigWord) == 0) {
    // After a failed write the programmer's answer decides, whatever reads back.
    if (r.configAfterFailure) run.Fail(*run.Seen(Area::ConfigWord), AreaFailure::Programming);
    if (!r.configAfterFailure) run.op.Message(std::string(kVerifyConfigTitle), std::string(kConfigVerifiedText));
    r.configAfterFailure = false;
    return;
  }
  run.Fail(*run.Seen(Area::ConfigWord), r.configAfterFailure ? AreaFailure::Programming : AreaFailure::Verify);
  run.op.Beep();
  const std::string text =
      ConfigDiscrepancyText(run.buffer().config, r.deviceConfig.config(), run.device, run.s.newline);
  if (!r.configAfterFailure)
    run.op.Message(std::string(kConfigDiscrepancyTitle), text);
  else
    run.op.Message(std::string(kConfigProgrammingErrorTitle), ConfigProgrammingErrorText(text, run.s.newline));
  r.configAfterFailure = false;
}

namespace {

std::string DeviceNameOf(const Session& s) {
  return s.deviceName.empty() ? RefreshDeviceName(s.deviceIndex) : s.deviceName;
}

// The "is code-protected." warning of the narrow programming operations;
// true when the part is protected and the operation must stop.
bool StopWhenProtected(Run& run) {
  ProbeProtection(run);
  if (!run.results().deviceProtected) return false;
  run.outcome.ending = Ending::CodeProtected;
  run.op.Beep();
  run.op.Message(std::string(kWarningTitle), CodeProtectedWarning(DeviceNameOf(run.s), run.s.newline));
  return true;
}

std::array<std::uint16_t, 4> IdWords(const Buffer& buffer) {
  std::array<std::uint16_t, 4> ids{};
  for (std::size_t k = 0; k < 4; ++k) ids[k] = static_cast<std::uint16_t>(buffer.id[k]);
  return ids;
}

}  // namespace

// Shared with the programming run (program.cc).
void WriteIdLocations(Run& run) {
  run.Doing(Stage::ProgrammingIds);
  run.outcome.wrote = true;
  run.results().programStatus = 0;
  run.results().programStatus = ProgramIdLocations(run.link(), IsEepromClass(run.device), IdWords(run.buffer()));
}

// The part's ID texts against the buffer's after an ID write: the ID area's
// programming error when they differ.
void ReportIdArea(Run& run, bool successMessage) {
  const DeviceConfigImage& image = ReadConfigArea(run);
  const std::string device = DeviceIdText(image);
  const std::string buffer = JoinedIdText(run.buffer());
  if (device == buffer) {
    if (successMessage) run.op.Message(std::string(kProgramIdTitle), std::string(kIdProgrammedText));
    return;
  }
  run.Fail(IdDifferences(run.buffer(), image), AreaFailure::Programming);
  run.op.Beep();
  run.op.Message(std::string(kProgrammingErrorTitle), IdAreaErrorText(buffer, device, run.s.newline));
}

Outcome ProgramConfigBits(Session& s, Operator& op) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [](Run& run) {
    if (StopWhenProtected(run)) return;
    WriteConfigWordExchange(run);
    if (run.results().programStatus == 0) {
      run.op.Message(std::string(kProgramConfigTitle), std::string(kConfigProgrammedText));
      return;
    }
    run.results().configAfterFailure = true;
    VerifyConfigBits(run);
  });
}

Outcome VerifyConfigBits(Session& s, Operator& op) {
  if (s.DemoMode) return DemoOutcome();
  // A verification from the menu always reports as one.
  s.results.configAfterFailure = false;
  return Guarded(s, op, [](Run& run) { VerifyConfigBits(run); });
}

Outcome ProgramIdOnly(Session& s, Operator& op) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [](Run& run) {
    if (StopWhenProtected(run)) return;
    WriteIdLocations(run);
    ReportIdArea(run, true);
  });
}

Outcome VerifyIdOnly(Session& s, Operator& op) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [](Run& run) {
    const DeviceConfigImage& image = ReadConfigArea(run);
    const std::string device = DeviceIdText(image);
    const std::string buffer = JoinedIdText(run.buffer());
    if (device == buffer) {
      run.op.Message(std::string(kVerifyIdTitle), std::string(kIdVerifiedText));
      return;
    }
    run.Fail(IdDifferences(run.buffer(), image), AreaFailure::Verify);
    run.op.Beep();
    run.op.Message(std::string(kIdDiscrepancyTitle), IdDiscrepancyText(buffer, device, run.s.newline));
  });
}

}  // namespace vornix

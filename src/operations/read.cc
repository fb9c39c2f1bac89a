#include "operations/read.h"

#include <algorithm>

#include "buffer/buffer_ops.h"
#include "device/config_word.h"
#include "operations/config_id.h"
#include "operations/data_eeprom.h"
#include "operations/operations.h"
#include "operations/run.h"

namespace vornix {

void StoreIds(Buffer& buffer, const DeviceConfigImage& image) {
  for (int k = 0; k < 4; ++k) buffer.id[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(image.id(k) & 0x3F7F);
  RebuildIdText(buffer);
}

void StoreConfigWord(Session& s, const DeviceConfigImage& image) {
  s.buffer.config = image.config();
  s.protectChoice = ConfigToControls(s.buffer.config, s.CurrentDevice()).protect;
}

Outcome ReadDevice(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [memory](Run& run) {
    if (memory == Memory::DataEeprom) {
      ReadEeprom(run);
      return;
    }
    Buffer& b = run.buffer();
    run.Hint(KeyHint::Read, true);
    run.Doing(Stage::ReadingProgram);
    std::vector<std::uint16_t> words;
    {
      ProgressScope progress(run, "READ");
      words = ReadProgramMemory(run.link(), run.programTop());
    }
    std::copy(words.begin(), words.end(), b.program.begin());
    // From here on the buffer holds the part, not the file it came from, also
    // when a later exchange of this read fails.
    run.op.Changed(changed::kProgramMemory | changed::kFileForgotten);
    if (HasDataEeprom(run.device)) ReadEeprom(run);
    const DeviceConfigImage& image = ReadConfigArea(run);
    StoreIds(b, image);
    for (int k = 0; k < 3; ++k) b.reserved[static_cast<std::size_t>(k)] = image.reserved(k);
    StoreConfigWord(run.s, image);
    run.op.Changed(changed::kIds | changed::kReserved | changed::kConfigWord);
    run.Hint(KeyHint::Read, false);
  });
}

Outcome ReadConfigBits(Session& s, Operator& op) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [](Run& run) {
    run.Hint(KeyHint::Read, true);
    StoreConfigWord(run.s, ReadConfigArea(run));
    run.op.Changed(changed::kConfigWord);
    run.Hint(KeyHint::Read, false);
  });
}

Outcome ReadIdOnly(Session& s, Operator& op) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [](Run& run) {
    run.Hint(KeyHint::Read, true);
    StoreIds(run.buffer(), ReadConfigArea(run));
    run.op.Changed(changed::kIds);
    run.Hint(KeyHint::Read, false);
  });
}

std::optional<DeviceConfigImage> ReadConfigMemory(Session& s, Operator& op) {
  if (s.DemoMode) return std::nullopt;
  std::optional<DeviceConfigImage> image;
  Guarded(s, op, [&image](Run& run) { image = ReadConfigArea(run); });
  return image;
}

std::optional<std::uint16_t> ReadSerialNumber(Session& s, Operator& op) {
  if (s.DemoMode) return std::nullopt;
  std::optional<std::uint16_t> number;
  Guarded(s, op, [&number](Run& run) {
    run.Doing(Stage::ReadingSerial);
    number = ReadFirmwareSerialNumber(run.link());
  });
  return number;
}

}  // namespace vornix

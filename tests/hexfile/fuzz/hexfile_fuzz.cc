// libFuzzer target for the HEX reader: any bytes load without a crash or an
// out-of-table write, and whatever was loaded saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "device/catalogue.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void LoadOne(const std::string& text, const char* deviceName, bool eepromPage) {
  const vornix::DeviceInfo& device = *vornix::FindDeviceByName(deviceName);
  vornix::Buffer b;
  b.programTop = static_cast<std::int16_t>(device.programWords - 1);
  std::istringstream in(text);
  vornix::HexLoadResult r = vornix::LoadHexFile("FUZZ.HEX", in, b, device, eepromPage);
  Check(r.error.has_value() != r.finished);
  Check(!r.damagedRecord || r.damagedLine >= 1);
  if (!r.finished || eepromPage) return;

  // The writer's output of the loaded buffer reads back to the same buffer.
  std::istringstream again(vornix::FormatHexRecords(b, device, false));
  vornix::Buffer back;
  back.programTop = b.programTop;
  vornix::HexLoadResult r2 = vornix::LoadHexFile("FUZZ.HEX", again, back, device, false);
  Check(r2.finished && !r2.damagedRecord && !r2.truncated);
  for (int a = 0; a <= b.programTop; ++a) Check(back.program[a] == b.program[a]);
  Check(back.config == (b.config & 0x3FFF));
  for (int n = 0; n < 4; ++n) Check(back.idText[n] == b.idText[n]);
  if (vornix::HasDataEeprom(device))
    for (int c = 0; c < 64; ++c) Check(back.eeprom[c] == (b.eeprom[c] & 0xFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LoadOne(text, "16C84", false);
  LoadOne(text, "16C84", true);
  LoadOne(text, "16C74", false);
  return 0;
}

// The settings file parser: any text reads without a crash, a leak or
// undefined behaviour, and what it reads stays within what the window can
// put into force.
#include <cstddef>
#include <cstdint>

#include "buffer/buffer.h"
#include "core/settings_file.h"
#include "device/catalogue.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::fuzz::Check;
  const vornix::SettingsResult r = vornix::ReadSettingsFile(vornix::fuzz::AsText(data, size));
  Check(r.requestedDevice >= 0 && r.requestedDevice < vornix::kDeviceCount, "the device is in the catalogue");
  Check(vornix::DeviceAt(r.requestedDevice).selectable, "the device can be chosen in the dialog");
  Check(r.config <= 0x3FFF, "the configuration word has 14 bits");
  if (r.id)
    for (std::int16_t word : *r.id)
      Check((word >= 0 && word <= 15) || word == 0x3F7F, "an ID location holds one hex digit or stays cleared");
  Check(r.hexFileName.size() <= size, "the HEX name comes from the file");
  return 0;
}

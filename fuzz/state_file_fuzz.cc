// The simulator's state file parser. The first byte picks the part the file
// is read for (any of the catalogue), the rest is the file. Any text parses
// or fails without a crash, a leak or undefined behaviour; a state that
// parses formats to a file that parses back to the same state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/catalogue.h"
#include "fuzz/fuzz_input.h"
#include "sim/state_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::fuzz::Check;
  if (size == 0) return 0;
  const auto catalogue = vornix::DeviceCatalogue();
  const vornix::DeviceInfo& device = catalogue[data[0] % catalogue.size()];
  const std::string_view text = vornix::fuzz::AsText(data + 1, size - 1);

  auto parsed = vornix::sim::ParseState(text, device);
  if (!parsed.ok()) {
    Check(!parsed.error().empty(), "a refused state says why");
    return 0;
  }
  const vornix::sim::PartModel& part = *parsed;
  Check(&part.device() == &device, "the state is of the part it was read for");
  const std::string formatted = vornix::sim::FormatState(part);
  auto again = vornix::sim::ParseState(formatted, device);
  Check(again.ok(), "a formatted state parses");
  Check(again.ok() && vornix::sim::FormatState(*again) == formatted, "a formatted state parses back to the same state");
  return 0;
}

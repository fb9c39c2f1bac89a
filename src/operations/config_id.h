// The configuration word and the ID locations on their own, and the
// code-protection probe that the programming, erase and data EEPROM
// operations share.
#pragma once

#include <cstdint>

#include "device/catalogue.h"
#include "link/commands.h"
#include "operations/run.h"

namespace vornix {

// Whether a configuration word read from the part says it is code-protected
// (the device's probe: bit 4 clear, bits 5:4 not both set, or never).
bool ReadsAsProtected(std::uint16_t config, const DeviceInfo& device);

// The pair that carries the configuration word after the class pair.
struct ConfigPair {
  std::uint8_t lo = 0;
  std::uint8_t hi = 0;
  bool operator==(const ConfigPair&) const = default;
};
ConfigPair ConfigWordPair(std::uint32_t config, const DeviceInfo& device);

// The configuration-memory exchange; the image is kept in results.deviceConfig.
const DeviceConfigImage& ReadConfigArea(Run& run);

// ProbeProtection: deviceProtected from a fresh read of the configuration
// memory. Nothing at all in DemoMode (deviceProtected keeps its value).
void ProbeProtection(Run& run);

// Sends the configuration word; programStatus = the answer, forced to 0 for
// an erased word (0x3FFF) on the parts whose word goes out with bit 7 set.
void WriteConfigWordExchange(Run& run);

// VerifyConfigBits without the DemoMode test: compares the word under the
// device's mask and reports; results.configAfterFailure selects the report
// of a failed programming (no success message, the programming-error title)
// and is cleared at the end.
void VerifyConfigBits(Run& run);

// WriteIdLocations: programStatus = 0, then the programmer's answer.
void WriteIdLocations(Run& run);
// Reads the part's ID back; when its texts differ from the buffer's, beep and
// the ID area's programming error. Equal: the success message of Program ID
// Only when `successMessage`, else nothing.
void ReportIdArea(Run& run, bool successMessage);

}  // namespace vornix

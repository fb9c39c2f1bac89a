// The device catalogue: every microcontroller the program knows, with every
// device-dependent fact in one constant table. Everything else that depends on
// the device looks it up here; no other file lists device names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vornix {

// Programming family announced to the programmer (DeviceClassPair).
enum class Family : std::uint8_t { Eeprom, Eprom };

// Code-protection bit layout of the configuration word.
enum class ProtectLayout : std::uint8_t {
  SingleBit,  // S: bit 4
  Full,       // F: bits 13..4
  Rom,        // R: bits 13..8 and 6..4, bit 7 is data protect
  DualBit,    // D: bits 5:4 as one field
  Mirrored,   // M: the 5:4 field copied at 13:12, 11:10, 9:8
  None,       // -: no code-protection encoding
};

// Which code-protection option buttons are enabled.
enum class ProtectChoices : std::uint8_t {
  All4 = 4,        // OFF, 3/4, 1/2, ALL
  OffAll = 2,      // OFF and ALL
  OffHalfAll = 3,  // OFF, 1/2 and ALL
};

// Power-up timer polarity: High = bit 3 set means timer on.
enum class Polarity : std::uint8_t { High, Low };

// How the configuration word is sent when programmed on its own.
enum class ConfigTransfer : std::uint8_t {
  AsIs,       // A: low and high byte as they are
  Bit7Set,    // B: low byte with bit 6 cleared and bit 7 set, high 0xFF
  Bits76Set,  // C: low byte with bits 6 and 7 set, high 0xFF
};

// Test that reports a read configuration word as code-protected.
enum class ProtectProbe : std::uint8_t {
  Bit4Clear,     // 4: bit 4 clear
  Bits54NotSet,  // 54: bits 5:4 not both set
  Never,         // -
};

// Which words enter the checksum while code protection is chosen.
enum class ProtectedChecksum : std::uint8_t {
  Scrambled1K,  // scrambled(0..0x3FF) + (cfg & 0x7F)
  Id620,        // (cfg & 0x3F7F) + idDigits
  Id621,        // as Id620; 1/2 adds plain(0..0x1FF)
  Id622,        // 3/4 adds plain(0..0x1FF), 1/2 plain(0..0x3FF)
  Scrambled2K,  // 16C62/16C64 ranges
  Scrambled4K,  // 16C65/16C73/16C74 ranges
  Zero,         // checksum 0
};

// How the code-protection bits read in the configuration-word texts.
enum class ProtectText : std::uint8_t {
  Bit4,   // bit 4: ALL or OFF
  Field,  // bits 5:4, read as the enabled choices allow
};

struct DeviceInfo {
  int index;              // catalogue index = option button index
  std::string_view name;  // option caption, e.g. "16C84"
  bool selectable;        // can be chosen in the device dialog
  int programWords;       // 0 = not given: choosing it keeps programTop
  int eepromBytes;        // 0 = no data EEPROM
  Family family;
  bool brownOut;  // chkBOD enabled
  ProtectChoices protectChoices;
  bool dataProtect;  // chkDP enabled
  ProtectLayout layout;
  Polarity putDisplay;   // word -> chkPUT
  Polarity putClick;     // chkPUT -> word
  Polarity putSettings;  // settings file and command line
  ConfigTransfer configTransfer;
  ProtectProbe protectProbe;
  std::optional<std::uint16_t> verifyMask;  // bits compared when verifying the word
  std::string_view commandCode;             // command-line code, "" for none
  std::uint16_t offChecksumMask;            // cfg mask with code protection OFF
  ProtectedChecksum protectedChecksum;
  int dialogRow;  // place of the option inside the dialog frame
  int dialogColumn;
  bool needsAdapter;  // marked "*" in the dialog
  // Texts of a configuration word (the discrepancy report of the verify).
  Polarity putText;   // High: bit 3 set reads "PUT=ON "
  bool brownOutText;  // the report has a "BOD=" field
  ProtectText protectText;
  bool bulkErase;  // mnuBulkErase enabled
};

inline constexpr int kDeviceCount = 25;
inline constexpr int kDefaultDeviceIndex = 6;  // 16C64, the fallback for non-selectable requests

// The whole catalogue, in index order.
std::span<const DeviceInfo, kDeviceCount> DeviceCatalogue();

// The row for an index (0..24); out-of-range indices are a programming error.
const DeviceInfo& DeviceAt(int index);

// Exact name lookup ("16C84"); nullptr when unknown.
const DeviceInfo* FindDeviceByName(std::string_view name);

// Named groups, all derived from the table's columns.
inline bool IsEepromClass(const DeviceInfo& d) { return d.family == Family::Eeprom; }
inline bool HasDataEeprom(const DeviceInfo& d) { return d.eepromBytes > 0; }

}  // namespace vornix

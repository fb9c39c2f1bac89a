// One programmer and the part in its socket: the buffer, the device chosen for
// it, the link that reaches it, the options that steer the operations and the
// results the operations leave. The interactive program has one; the script
// front end one per programmer, several at once. Nothing here belongs to a
// window: file names, checksum texts and view flags live with the front end.
#pragma once

#include <cstdint>
#include <string>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "device/config_word.h"
#include "link/commands.h"
#include "link/link_port.h"

namespace vornix {

// Values of the 0/75 flags (eepromMismatch, eepromNotBlank).
inline constexpr std::uint8_t kAreaFlagged = 75;

// Bits of configAreaMismatch and configAreaNotBlank.
namespace config_area {
inline constexpr std::uint8_t kId0 = 0x01;   // ID k is kId0 << k
inline constexpr std::uint8_t kRsv0 = 0x10;  // RSV k is kRsv0 << k
inline constexpr std::uint8_t kConfigWord = 0x80;
inline constexpr std::uint8_t kIdBits = 0x0F;
inline constexpr std::uint8_t kRsvBits = 0x70;
}  // namespace config_area

// What the operations leave behind for the next one and for the front end.
struct OperationResults {
  std::uint8_t programStatus = 0;       // last WriteProgram/WriteDataEeprom/WriteIdLocations/WriteConfigWord
  std::uint8_t blankStatus = 0;         // answer of BlankCheckProgram
  bool deviceProtected = false;         // last ProbeProtection
  std::uint8_t programMismatch = 0;     // 0 or 1
  std::uint8_t eepromMismatch = 0;      // 0 or kAreaFlagged
  std::uint8_t eepromNotBlank = 0;      // 0 or kAreaFlagged
  std::uint8_t configAreaMismatch = 0;  // config_area bits
  std::uint8_t configAreaNotBlank = 0;  // config_area bits
  int smartTopBlock = 0;                // -1 nothing differs, 0 when the algorithm is off
  std::uint8_t highestIteration = 0;
  std::string iterationText;  // what lblProgrammingIterationN shows
  bool configAfterFailure = false;
  int mismatchCount = 0;           // real entries of the last compare list
  DeviceConfigImage deviceConfig;  // DeviceConfigImage of the last ReadConfigArea
};

struct Session {
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The buffer with the device images and mismatch lists.
  Buffer buffer;

  // The device in force (SelectRequestedDevice / RefreshDeviceName).
  std::int16_t deviceIndex = kDefaultDeviceIndex;
  std::string deviceName;
  // The code-protection option chosen for the buffer; it decides the
  // checksum row and whether a failed configuration word is explained.
  ProtectChoice protectChoice = ProtectChoice::Off;

  // The programmer. In DemoMode no device command sends anything.
  LinkPort link;
  bool DemoMode = false;

  // Options that steer the operations. The STATUS option is the link's
  // (link.statusEnabled): every announcement, the link's own re-synchronising
  // included, reads it there.
  bool autoProgramEeprom = false;  // mnuautopgm
  bool smartAlgorithm = false;     // mnuSmart_Vornix
  bool trackChecksum = false;      // ID follows the checksum
  // VERIFY of the whole part covers the data EEPROM, as the window's does;
  // the script front end leaves it out when programming left it alone.
  bool verifyDataEeprom = true;

  OperationResults results;

  std::string newline = "\r\n";

  const DeviceInfo& CurrentDevice() const { return DeviceAt(deviceIndex); }
};

}  // namespace vornix

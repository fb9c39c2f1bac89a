// The program-wide state shared by the operations and the forms, with the
// values it has when the program starts. The port record and the transfer
// registers live with the link.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "device/config_word.h"

namespace vornix {

// The value shown by the Serial Numbers form; fixed for the program.
inline constexpr std::int16_t kSoftwareSerialNumber = 1001;

// Ports asked for on the command line: 0 auto-detect, 1..3, or this for a
// port that does not exist.
inline constexpr std::int16_t kNoSuchPort = 236;

struct RecentFile {
  std::string recentPath;
  std::string recentName;
};

struct ProgramState {
  // ProgramBuffer, EepromBuffer, IdBuffer/IdText, ReservedBuffer,
  // ConfigBuffer, programTop (4095), eepromSize (64), the device images and
  // the edit cursor.
  Buffer buffer;

  // Files.
  std::string hexFileName;        // path of the current HEX file
  std::string shortName;          // its display name (label49)
  std::string startDirectory;     // current directory at start
  std::string commandLine;        // upper case
  bool confirmOverwrite = false;  // Save As asks before replacing a file
  std::array<RecentFile, 10> recentFiles;
  std::int16_t recentSelected = 0;
  bool rememberPath = true;       // the file dialog's "&Remember Path"

  // Port.
  std::int16_t portChoice = 0;
  std::array<std::int16_t, 3> lptBase{};  // LPT1..LPT3, 0 = not installed
  std::string portTypeText;
  bool DemoMode = false;

  // Options.
  bool bypassSplash = false;
  bool statusEnabled = true;
  std::int16_t requestedDevice = kDefaultDeviceIndex;
  bool idFromSettings = false;
  bool autoProgramEeprom = false;  // mnuautopgm
  bool smartAlgorithm = false;     // mnuSmart_Vornix
  bool trackChecksum = false;      // check mark of mnuTrackChecksum
  bool topFileOptions = false;     // check mark of mnuTopFileOptions

  // Device (set by SelectRequestedDevice and RefreshDeviceName).
  std::int16_t deviceIndex = kDefaultDeviceIndex;
  std::string deviceName;

  // The code-protection option chosen on the main window; it decides the
  // checksum row and is kept in step with the option buttons.
  ProtectChoice protectChoice = ProtectChoice::Off;
  std::string checksumText;       // last computed checksum, four hex digits

  std::int16_t softwareSerialNumber = kSoftwareSerialNumber;
  std::string newline = "\r\n";

  const DeviceInfo& CurrentDevice() const { return DeviceAt(deviceIndex); }
};

}  // namespace vornix

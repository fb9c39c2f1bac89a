// The configuration word as the main window shows it: decoding the word into
// the controls, the bit rules of every control click, the device-dependent
// enable states, and the texts that describe a word. All pure: the window
// applies the results to its controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/catalogue.h"

namespace vornix {

enum class Oscillator : std::uint8_t { LP = 0, XT = 1, HS = 2, RC = 3 };

// The code-protection option buttons (optCodeProtectOff ... optCodeProtectAll).
enum class ProtectChoice : std::uint8_t { Off, ThreeFourths, OneHalf, All };

// What ConfigToControls sets on the main window.
struct ConfigControls {
  Oscillator oscillator = Oscillator::RC;
  bool wdt = false;         // chkWDT ticked
  bool put = false;         // chkPUT ticked
  std::optional<bool> bod;  // chkBOD; nullopt: keeps its value
  std::optional<bool> dp;   // chkDP ticked; nullopt: not touched
  ProtectChoice protect = ProtectChoice::Off;
  bool operator==(const ConfigControls&) const = default;
};

// Decodes the low 14 bits of the word for the device. Writes nothing.
ConfigControls ConfigToControls(std::uint32_t word, const DeviceInfo& device);

// The controls whose click rewrites bits of the word.
enum class ConfigControl : std::uint8_t {
  LP,
  XT,
  HS,
  RC,  // optLP, optXT, optHS, optRC
  WDT,
  PUT,
  BOD,
  DP,  // chkWDT, chkPUT, chkBOD, chkDP
  ProtectOff,
  ProtectThreeFourths,
  ProtectOneHalf,
  ProtectAll,
};

// The word after a click on a control; `ticked` is the check box's new value
// (ignored for option buttons). The AND masks also clear bits 14 and 15 and the
// upper half of the cell. The caller recomputes the checksum afterwards.
std::uint32_t ConfigClick(std::uint32_t word, const DeviceInfo& device, ConfigControl control, bool ticked = true);

// The same for the code-protection option buttons, by choice.
std::uint32_t ProtectClick(std::uint32_t word, const DeviceInfo& device, ProtectChoice choice);

// SetProtectChoices: which of the 3/4 and 1/2 buttons are enabled (OFF and ALL always are).
struct ProtectEnables {
  bool threeFourths = true;  // optCodeProtectThreeFourths
  bool oneHalf = true;       // optCodeProtectOneHalf
  bool operator==(const ProtectEnables&) const = default;
};
ProtectEnables SetProtectChoices(const DeviceInfo& device);

// ApplyDevice: what the window shows after a device is put into force.
struct DeviceControls {
  // Enabled for every device.
  bool mnuProgIDOnly = true, mnueditID = true, mnuclearID = true, mnuVerID = true, mnuTrackChecksum = true,
       mnuReadID = true;
  bool mnuEEoptions = false, mnuBulkErase = false, mnuautopgm = false;
  bool chkBODEnabled = false;
  bool chkBODValue = false;  // always unticked
  bool chkDPEnabled = false;
  std::string lblProgrammingIterationN = "0";
  std::int16_t programTop = 4095;
  std::int16_t eepromSize = 64;
  std::int32_t editAddress = 0;
  std::string txtAddress = "0000";
  bool operator==(const DeviceControls&) const = default;
};

// `programTop` and `eepromSize` are the values in force; a device without a
// size in the catalogue keeps them.
DeviceControls ApplyDevice(const DeviceInfo& device, std::int16_t programTop, std::int16_t eepromSize);

// SelectRequestedDevice at start-up.
struct DeviceSelection {
  int deviceIndex = kDefaultDeviceIndex;  // also the option marked chosen
  std::string lblDevice;                  // the option's caption
  ProtectEnables protect;
  DeviceControls controls;
};
// A request outside the catalogue or for a device that cannot be chosen in the
// dialog falls back to 16C64.
DeviceSelection SelectRequestedDevice(int requestedDevice, std::int16_t programTop, std::int16_t eepromSize);

// The requested index itself when selectable, else the default device.
int SelectableOrDefault(int requestedDevice);

// RefreshDeviceName: the caption of option deviceIndex in upper case.
std::string RefreshDeviceName(int deviceIndex);

// Settings file and command line: which power-up timer key clears bit 3 on this
// device. true: the ON key ("PUT:ON", "PUT=ON"); false: the OFF key.
bool SettingsPutClearingKeyIsOn(const DeviceInfo& device);

// Field texts of a configuration word, as the discrepancy report lists them.
// brownOut and dataProtect are empty for devices that have no such text.
struct ConfigWordTexts {
  std::string oscillator;    // "OSC=XT "
  std::string watchdog;      // "WDT=ON "
  std::string powerUpTimer;  // "PUT=OFF"
  std::string brownOut;      // "BOD=ON "
  std::string dataProtect;   // "DP=OFF"
  std::string codeProtect;   // " CP=ALL"
  bool operator==(const ConfigWordTexts&) const = default;
};
ConfigWordTexts ConfigWordText(std::uint32_t word, const DeviceInfo& device);

// Configuration Memory view (form RS): one row per location 0x2000..0x2007.
struct ConfigMemoryRow {
  std::string_view parameter;    // "User ID Location     (ID0):"
  std::string_view bufferLabel;  // "lblID0buff"
  std::string_view deviceLabel;  // "lblI0"
  std::string_view address;      // "0x2000"
};
std::span<const ConfigMemoryRow, 8> ConfigMemoryRows();

// A value as the view shows it: the last four upper-case hex digits.
std::string ConfigMemoryText(std::uint32_t value);

// The buffer column: IDs shown with bits 13 to 7 set, then the reserved words
// and the configuration word as they are.
std::array<std::string, 8> ConfigMemoryBufferTexts(const std::array<std::int16_t, 4>& id,
                                                   const std::array<std::uint32_t, 3>& reserved, std::uint32_t config);

}  // namespace vornix

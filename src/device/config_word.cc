#include "device/config_word.h"

#include <cctype>

#include <fmt/format.h>

#include "base/ascii.h"

namespace vornix {
namespace {

constexpr bool Bit(std::uint32_t word, int n) { return ((word >> n) & 1u) != 0; }

// The two-bit code-protection field of layouts D and M, read as the device's
// enabled choices allow: a device without 3/4 reads 01 as 1/2 (or as OFF when
// it has no 1/2 either).
ProtectChoice FieldChoice(unsigned field, ProtectChoices choices) {
  switch (choices) {
    case ProtectChoices::All4:
      return field == 0   ? ProtectChoice::All
             : field == 1 ? ProtectChoice::ThreeFourths
             : field == 2 ? ProtectChoice::OneHalf
                          : ProtectChoice::Off;
    case ProtectChoices::OffHalfAll:
      return field == 0 ? ProtectChoice::All : field == 1 ? ProtectChoice::OneHalf : ProtectChoice::Off;
    case ProtectChoices::OffAll: break;
  }
  return field == 0 ? ProtectChoice::All : ProtectChoice::Off;
}

bool UsesField(const DeviceInfo& d) {
  return d.layout == ProtectLayout::DualBit || d.layout == ProtectLayout::Mirrored;
}

std::string_view ChoiceText(ProtectChoice c) {
  switch (c) {
    case ProtectChoice::All: return "ALL";
    case ProtectChoice::ThreeFourths: return "3/4";
    case ProtectChoice::OneHalf: return "1/2";
    case ProtectChoice::Off: break;
  }
  return "OFF";
}

std::string_view OnOff(bool on) { return on ? "ON " : "OFF"; }

}  // namespace

ConfigControls ConfigToControls(std::uint32_t word, const DeviceInfo& device) {
  const std::uint32_t w = word & 0x3FFF;
  ConfigControls c;
  c.oscillator = static_cast<Oscillator>(w & 3);
  c.wdt = Bit(w, 2);
  if (device.putDisplay == Polarity::Low) {
    c.put = !Bit(w, 3);
    c.bod = Bit(w, 6);
  } else {
    c.put = Bit(w, 3);
  }
  if (device.dataProtect) c.dp = !Bit(w, 7);
  if (UsesField(device))
    c.protect = FieldChoice((w >> 4) & 3, device.protectChoices);
  else
    c.protect = Bit(w, 4) ? ProtectChoice::Off : ProtectChoice::All;
  return c;
}

std::uint32_t ProtectClick(std::uint32_t w, const DeviceInfo& device, ProtectChoice choice) {
  using PC = ProtectChoice;
  switch (device.layout) {
    case ProtectLayout::SingleBit:
      if (choice == PC::Off) return w | 0x0030;
      if (choice == PC::All) return (w & 0x3FEF) | 0x0020;
      return w;
    case ProtectLayout::Full:
      if (choice == PC::Off) return w | 0x3FF0;
      if (choice == PC::All) return w & 0x000F;
      return w;
    case ProtectLayout::Rom:
      if (choice == PC::Off) return w | 0x3F70;
      if (choice == PC::All) return w & 0x008F;
      return w;
    case ProtectLayout::DualBit:
      switch (choice) {
        case PC::Off: return w | 0x0030;
        case PC::ThreeFourths: return (w & 0x3FCF) | 0x0010;
        case PC::OneHalf: return (w & 0x3FCF) | 0x0020;
        case PC::All: return w & 0x3FCF;
      }
      return w;
    case ProtectLayout::Mirrored:
      switch (choice) {
        case PC::Off: return w | 0x3F30;
        case PC::ThreeFourths:
          // Devices without a 3/4 choice keep the word.
          if (device.protectChoices != ProtectChoices::All4) return w;
          return (w & 0x00CF) | 0x1510;
        case PC::OneHalf:
          if (device.protectChoices == ProtectChoices::OffAll) return w;
          // Without 3/4, the field value 01 stands for 1/2.
          if (device.protectChoices == ProtectChoices::OffHalfAll) return (w & 0x00CF) | 0x1510;
          return (w & 0x00CF) | 0x2A20;
        case PC::All: return w & 0x00CF;
      }
      return w;
    case ProtectLayout::None: break;
  }
  return w;
}

std::uint32_t ConfigClick(std::uint32_t w, const DeviceInfo& device, ConfigControl control, bool ticked) {
  using CC = ConfigControl;
  switch (control) {
    case CC::LP: return w & 0x3FFC;
    case CC::XT: return (w & 0x3FFD) | 0x0001;
    case CC::HS: return (w & 0x3FFE) | 0x0002;
    case CC::RC: return w | 0x0003;
    case CC::WDT: return ticked ? (w | 0x0004) : (w & 0x3FFB);
    case CC::PUT: {
      const bool setMeansOn = device.putClick == Polarity::High;
      return ticked == setMeansOn ? (w | 0x0008) : (w & 0x3FF7);
    }
    case CC::BOD: return ticked ? (w | 0x0040) : (w & 0x3FBF);
    case CC::DP:
      if (!device.dataProtect) return w;
      return ticked ? (w & 0x3F7F) : (w | 0x0080);
    case CC::ProtectOff: return ProtectClick(w, device, ProtectChoice::Off);
    case CC::ProtectThreeFourths: return ProtectClick(w, device, ProtectChoice::ThreeFourths);
    case CC::ProtectOneHalf: return ProtectClick(w, device, ProtectChoice::OneHalf);
    case CC::ProtectAll: return ProtectClick(w, device, ProtectChoice::All);
  }
  return w;
}

ProtectEnables SetProtectChoices(const DeviceInfo& device) {
  switch (device.protectChoices) {
    case ProtectChoices::All4: return {true, true};
    case ProtectChoices::OffAll: return {false, false};
    case ProtectChoices::OffHalfAll: return {false, true};
  }
  return {true, true};
}

DeviceControls ApplyDevice(const DeviceInfo& device, std::int16_t programTop, std::int16_t eepromSize) {
  DeviceControls c;  // steps 1 and 2: the defaults of the struct
  c.programTop = device.programWords > 0 ? static_cast<std::int16_t>(device.programWords - 1) : programTop;
  c.eepromSize = eepromSize;
  if (HasDataEeprom(device)) {
    c.mnuEEoptions = true;
    c.mnuBulkErase = device.bulkErase;
    c.chkDPEnabled = device.dataProtect;
    c.mnuautopgm = true;
    c.eepromSize = static_cast<std::int16_t>(device.eepromBytes);
    c.lblProgrammingIterationN = "--";
  }
  c.chkBODEnabled = device.brownOut;
  c.editAddress = 0;
  c.txtAddress = "0000";
  return c;
}

int SelectableOrDefault(int requestedDevice) {
  if (requestedDevice < 0 || requestedDevice >= kDeviceCount) return kDefaultDeviceIndex;
  return DeviceAt(requestedDevice).selectable ? requestedDevice : kDefaultDeviceIndex;
}

DeviceSelection SelectRequestedDevice(int requestedDevice, std::int16_t programTop, std::int16_t eepromSize) {
  DeviceSelection s;
  s.deviceIndex = SelectableOrDefault(requestedDevice);
  const DeviceInfo& d = DeviceAt(s.deviceIndex);
  s.lblDevice = std::string(d.name);
  s.protect = SetProtectChoices(d);
  s.controls = ApplyDevice(d, programTop, eepromSize);
  return s;
}

std::string RefreshDeviceName(int deviceIndex) { return AsciiUpper(DeviceAt(deviceIndex).name); }

bool SettingsPutClearingKeyIsOn(const DeviceInfo& device) { return device.putSettings == Polarity::Low; }

ConfigWordTexts ConfigWordText(std::uint32_t w, const DeviceInfo& device) {
  static constexpr std::string_view kOsc[] = {"LP ", "XT ", "HS ", "RC "};
  ConfigWordTexts t;
  t.oscillator = fmt::format("OSC={}", kOsc[w & 3]);
  t.watchdog = fmt::format("WDT={}", OnOff(Bit(w, 2)));
  const bool putOn = device.putText == Polarity::High ? Bit(w, 3) : !Bit(w, 3);
  t.powerUpTimer = fmt::format("PUT={}", OnOff(putOn));
  if (device.brownOutText) t.brownOut = fmt::format("BOD={}", OnOff(Bit(w, 6)));
  if (device.dataProtect) t.dataProtect = fmt::format("DP={}", OnOff(!Bit(w, 7)));
  const ProtectChoice cp = device.protectText == ProtectText::Field
                               ? FieldChoice((w >> 4) & 3, device.protectChoices)
                               : (Bit(w, 4) ? ProtectChoice::Off : ProtectChoice::All);
  t.codeProtect = fmt::format(" CP={}", ChoiceText(cp));
  return t;
}

namespace {
constexpr std::array<ConfigMemoryRow, 8> kConfigMemoryRows{{
    {"User ID Location     (ID0):", "lblID0buff", "lblI0", "0x2000"},
    {"User ID Location     (ID1):", "lblID1buff", "lblI1", "0x2001"},
    {"User ID Location     (ID2):", "lblID2buff", "lblI2", "0x2002"},
    {"User ID Location     (ID3):", "lblID3buff", "lblI3", "0x2003"},
    {"Reserved Location   (RSV0):", "lblRSV0buff", "lblR0", "0x2004"},
    {"Reserved Location   (RSV1):", "lblRSV1buff", "lblR1", "0x2005"},
    {"Reserved Location   (RSV2):", "lblRSV2buff", "lblR2", "0x2006"},
    {"Configuration Word (Fuses):", "lblCnfgbuff", "lblCnfg", "0x2007"},
}};
}  // namespace

std::span<const ConfigMemoryRow, 8> ConfigMemoryRows() { return kConfigMemoryRows; }

std::string ConfigMemoryText(std::uint32_t value) { return fmt::format("{:04X}", value & 0xFFFF); }

std::array<std::string, 8> ConfigMemoryBufferTexts(const std::array<std::int16_t, 4>& id,
                                                   const std::array<std::uint32_t, 3>& reserved, std::uint32_t config) {
  std::array<std::string, 8> texts;
  for (std::size_t k = 0; k < 4; ++k) texts[k] = ConfigMemoryText(static_cast<std::uint16_t>(id[k]) | 0x3F80u);
  for (std::size_t k = 0; k < 3; ++k) texts[4 + k] = ConfigMemoryText(reserved[k]);
  texts[7] = ConfigMemoryText(config);
  return texts;
}

}  // namespace vornix

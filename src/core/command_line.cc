#include "core/command_line.h"

#include "base/ascii.h"
#include "buffer/buffer_ops.h"
#include "core/option_text.h"
#include "device/catalogue.h"

namespace vornix {

namespace {

// The device options in the order they are tested: every longer code comes
// after the shorter one it begins with, so that the longer one wins.
constexpr std::array<int, 24> kDeviceTestOrder = {0,  4,  20, 1, 2,  3,  5,  6,  21, 7,  13, 14,
                                                  15, 19, 8,  9, 16, 10, 17, 11, 22, 12, 18, 23};

}  // namespace

std::array<std::int16_t, 4> IdDigitsAt(std::string_view text, std::size_t first) {
  std::array<std::int16_t, 4> words;
  words.fill(kClearedId);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t at = first + k;
    // Past the end the character is the empty text, which reads as 0.
    const unsigned char c = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    if (c > 'F') continue;
    words[k] = static_cast<std::int16_t>(HexDigitValue(c));
  }
  return words;
}

CommandLineResult ParseCommandLine(std::string_view argumentText) {
  CommandLineResult r;
  // Steps 1 and 2.
  r.config = 0x3FFF;
  const std::string_view typed = TrimLeadingBlanks(argumentText);
  r.commandLine = AsciiUpper(typed);
  const std::string_view line = r.commandLine;
  auto present = [line](std::string_view option) { return Contains(line, option); };

  // Port: the later test overrides the earlier one, then a digit above 3
  // after the first "LPT" names a port that cannot exist.
  r.portChoice = 0;
  if (present("LPT1")) r.portChoice = 1;
  if (present("LPT2")) r.portChoice = 2;
  if (present("LPT3")) r.portChoice = 3;
  if (const std::size_t at = line.find("LPT"); at != std::string_view::npos) {
    const char after = at + 3 < line.size() ? line[at + 3] : '\0';
    if (after >= '4' && after <= '9') r.portChoice = kNoSuchPort;
  }

  // HEX file: back from the first ".HEX" to a "-" or a blank. "/" belongs
  // to the path here, as "\" does on DOS.
  if (const std::size_t p = line.find(".HEX"); p != std::string_view::npos) {
    std::size_t start = 0;
    for (std::size_t q = p; q-- > 0;) {
      if (line[q] == '-' || line[q] == ' ') {
        start = q + 1;
        break;
      }
    }
    // Taken in the case it was typed in (upper-casing keeps every position):
    // of prog.hex and PROG.HEX, the one named is the one loaded.
    const std::string name(typed.substr(start, p + 4 - start));
    if (name.size() < 5)
      r.illegalFileName = true;
    else
      r.hexFileName = name;
  }

  // Device: every option found sets it, so the one tested last wins.
  int requested = kDefaultDeviceIndex;
  for (int index : kDeviceTestOrder)
    if (present(DeviceAt(index).commandCode)) requested = index;
  r.requestedDevice = static_cast<std::int16_t>(SelectableOrDefault(requested));
  const DeviceInfo& device = DeviceAt(r.requestedDevice);
  // Which menu items the device enables (AUTO and TRACK need theirs).
  const DeviceControls controls = ApplyDevice(device, 4095, 64);

  // Oscillator: the masks accumulate.
  std::uint32_t w = r.config & 0x3FFF;
  if (present("OSC:LP")) w &= 0x3FFC;
  if (present("OSC:XT")) w &= 0x3FFD;
  if (present("OSC:HS")) w &= 0x3FFE;
  if (present("OSC:RC")) w &= 0x3FFF;
  // Watchdog, on unless turned off.
  w |= 0x0004;
  if (present("WDT:ON")) w |= 0x0004;
  if (present("WDT:OFF")) w &= 0x3FFB;
  // Power-up timer: the key that clears bit 3 depends on the bit's polarity.
  const std::string_view putClearing = SettingsPutClearingKeyIsOn(device) ? "PUT:ON" : "PUT:OFF";
  if (present(putClearing))
    w &= 0x3FF7;
  else
    w |= 0x0008;
  // Brown-out reset, only where the device has one.
  if (device.brownOut && present("BOD:OFF")) w &= 0x3FBF;
  r.config = w;

  if (const std::size_t at = line.find("ID:"); at != std::string_view::npos) r.id = IdDigitsAt(line, at + 3);

  r.statusEnabled = !present("STATUS:OFF");
  r.bypassSplash = present("BYPASS");
  r.forcedStandard = present("STANDARD") || present("SPP");
  r.autoProgramEeprom = present("AUTO") && controls.mnuautopgm;
  r.smartAlgorithm = present("SMART");
  r.trackChecksum = present("TRACK") && controls.mnuTrackChecksum;
  r.topFileOptions = present("TOP10");
  if (present("INI")) r.commandLine = "USE INI";
  return r;
}

bool ReadsSettingsFile(std::string_view commandLine) {
  std::string_view s = commandLine;
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s.empty() || commandLine == "USE INI";
}

DeviceSelection PutRequestedDeviceInForce(ProgramState& state) {
  Session& session = state.session;
  DeviceSelection sel =
      SelectRequestedDevice(state.requestedDevice, session.buffer.programTop, session.buffer.eepromSize);
  session.deviceIndex = static_cast<std::int16_t>(sel.deviceIndex);
  ApplyDeviceToBuffer(session.buffer, sel.controls);
  session.deviceName = RefreshDeviceName(session.deviceIndex);
  return sel;
}

DeviceSelection ApplyCommandLine(ProgramState& state, const CommandLineResult& r) {
  state.commandLine = r.commandLine;
  state.portChoice = r.portChoice;
  ApplyStartOptions(state, r);
  return PutRequestedDeviceInForce(state);
}

}  // namespace vornix

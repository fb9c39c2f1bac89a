/*
 * Turns the text of the settings file into start options and puts them into the program state.
 * ReadSettingsFile goes through the lines once, carrying the configuration word and the requested
 * device from line to line, so the order of lines matters: brown-out and power-up timer keys are
 * judged by the device named up to then. ApplySettingsFile then stores the result and, if a line
 * selected a device, puts it in force.
 */
#include "core/settings_file.h"

#include <sys/stat.h>

#include <iterator>

#include "base/ascii.h"
#include "buffer/buffer_ops.h"
#include "core/command_line.h"
#include "core/option_text.h"
#include "core/start_directory.h"
#include "device/catalogue.h"
#include "platform/files.h"
#include "platform/input_file.h"

namespace vornix {

namespace {

// The devices "DEVICE=" can name, exactly: the catalogue without 14000.
std::optional<int> SettingsDevice(std::string_view name) {
  const DeviceInfo* d = FindDeviceByName(name);
  if (d == nullptr || d->name == "14000") return std::nullopt;
  return d->index;
}

// Mid$(line, column, count), columns from 1.
std::string_view Columns(std::string_view line, std::size_t column, std::size_t count = std::string_view::npos) {
  // substr throws when it starts past the end, so a line too short for the column gives an empty
  // value.
  if (column - 1 >= line.size()) return {};
  return line.substr(column - 1, count);
}

}  // namespace

SettingsResult ReadSettingsFile(std::string_view text) {
  SettingsResult r;
  // All 14 bits start set and keys only clear them; no later line sets one again. OSC=XT and
  // WDT=OFF together give 3FFF, 3FFD, then 3FF9.
  std::uint32_t w = 0x3FFF;
  int requested = kDefaultDeviceIndex;
  const DeviceInfo* inForce = nullptr;

  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    const std::string line = AsciiUpper(raw);
    // Only a ";" in column 1 makes a comment: leading blanks are not removed.
    if (!line.empty() && line[0] == ';') continue;
    auto has = [&line](std::string_view key) { return Contains(line, key); };

    if (has("STANDARD MODE=ON")) r.forcedStandard = true;
    if (has("STATUS=OFF")) r.statusEnabled = false;
    if (has("SCREEN=ON")) r.bypassSplash = true;
    // The name keeps its case: it names one file, not any of its case-variants.
    if (has("HEX FILE=")) r.hexFileName = std::string(Columns(raw, 10));
    if (has("DEVICE=")) {
      // An unknown name leaves the device named before it.
      if (auto index = SettingsDevice(TrimTrailingBlanks(Columns(line, 8, 8)))) requested = *index;
    }
    // The device named so far is in force for the rest of this line.
    requested = SelectableOrDefault(requested);
    inForce = &DeviceAt(requested);
    // Reached by blank lines and unknown keys too, not just by DEVICE=.
    r.deviceSelected = true;

    if (has("OSC=LP")) w &= 0x3FFC;
    if (has("OSC=XT")) w &= 0x3FFD;
    if (has("OSC=HS")) w &= 0x3FFE;
    if (has("WDT=OFF")) w &= 0x3FFB;
    if (has("BOD=OFF") && inForce->brownOut) w &= 0x3FBF;
    // Which of the two PUT keys clears bit 3 depends on the device; the other one changes nothing.
    const bool onClears = SettingsPutClearingKeyIsOn(*inForce);
    if (has("PUT=OFF") && !onClears) w &= 0x3FF7;
    if (has("PUT=ON") && onClears) w &= 0x3FF7;

    if (has("ID=")) r.id = IdDigitsAt(line, 3);
    if (has("EE DATA=ON")) r.autoProgramEeprom = true;
    if (has("ALGORITHM=ON")) r.smartAlgorithm = true;
    if (has("CHECKSUM=ON")) r.trackChecksum = true;
    if (has("10 FILES=ON")) r.topFileOptions = true;
  }
  r.config = w;
  r.requestedDevice = static_cast<std::int16_t>(requested);
  return r;
}

std::optional<std::string> ReadSettingsText(std::string_view path) {
  if (path.empty()) return std::nullopt;
  auto text = ReadRegularFile(std::string(path));
  if (!text) return std::nullopt;
  return std::move(*text);
}

std::optional<DeviceSelection> ApplySettingsFile(ProgramState& state, const SettingsResult& r) {
  // Has to come first: PutRequestedDeviceInForce is given only the state, so the requested device
  // must already be stored there.
  ApplyStartOptions(state, r);
  if (!r.deviceSelected) return std::nullopt;
  return PutRequestedDeviceInForce(state);
}

}  // namespace vornix

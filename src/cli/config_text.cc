#include "cli/config_text.h"

#include <fmt/format.h>

namespace vornix::cli {

namespace {

std::string Bits(std::uint32_t word, int high, int low) {
  std::string out;
  for (int b = high; b >= low; --b) out += ((word >> b) & 1) ? '1' : '0';
  return out;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::string_view ProtectChoiceText(ProtectChoice choice) {
  switch (choice) {
    case ProtectChoice::Off: return "OFF";
    case ProtectChoice::ThreeFourths: return "3/4";
    case ProtectChoice::OneHalf: return "1/2";
    case ProtectChoice::All: return "ALL";
  }
  return "?";
}

std::vector<ProtectChoice> OfferedProtectChoices(const DeviceInfo& device) {
  const ProtectEnables enables = SetProtectChoices(device);
  std::vector<ProtectChoice> out{ProtectChoice::Off};
  if (enables.threeFourths) out.push_back(ProtectChoice::ThreeFourths);
  if (enables.oneHalf) out.push_back(ProtectChoice::OneHalf);
  out.push_back(ProtectChoice::All);
  return out;
}

std::vector<ConfigField> DecodeConfigWord(std::uint32_t word, const DeviceInfo& device) {
  const std::uint32_t w = word & 0x3FFF;
  const ConfigControls c = ConfigToControls(w, device);
  static constexpr std::string_view kOsc[] = {"LP", "XT", "HS", "RC"};
  std::vector<ConfigField> f;
  f.push_back({"oscillator", std::string(kOsc[static_cast<int>(c.oscillator)]),
               fmt::format("bits 1:0 = {}", Bits(w, 1, 0)), "oscillator",
               std::string(kOsc[static_cast<int>(c.oscillator)])});
  f.push_back({"watchdog timer", OnOff(c.wdt), fmt::format("bit 2 = {}", Bits(w, 2, 2)), "watchdog_timer", c.wdt});
  f.push_back({"power-up timer", OnOff(c.put), fmt::format("bit 3 = {}", Bits(w, 3, 3)), "power_up_timer", c.put});
  if (device.brownOut) {
    const bool bod = ((w >> 6) & 1) != 0;
    f.push_back({"brown-out reset", OnOff(bod), fmt::format("bit 6 = {}", Bits(w, 6, 6)), "brown_out_reset", bod});
  }
  if (device.dataProtect) {
    const bool dp = c.dp.value_or(((w >> 7) & 1) == 0);
    f.push_back({"data protect", OnOff(dp), fmt::format("bit 7 = {}", Bits(w, 7, 7)), "data_protect", dp});
  }
  std::string cpBits;
  switch (device.layout) {
    case ProtectLayout::SingleBit: cpBits = fmt::format("bit 4 = {}", Bits(w, 4, 4)); break;
    case ProtectLayout::DualBit: cpBits = fmt::format("bits 5:4 = {}", Bits(w, 5, 4)); break;
    case ProtectLayout::Mirrored:
      cpBits = fmt::format("bits 13:12, 11:10, 9:8, 5:4 = {} {} {} {}", Bits(w, 13, 12), Bits(w, 11, 10), Bits(w, 9, 8),
                           Bits(w, 5, 4));
      break;
    case ProtectLayout::Full: cpBits = fmt::format("bits 13:4 = {}", Bits(w, 13, 4)); break;
    case ProtectLayout::Rom: cpBits = fmt::format("bits 13:8 = {}, 6:4 = {}", Bits(w, 13, 8), Bits(w, 6, 4)); break;
    case ProtectLayout::None: cpBits = "none on this device"; break;
  }
  f.push_back({"code protection", std::string(ProtectChoiceText(c.protect)), cpBits, "code_protection",
               std::string(ProtectChoiceText(c.protect))});
  return f;
}

std::vector<std::string> ConfigFieldLines(const std::vector<ConfigField>& fields) {
  std::vector<std::string> lines;
  for (const ConfigField& f : fields) lines.push_back(fmt::format("  {:<17} {:<4} ({})", f.name, f.value, f.bits));
  return lines;
}

Json ConfigJson(std::uint32_t word, const std::vector<ConfigField>& fields) {
  Json j = Json::MakeObject();
  j.Set("word", fmt::format("{:04X}", word & 0x3FFF));
  for (const ConfigField& f : fields) j.Set(f.key, f.json);
  return j;
}

}  // namespace vornix::cli

// The configuration word decoded field by field, as the main window's
// controls show it, for info and config.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/json.h"
#include "device/catalogue.h"
#include "device/config_word.h"

namespace vornix::cli {

struct ConfigField {
  std::string name;   // "oscillator"
  std::string value;  // "XT"
  std::string bits;   // "bits 1:0 = 01"
  std::string key;    // JSON key: "oscillator"
  Json json;          // JSON value
};

std::vector<ConfigField> DecodeConfigWord(std::uint32_t word, const DeviceInfo& device);

// "OFF", "3/4", "1/2", "ALL".
std::string_view ProtectChoiceText(ProtectChoice choice);

// The choices the device offers, OFF first.
std::vector<ProtectChoice> OfferedProtectChoices(const DeviceInfo& device);

// Aligned lines "  oscillator        XT    (bits 1:0 = 01)".
std::vector<std::string> ConfigFieldLines(const std::vector<ConfigField>& fields);

// {"word": "3FF9", "oscillator": "XT", ...}
Json ConfigJson(std::uint32_t word, const std::vector<ConfigField>& fields);

}  // namespace vornix::cli

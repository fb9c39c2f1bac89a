// What a failed verify says beyond the first differing word: for each area,
// how many words differ and how many of their bits would have to rise from 0
// to 1 against those that would have to fall from 1 to 0. Programming an
// EPROM part only ever clears bits, so a bit that has to rise there means the
// part was not blank or two areas of the file overlap. Pure: it compares the
// buffer with an image of the part, under the same rules as the verify
// (IDs and reserved words by their low seven bits, the configuration word
// under the device's mask, data EEPROM bytes by their low eight bits).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "link/commands.h"

namespace vornix::cli {

// What was read from the part; an area that was not read is not compared.
struct PartImage {
  std::optional<std::vector<std::uint16_t>> program;  // addresses 0..programTop
  std::optional<DeviceConfigImage> config;
  std::optional<std::vector<std::uint8_t>> eeprom;    // addresses 0..eepromSize-1
};

struct WordDifference {
  int address = 0;          // device word address: 0x0000.., 0x2000.., 0x2100..
  std::uint32_t buffer = 0;
  std::uint32_t part = 0;
  bool operator==(const WordDifference&) const = default;
};

struct AreaDifference {
  std::string area;  // "Program Memory", "ID", "Reserved", "Config Word", "Data EE"
  int compared = 0;  // words compared
  int bitsToRise = 0;
  int bitsToFall = 0;
  std::vector<WordDifference> words;  // in address order
  bool operator==(const AreaDifference&) const = default;
};

// The areas that differ, in verify-list order.
std::vector<AreaDifference> CompareWithPart(const Buffer& buffer, const DeviceInfo& device,
                                            const PartImage& part);

// Digits a word is shown with: four, two for data EEPROM bytes.
std::string WordText(const AreaDifference& area, std::uint32_t value);
std::string AddressText(const AreaDifference& area, int address);

// The report lines, each begun with `title` ("VERIFY"): one per area, the
// EPROM note where bits would have to rise on an EPROM part, and with
// `verbose` one line per differing word.
std::vector<std::string> DifferenceLines(std::string_view title, const std::vector<AreaDifference>& areas,
                                         const DeviceInfo& device, bool verbose);

}  // namespace vornix::cli

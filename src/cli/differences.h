// What a failed verify or programming says beyond the first differing word:
// for each area the operation's deciding compare found failing, how many
// words differ and how many of their bits would have to rise from 0 to 1
// against those that would have to fall from 1 to 0. Programming an EPROM
// part only ever clears bits, so a bit that has to rise there means the part
// was not blank or two areas of the file overlap, unless the part is
// code-protected and its words read scrambled. Pure, over the outcome.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/catalogue.h"
#include "operations/outcome.h"

namespace vornix::cli {

// "Program Memory", "ID", "Reserved", "Config Word", "Data EE".
std::string_view AreaName(Area area);

// Digits a word is shown with: four, two for data EEPROM bytes.
std::string WordText(const AreaDifference& area, std::uint32_t value);
std::string AddressText(int address);

// The report lines, each begun with `title` ("VERIFY"): one per area that
// names words, then the advice (code protection scrambles the words read, or
// on an EPROM part a bit cannot rise), and with `verbose` one line per
// differing word.
std::vector<std::string> DifferenceLines(std::string_view title, const Outcome& outcome, const DeviceInfo& device,
                                         bool verbose);

}  // namespace vornix::cli

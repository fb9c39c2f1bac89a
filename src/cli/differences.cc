/*
 * Turns the failed areas of an outcome into report text, in the order the outcome lists them.
 * DifferenceLines writes the counts of an area first, then at most one line of advice, then the
 * single words if asked, and takes its wording from the small text functions above it. No state is
 * kept between calls.
 */
#include "cli/differences.h"

#include <fmt/format.h>

namespace vornix::cli {

std::string_view AreaName(Area area) {
  switch (area) {
    case Area::ProgramMemory: return "Program Memory";
    case Area::Id: return "ID";
    case Area::Reserved: return "Reserved";
    case Area::ConfigWord: return "Config Word";
    // The switch has no default, so a value outside the enumerators also ends at the shared
    // return.
    case Area::DataEeprom: break;
  }
  return "Data EE";
}

std::string WordText(const AreaDifference& area, std::uint32_t value) {
  // The mask keeps the low byte: 0x3FA5 shows as "A5" here and as "3FA5" in the other areas.
  if (area.area == Area::DataEeprom) return fmt::format("{:02X}", value & 0xFF);
  return fmt::format("{:04X}", value & 0xFFFF);
}

std::string AddressText(int address) { return fmt::format("{:04X}", address); }

std::vector<std::string> DifferenceLines(std::string_view title, const Outcome& outcome, const DeviceInfo& device,
                                         bool verbose) {
  std::vector<std::string> lines;
  auto bits = [](int n) { return fmt::format("{} {}", n, n == 1 ? "bit" : "bits"); };
  for (const AreaDifference& a : outcome.failed) {
    if (a.words.empty()) continue;
    const std::string_view area = AreaName(a.area);
    const int n = static_cast<int>(a.words.size());
    lines.push_back(fmt::format(
        "{}: {}: {} of {} {} differ{}; {} would have to rise from 0 to 1, {} to fall from 1 to 0", title, area, n,
        a.compared, a.compared == 1 ? "word" : "words", n == 1 ? "s" : "", bits(a.bitsToRise), bits(a.bitsToFall)));
    // Tested before the EPROM advice because scrambled words make the count of rising bits
    // meaningless; the other order would blame a part that was not blank.
    if (outcome.protectedRead && a.area == Area::ProgramMemory) {
      lines.push_back(fmt::format(
          "{}: {}: the part is code-protected: its program words read scrambled and cannot be compared", title, area));
    } else if (a.bitsToRise > 0 && device.family == Family::Eprom) {
      lines.push_back(
          fmt::format("{}: {}: an EPROM part cannot raise a bit from 0 to 1 without ultraviolet erasing: "
                      "the part was not blank or the areas overlap",
                      title, area));
    }
    if (verbose) {
      for (const WordDifference& w : a.words)
        lines.push_back(fmt::format("{}: {} {}: buffer {}, part {}", title, area, AddressText(w.address),
                                    WordText(a, w.buffer), WordText(a, w.part)));
    }
  }
  return lines;
}

}  // namespace vornix::cli

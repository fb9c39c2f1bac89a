#include "cli/differences.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

namespace vornix::cli {


std::vector<AreaDifference> CompareWithPart(const Buffer& buffer, const DeviceInfo& device,
                                            const PartImage& part) {
  std::vector<AreaDifference> out;
  auto keep = [&](AreaDifference&& a) {
    if (!a.words.empty()) out.push_back(std::move(a));
  };
  if (part.program) {
    // Program words compare whole, as the verify does: a file can put bits
    // above the fourteen of a word into the buffer, and then it differs.
    AreaDifference a;
    a.area = "Program Memory";
    const int top = std::min<int>(buffer.programTop, static_cast<int>(part.program->size()) - 1);
    for (int addr = 0; addr <= top; ++addr) {
      const auto b = static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(addr)]);
      const std::uint16_t p = (*part.program)[static_cast<std::size_t>(addr)];
      ++a.compared;
      if (b == p) continue;
      a.bitsToRise += std::popcount(static_cast<unsigned>(b & ~p & 0x3FFF));
      a.bitsToFall += std::popcount(static_cast<unsigned>(~b & p & 0x3FFF));
      a.words.push_back({addr, b, p});
    }
    keep(std::move(a));
  }
  if (part.config) {
    AreaDifference id;
    id.area = "ID";
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t b = static_cast<std::uint16_t>(buffer.id[static_cast<std::size_t>(k)]) & 0x7F;
      const std::uint32_t p = part.config->id(k) & 0x7F;
      ++id.compared;
      if (b == p) continue;
      id.bitsToRise += std::popcount(b & ~p);
      id.bitsToFall += std::popcount(~b & p & 0x7F);
      id.words.push_back({0x2000 + k, static_cast<std::uint16_t>(buffer.id[static_cast<std::size_t>(k)]),
                          part.config->id(k)});
    }
    keep(std::move(id));
    AreaDifference rsv;
    rsv.area = "Reserved";
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t b = buffer.reserved[static_cast<std::size_t>(k)] & 0x7F;
      const std::uint32_t p = part.config->reserved(k) & 0x7F;
      ++rsv.compared;
      if (b == p) continue;
      rsv.bitsToRise += std::popcount(b & ~p);
      rsv.bitsToFall += std::popcount(~b & p & 0x7F);
      rsv.words.push_back({0x2004 + k, buffer.reserved[static_cast<std::size_t>(k)], part.config->reserved(k)});
    }
    keep(std::move(rsv));
    if (device.verifyMask) {
      const std::uint32_t mask = *device.verifyMask;
      AreaDifference cfg;
    cfg.area = "Config Word";
      const std::uint32_t b = buffer.config & mask;
      const std::uint32_t p = part.config->config() & mask;
      cfg.compared = 1;
      if (b != p) {
        cfg.bitsToRise = std::popcount(b & ~p);
        cfg.bitsToFall = std::popcount(~b & p & mask);
        cfg.words.push_back({0x2007, buffer.config & 0x3FFF, part.config->config()});
      }
      keep(std::move(cfg));
    }
  }
  if (part.eeprom && HasDataEeprom(device)) {
    AreaDifference ee;
    ee.area = "Data EE";
    const int size = std::min<int>(buffer.eepromSize, static_cast<int>(part.eeprom->size()));
    for (int addr = 0; addr < size; ++addr) {
      // The whole cell against the byte, as the verify compares them.
      const std::uint32_t b = static_cast<std::uint16_t>(buffer.eeprom[static_cast<std::size_t>(addr)]);
      const std::uint32_t p = (*part.eeprom)[static_cast<std::size_t>(addr)];
      ++ee.compared;
      if (b == p) continue;
      ee.bitsToRise += std::popcount(b & ~p & 0xFF);
      ee.bitsToFall += std::popcount(~b & p & 0xFF);
      ee.words.push_back({0x2100 + addr, b, p});
    }
    keep(std::move(ee));
  }
  return out;
}

std::string WordText(const AreaDifference& area, std::uint32_t value) {
  if (area.area == "Data EE") return fmt::format("{:02X}", value & 0xFF);
  return fmt::format("{:04X}", value & 0xFFFF);
}

std::string AddressText(const AreaDifference&, int address) { return fmt::format("{:04X}", address); }

std::vector<std::string> DifferenceLines(std::string_view title, const std::vector<AreaDifference>& areas,
                                         const DeviceInfo& device, bool verbose) {
  std::vector<std::string> lines;
  auto bits = [](int n) { return fmt::format("{} {}", n, n == 1 ? "bit" : "bits"); };
  for (const AreaDifference& a : areas) {
    const int n = static_cast<int>(a.words.size());
    lines.push_back(fmt::format("{}: {}: {} of {} {} differ{}; {} would have to rise from 0 to 1, {} to fall from 1 to 0",
                                title, a.area, n, a.compared, a.compared == 1 ? "word" : "words",
                                n == 1 ? "s" : "", bits(a.bitsToRise), bits(a.bitsToFall)));
    if (a.bitsToRise > 0 && device.family == Family::Eprom)
      lines.push_back(fmt::format(
          "{}: {}: an EPROM part cannot raise a bit from 0 to 1 without ultraviolet erasing: "
          "the part was not blank or the areas overlap",
          title, a.area));
    if (verbose) {
      for (const WordDifference& w : a.words)
        lines.push_back(fmt::format("{}: {} {}: buffer {}, part {}", title, a.area, AddressText(a, w.address),
                                    WordText(a, w.buffer), WordText(a, w.part)));
    }
  }
  return lines;
}

}  // namespace vornix::cli

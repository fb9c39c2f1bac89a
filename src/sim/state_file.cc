/*
 * Turns a simulated part into a text of keyword lines with hex values, and back, and keeps that
 * text in a file. Saving formats the whole part before writing anything. Loading reads the file up
 * to a size limit and parses it into a new part, which is handed out only if every line up to the
 * end mark was accepted. Parse errors carry a line number, and loading adds the path and a way to
 * start afresh.
 */
#include "sim/state_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "platform/files.h"
#include "platform/input_file.h"

namespace vornix::sim {

namespace {

constexpr std::string_view kHeader = "VORNIX SIMULATED PART 1";
constexpr int kPerLine = 16;

// The fields are views into the line, so they are valid only as long as the text behind it. Runs
// of blanks and tabs count as one separator, and no field is ever empty.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    const std::size_t start = p;
    while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
    if (p > start) out.push_back(line.substr(start, p - start));
  }
  return out;
}

// The whole field must be hex digits: "0x10" is refused because parsing stops at the x, and a sign
// or an overflowing number fails too.
std::optional<unsigned> Hex(std::string_view s, unsigned max) {
  unsigned v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v > max) return std::nullopt;
  return v;
}

}  // namespace

// Writes the lines in the form ParseState reads, the header first and "end" last so that a cut-off
// file can be told from a whole one.
std::string FormatState(const PartModel& part) {
  std::string out;
  out += kHeader;
  out += "\n";
  out += fmt::format("part {}\n", part.device().name);
  out += fmt::format("config {:04X}\n", part.ReadConfig());
  out +=
      fmt::format("id {:04X} {:04X} {:04X} {:04X}\n", part.ReadId(0), part.ReadId(1), part.ReadId(2), part.ReadId(3));
  out +=
      fmt::format("reserved {:04X} {:04X} {:04X}\n", part.ReadReserved(0), part.ReadReserved(1), part.ReadReserved(2));
  for (int a = 0; a < part.programWords(); a += kPerLine) {
    out += fmt::format("program {:04X}", a);
    // The second test shortens the last row when the size is no multiple of 16: 20 words would
    // give rows of 16 and 4.
    for (int i = a; i < a + kPerLine && i < part.programWords(); ++i) out += fmt::format(" {:04X}", part.RawProgram(i));
    out += "\n";
  }
  for (int a = 0; a < part.eepromBytes(); a += kPerLine) {
    out += fmt::format("eeprom {:04X}", a);
    for (int i = a; i < a + kPerLine && i < part.eepromBytes(); ++i) out += fmt::format(" {:02X}", part.ReadEeprom(i));
    out += "\n";
  }
  out += "end\n";
  return out;
}

// Starts from a new PartModel, so cells the text does not mention keep the values that model
// begins with. When a cell or word is given twice, the later line wins.
Result<PartModel, std::string> ParseState(std::string_view text, const DeviceInfo& device) {
  PartModel part(device);
  int lineNo = 0;
  bool header = false, named = false, ended = false;
  std::size_t p = 0;
  while (p < text.size() && !ended) {
    std::size_t nl = text.find('\n', p);
    // The last line may lack its newline; p then ends up past the text and the loop stops.
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(p, nl - p);
    p = nl + 1;
    ++lineNo;
    // Accepts CRLF files. It must come before the header test, which compares the whole line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto bad = [&](std::string_view what) { return Fail(fmt::format("line {}: {}", lineNo, what)); };

    // The header has to be the very first line; even a blank line or a comment ahead of it is
    // refused.
    if (!header) {
      if (line != kHeader) return bad(fmt::format("not a simulated-part state file (expected '{}')", kHeader));
      header = true;
      continue;
    }
    const auto f = Fields(line);
    if (f.empty() || f[0].starts_with("#")) continue;
    const std::string_view key = f[0];
    if (key == "end") {
      // Ends the loop, so whatever follows this line is not looked at.
      ended = true;
    } else if (key == "part") {
      if (f.size() != 2) return bad("expected 'part NAME'");
      // The comparison is exact, including case, and guards against loading the contents into a
      // part of another type.
      if (f[1] != device.name)
        return bad(fmt::format("the file holds a {}, not a {} (give part={} or use another state file)", f[1],
                               device.name, f[1]));
      named = true;
    } else if (key == "config") {
      if (f.size() != 2) return bad("expected 'config WORD'");
      const auto w = Hex(f[1], 0x3FFF);
      if (!w) return bad("the configuration word must be hex, at most 3FFF");
      part.SetRawConfig(static_cast<std::uint16_t>(*w));
    } else if (key == "id" || key == "reserved") {
      const std::size_t n = key == "id" ? 4 : 3;
      if (f.size() != n + 1) return bad(fmt::format("expected '{}' and {} words", key, n));
      for (std::size_t k = 0; k < n; ++k) {
        const auto w = Hex(f[k + 1], 0x3FFF);
        if (!w) return bad("words must be hex, at most 3FFF");
        if (key == "id")
          part.SetRawId(static_cast<int>(k), static_cast<std::uint16_t>(*w));
        else
          part.SetRawReserved(static_cast<int>(k), static_cast<std::uint16_t>(*w));
      }
    } else if (key == "program" || key == "eeprom") {
      const bool program = key == "program";
      const int size = program ? part.programWords() : part.eepromBytes();
      if (f.size() < 2) return bad(fmt::format("expected '{} ADDRESS' and values", key));
      const auto start = Hex(f[1], 0xFFFF);
      if (!start) return bad("the address must be hex");
      // Two of the fields are the key and the address. In a memory of 1024 words, a row at 03F8
      // with 16 values gives 1016 + 18 - 2 = 1032 and is refused. Checking the whole row here
      // keeps every address in the loop below within range.
      if (static_cast<int>(*start) + static_cast<int>(f.size()) - 2 > size)
        return bad(fmt::format("runs past the {}'s {} of {} cells", device.name,
                               program ? "program memory" : "data EEPROM", size));
      for (std::size_t i = 2; i < f.size(); ++i) {
        const auto v = Hex(f[i], program ? 0x3FFF : 0xFF);
        if (!v) return bad(program ? "words must be hex, at most 3FFF" : "bytes must be hex, at most FF");
        const int a = static_cast<int>(*start + i - 2);
        if (program)
          part.SetRawProgram(a, static_cast<std::uint16_t>(*v));
        else
          part.SetRawEeprom(a, static_cast<std::uint8_t>(*v));
      }
    } else {
      return bad(fmt::format("unknown line '{}'", key));
    }
  }
  // Only an empty text gets here without a header, as a wrong first line has already returned.
  if (!header) return Fail(std::string("the file is empty"));
  if (!named) return Fail(std::string("the file does not say which part it holds (no 'part' line)"));
  if (!ended) return Fail(std::string("the file ends early (no 'end' line)"));
  // Filling the part from its file is not a change, and a flag left set would make the simulator
  // report one.
  part.ClearChanged();
  return part;
}

// Has three outcomes: a part, an empty optional when there is no such file, which is no error, and
// a refusal for everything else.
Result<std::optional<PartModel>, std::string> LoadStateFile(const std::string& path, const DeviceInfo& device) {
  // How to get going again when the file is of no use, said with every refusal.
  const auto refused = [&path](const std::string& why) {
    return fmt::format(
        "state file {}: {}; add erased to --simulate to start afresh with an erased part "
        "(the file is then replaced)",
        path, why);
  };
  auto file = InputFile::Open(path);
  if (!file) {
    if (file.error().number == runtime_error::kFileNotFound) return std::optional<PartModel>();
    return Fail(refused(file.error().text));
  }
  // A state file is a few tens of kilobytes; reading stops well past that.
  std::string text;
  std::array<char, 4096> chunk{};
  std::istream& in = (*file)->stream();
  while (in) {
    // The last read usually comes up short and sets the fail state, yet its bytes still count, so
    // gcount() is appended before the loop tests the stream again.
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so no more than one chunk beyond the limit is ever held.
    if (text.size() > kMaxStateFileBytes) return Fail(refused("it is larger than any state file"));
  }
  // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
  // finish.
  if (in.bad()) return Fail(refused("it cannot be read"));
  auto parsed = ParseState(text, device);
  if (!parsed) return Fail(refused(parsed.error()));
  return std::optional<PartModel>(std::move(parsed).value());
}

Result<void, std::string> SaveStateFile(const std::string& path, const PartModel& part) {
  // The call yields a value only on failure, and its text becomes the reason in the message.
  if (auto e = WriteFileAtomically(path, FormatState(part)))
    return Fail(fmt::format("state file {}: {}", path, e->text));
  return Ok();
}

}  // namespace vornix::sim

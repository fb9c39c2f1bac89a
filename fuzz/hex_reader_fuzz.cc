// The HEX reader, both loads: the full load on a part with data EEPROM
// (16C84) and on the largest part without (16C74), and the data EEPROM page
// load. Any bytes load without a crash, a write outside the tables, a leak or
// undefined behaviour; a load either finishes or has an error; a damaged
// line is shown without control characters; and whatever a full load put in
// the buffer saves to a file that holds exactly that.
//
// Speed: the buffers and the streams live across inputs, and the round trip
// (a whole file formatted, then read: twenty times the cost of a load under
// the coverage hooks) is done only for a load that put something in the
// buffer, and only for one such input in 32, picked by a hash of the input so
// that an input always does the same. The writer takes no branch that
// depends on the cells, so the inputs left out would add no coverage, only
// more values; the file is checked by a decoder of this target's own, free of
// the hooks, and one round trip in four also loads it back through the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "fuzz/fuzz_input.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"

namespace {

using vornix::fuzz::Check;

constexpr unsigned kRoundTripOneIn = 32;
constexpr unsigned kLoadBackOneIn = 4;

struct Load {
  const vornix::DeviceInfo& device;
  bool eepromPage;
  vornix::Buffer buffer;

  Load(const char* deviceName, bool page) : device(*vornix::FindDeviceByName(deviceName)), eepromPage(page) {
    buffer.programTop = static_cast<std::int16_t>(device.programWords - 1);
  }
};

struct Targets {
  Load loads[3] = {{"16C84", false}, {"16C84", true}, {"16C74", false}};
  vornix::Buffer back;
  vornix::fuzz::InputStream input, again;
};

Targets& State() {
  static Targets* targets = new Targets;  // never destroyed: no exit-time order to mind
  return *targets;
}

// A message's lines are joined by CR LF; nothing else in it may be a control.
bool HasControlsBetweenLines(std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(vornix::kNewline, start);
    if (vornix::fuzz::HasControlCharacters(text.substr(start, end - start))) return true;
    if (end == std::string_view::npos) return false;
    start = end + 2;
  }
}

bool ProgramTouched(const vornix::Buffer& b) {
  for (int a = 0; a <= b.programTop; ++a)
    if (b.program[static_cast<std::size_t>(a)] != vornix::kErasedWord) return true;
  return false;
}

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The writer's file, record by record: upper-case digits, CR LF, sound
// checksums, program records in address order from 0 with eight words, and
// cells that are the buffer's (words as 16 bits, the ID's low seven bits, the
// configuration word's 14, data EEPROM bytes).
void CheckWrittenFile(std::string_view text, const Load& load) {
  const vornix::Buffer& b = load.buffer;
  const unsigned words = static_cast<unsigned>(b.programTop) + 1;
  unsigned nextProgram = 0, eepromRecords = 0;
  bool id = false, config = false, end = false;
  std::size_t p = 0;
  while (p < text.size()) {
    Check(!end, "nothing follows the end record");
    const std::size_t eol = text.find("\r\n", p);
    Check(eol != std::string_view::npos, "every record ends with CR LF");
    const std::string_view line = text.substr(p, eol - p);
    p = eol + 2;
    Check(line.size() >= 11 && line[0] == ':' && line.size() % 2 == 1, "a record's shape");
    std::uint8_t bytes[260];
    const std::size_t n = (line.size() - 1) / 2;
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int hi = Digit(line[1 + 2 * i]), lo = Digit(line[2 + 2 * i]);
      Check(hi >= 0 && lo >= 0, "upper-case hexadecimal digits");
      bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
      sum += bytes[i];
    }
    Check(sum % 256 == 0, "a sound checksum");
    const unsigned count = bytes[0], address = bytes[1] * 256u + bytes[2], type = bytes[3];
    Check(n == count + 5, "the count matches the data");
    const std::uint8_t* data = bytes + 4;
    const auto word = [&](unsigned k) { return static_cast<unsigned>(data[2 * k] | (data[2 * k + 1] << 8)); };
    if (type == 0x01) {
      Check(count == 0 && address == 0, "the end record");
      end = true;
    } else if (address == 0x4000) {
      Check(count == 8 && !id, "one ID record");
      for (unsigned k = 0; k < 4; ++k)
        Check((word(k) & 0x7F) == (static_cast<unsigned>(b.id[k]) & 0x7F), "the ID is the buffer's");
      id = true;
    } else if (address == 0x400E) {
      Check(count == 2 && !config, "one configuration record");
      Check(word(0) == (b.config & 0x3FFF), "the configuration word is the buffer's");
      config = true;
    } else if (address >= 0x4200) {
      Check(vornix::HasDataEeprom(load.device) && count == 16 && address == 0x4200 + 16 * eepromRecords,
            "data EEPROM records in order");
      for (unsigned k = 0; k < 8; ++k)
        Check(word(k) == (static_cast<unsigned>(b.eeprom[8 * eepromRecords + k]) & 0xFF),
              "data EEPROM bytes are the buffer's");
      ++eepromRecords;
    } else {
      Check(type == 0 && address == 2 * nextProgram && count == 16 && nextProgram < words, "program records in order");
      for (unsigned k = 0; k < 8; ++k)
        Check(word(k) == static_cast<std::uint16_t>(b.program[nextProgram + k]), "program words are the buffer's");
      nextProgram += 8;
    }
  }
  Check(end && id && config && nextProgram == words, "the whole part is in the file");
  Check(eepromRecords == (vornix::HasDataEeprom(load.device) ? 8u : 0u), "all data EEPROM cells are in the file");
}

void LoadBack(Targets& t, std::string_view text, const Load& load) {
  const vornix::Buffer& b = load.buffer;
  t.back.programTop = b.programTop;
  vornix::HexLoadResult r = vornix::LoadHexFile("FUZZ.HEX", t.again.Over(text), t.back, load.device, false);
  Check(r.finished && !r.error && !r.damagedRecord && !r.truncated, "the writer's file loads cleanly");
  for (int a = 0; a <= b.programTop; ++a)
    Check(t.back.program[static_cast<std::size_t>(a)] == b.program[static_cast<std::size_t>(a)],
          "program words read back");
  Check(t.back.config == (b.config & 0x3FFF), "the configuration word reads back");
  for (std::size_t n = 0; n < 4; ++n) Check(t.back.idText[n] == b.idText[n], "the ID reads back");
  if (vornix::HasDataEeprom(load.device))
    for (std::size_t c = 0; c < 64; ++c) Check(t.back.eeprom[c] == (b.eeprom[c] & 0xFF), "data EEPROM bytes read back");
}

unsigned Hash(std::string_view text) {
  unsigned h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Targets& t = State();
  const std::string_view text = vornix::fuzz::AsText(data, size);
  const unsigned hash = Hash(text);
  for (Load& load : t.loads) {
    // The page load erases nothing: start it from the same state each time,
    // so that an input always does the same.
    if (load.eepromPage) load.buffer.eeprom.fill(vornix::kErasedEepromByte);
    vornix::HexLoadResult r =
        vornix::LoadHexFile("FUZZ.HEX", t.input.Over(text), load.buffer, load.device, load.eepromPage);
    Check(r.error.has_value() != r.finished, "a load either finishes or has an error");
    Check(!r.damagedRecord || r.damagedLine >= 1, "a damaged record has its line");
    if (r.damagedRecord)
      Check(!HasControlsBetweenLines(r.damagedRecord->text), "the damaged line is shown without controls");
    if (!r.finished || load.eepromPage) continue;
    if (hash % kRoundTripOneIn != 0) continue;
    if (!(r.configLoaded || r.idChanged || r.eepromRecordFound || ProgramTouched(load.buffer))) continue;
    const std::string written = vornix::FormatHexRecords(load.buffer, load.device, false);
    CheckWrittenFile(written, load);
    if (hash / kRoundTripOneIn % kLoadBackOneIn == 0) LoadBack(t, written, load);
  }
  return 0;
}

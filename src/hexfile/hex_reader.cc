#include "hexfile/hex_reader.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/printable.h"
#include "buffer/buffer_ops.h"
#include "hexfile/hex_record.h"

namespace vornix {
namespace {

using hexrecord::kConfigWordAddress;
using hexrecord::kEepromWordAddress;
using hexrecord::kEndRecordType;
using hexrecord::kIdWordAddress;

// Only these data EEPROM record addresses are taken: one record of eight
// bytes each, as the writer lays them out.
bool IsEepromRecordAddress(unsigned wordAddress) {
  return wordAddress >= kEepromWordAddress && wordAddress <= kEepromWordAddress + 0x38 &&
         (wordAddress - kEepromWordAddress) % 8 == 0;
}

// Extended address and start address records (types 02 to 05, as INHX32
// files carry them) hold no data.
bool IsAddressRecord(unsigned type) { return type >= 0x02 && type <= 0x05; }

// One record line, read once.
struct Record {
  std::string_view line;
  hexrecord::RecordBytes bytes;

  unsigned count() const { return bytes.Pair(0); }
  unsigned wordAddress() const { return hexrecord::Field(line, 3, 4) / 2; }
  unsigned type() const { return bytes.Pair(3); }
  // word(i): data byte 2i as high byte, data byte 2i - 1 as low byte.
  unsigned Word(unsigned i) const { return bytes.DataByte(2 * i) * 256 + bytes.DataByte(2 * i - 1); }
};

// Reads the file line by line, with CR LF or LF line ends, and keeps the
// first record line that is not sound. A line is read into a fixed buffer:
// a file without line ends (a gigabyte of junk, a device) costs no more
// memory than a record, and a line longer than any record ends the load.
class RecordLines {
 public:
  explicit RecordLines(std::istream& in) : in_(in) {}

  // The next line that starts with ":"; nullptr at the end of the file, on a
  // read error (failed()) and on a line too long for a record (tooLongLine()).
  const Record* Next() {
    for (;;) {
      in_.getline(line_, sizeof line_);
      if (in_.bad()) return nullptr;
      std::size_t length = static_cast<std::size_t>(in_.gcount());
      // gcount counts the line feed that ended the line, when there was one.
      if (!in_.fail() && !in_.eof() && length > 0) --length;
      if (length == 0 && in_.fail()) return nullptr;  // the end of the file
      ++number_;
      if (length > 0 && line_[length - 1] == '\r') --length;
      if (length > hexrecord::kLongestRecordLine) {
        tooLongLine_ = number_;
        return nullptr;
      }
      if (length == 0 || line_[0] != ':') continue;
      record_.line = std::string_view(line_, length);
      record_.bytes.Read(record_.line);
      if (damagedLine_ == 0 && !record_.bytes.sound()) {
        damagedLine_ = number_;
        damagedText_ = record_.line;
      }
      return &record_;
    }
  }

  bool failed() const { return in_.bad(); }
  int tooLongLine() const { return tooLongLine_; }
  int damagedLine() const { return damagedLine_; }
  const std::string& damagedText() const { return damagedText_; }

 private:
  std::istream& in_;
  // The longest record, its CR, one character more to tell a line that is
  // too long, and the terminating NUL that getline stores.
  char line_[hexrecord::kLongestRecordLine + 3];
  Record record_;
  int number_ = 0;
  int tooLongLine_ = 0;
  int damagedLine_ = 0;
  std::string damagedText_;
};

// Why a load stopped before the end of its file, if it did for a reason of
// the file's own (a read error, a line no record can be).
std::optional<RunTimeError> StopError(const RecordLines& lines) {
  if (lines.failed()) return RunTimeErrorFor(runtime_error::kDeviceIoError);
  if (lines.tooLongLine() != 0) return LineTooLongError(lines.tooLongLine());
  return std::nullopt;
}

// Data EEPROM record: cells base to base + count \ 2 - 1. False (error 9)
// once a cell past the table's end is reached; the cells before it are kept.
bool StoreEepromRecord(const Record& line, unsigned wordAddress, Buffer& buffer) {
  unsigned base = wordAddress - kEepromWordAddress;
  for (unsigned j = 1; j <= line.count() / 2; ++j) {
    unsigned cell = base + j - 1;
    if (cell >= static_cast<unsigned>(kEepromCells)) return false;
    buffer.eeprom[cell] = static_cast<std::int16_t>(line.Word(j));
  }
  return true;
}

void Finish(HexLoadResult& result, const RecordLines& lines, bool tone) {
  result.finished = true;
  if (tone) result.tone = HexTone{};
  if (lines.damagedLine() != 0) {
    result.damagedLine = lines.damagedLine();
    result.damagedRecord = DamagedRecordWarning(lines.damagedLine(), lines.damagedText());
  }
}

void LoadDataEeprom(HexSource& source, Buffer& buffer, HexLoadResult& result) {
  result.kind = HexLoadKind::DataEeprom;
  auto in = source.Open();
  if (!in) {
    result.error = in.error();
    return;
  }
  RecordLines lines(**in);
  while (const Record* record = lines.Next()) {
    const Record& line = *record;
    const unsigned count = line.count(), type = line.type(), wordAddress = line.wordAddress();
    if (IsAddressRecord(type)) continue;
    if (!IsEepromRecordAddress(wordAddress)) continue;
    result.eepromRecordFound = true;
    if (count == 0 || type == kEndRecordType) break;
    if (!StoreEepromRecord(line, wordAddress, buffer)) {
      result.error = RunTimeErrorFor(runtime_error::kSubscriptOutOfRange);
      return;
    }
  }
  if (auto error = StopError(lines)) {
    result.error = std::move(error);
    return;
  }
  Finish(result, lines, result.eepromRecordFound);
}

void LoadProgram(HexSource& source, Buffer& buffer, const DeviceInfo& device,
                 HexLoadResult& result) {
  result.kind = HexLoadKind::Program;
  const bool dataEeprom = HasDataEeprom(device);
  // Open before erasing: a file that cannot be opened (a recent file since
  // deleted, a typing error) must not cost the person the buffer.
  auto in = source.Open();
  if (!in) {
    result.error = in.error();
    return;
  }
  // The checksum that EraseProgram asks for is recomputed by the caller once
  // the load has finished.
  if (dataEeprom) EraseEeprom(buffer);
  EraseProgram(buffer);
  const unsigned top = static_cast<unsigned>(buffer.programTop);
  RecordLines lines(**in);
  while (const Record* record = lines.Next()) {
    const Record& line = *record;
    const unsigned count = line.count(), type = line.type(), wordAddress = line.wordAddress();
    if (IsAddressRecord(type)) continue;
    if (wordAddress > top && wordAddress < kIdWordAddress) {
      result.messages.push_back(TruncationWarning(device.name));
      result.truncated = true;
      break;
    }
    if (count == 0 || type == kEndRecordType) break;
    const unsigned words = count / 2;
    if (words == 0) continue;

    if (wordAddress == kIdWordAddress) {
      for (unsigned n = 0; n < 4; ++n) {
        unsigned w = line.Word(n + 1);
        buffer.id[n] = static_cast<std::int16_t>(w);
        buffer.idText[n] = IdTextOf(static_cast<std::int16_t>(w & 0x7F));
      }
      result.idChanged = true;
    } else if (wordAddress == kConfigWordAddress) {
      buffer.config = line.Word(1);
      result.configLoaded = true;
    } else if (dataEeprom && IsEepromRecordAddress(wordAddress)) {
      result.eepromRecordFound = true;
      if (!StoreEepromRecord(line, wordAddress, buffer)) {
        result.error = RunTimeErrorFor(runtime_error::kSubscriptOutOfRange);
        return;
      }
    } else if (wordAddress < kIdWordAddress) {
      for (unsigned i = 1; i <= words; ++i) {
        unsigned cell = wordAddress + i - 1;
        if (cell >= static_cast<unsigned>(kProgramCells)) {
          result.error = RunTimeErrorFor(runtime_error::kSubscriptOutOfRange);
          return;
        }
        buffer.program[cell] = static_cast<std::int16_t>(line.Word(i));
      }
    }
    // Any other address (reserved words, past the data EEPROM, byte
    // addresses from 0x8000 up) is ignored.
  }
  if (auto error = StopError(lines)) {
    result.error = std::move(error);
    return;
  }
  Finish(result, lines, true);
}

// A source over a stream that is already open.
class StreamSource : public HexSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  Result<std::istream*, RunTimeError> Open() override { return &in_; }

 private:
  std::istream& in_;
};

}  // namespace

HexMessage ExtensionWarning() { return {"WARNING", "Expecting '.HEX' file extension.", true}; }

HexMessage TruncationWarning(std::string_view deviceName) {
  std::string name = AsciiUpper(deviceName);
  return {"WARNING",
          fmt::format("File size exceeds the PIC{}'s memory limits.{}File will be truncated to "
                      "fit the PIC{}.",
                      name, kNewline, name),
          true};
}

HexMessage DamagedRecordWarning(int lineNumber, std::string_view line) {
  // Keep the box inside the screen and free of control characters.
  constexpr std::size_t kShown = 60;
  std::string shown = Printable(line.substr(0, kShown));
  if (line.size() > kShown) shown += "...";
  return {"WARNING",
          fmt::format("Line {} is not a valid HEX record:{}{}{}It has a wrong checksum or a "
                      "character that is not{}a hexadecimal digit, and was loaded as it reads.",
                      lineNumber, kNewline, shown, kNewline, kNewline),
          true};
}

RunTimeError LineTooLongError(int lineNumber) {
  return {runtime_error::kLineBufferOverflow,
          fmt::format("Line {} is longer than any HEX record; the load stopped there.", lineNumber)};
}

HexLoadResult LoadHexFile(std::string_view fileName, HexSource& source, Buffer& buffer,
                          const DeviceInfo& device, bool eepromPageShowing, HexNameRule names) {
  HexLoadResult result;
  result.fileName = AsciiUpper(fileName);
  if (names == HexNameRule::HexExtension && result.fileName.find(".HEX") == std::string::npos) {
    result.messages.push_back(ExtensionWarning());
    return result;
  }
  if (HasDataEeprom(device) && eepromPageShowing)
    LoadDataEeprom(source, buffer, result);
  else
    LoadProgram(source, buffer, device, result);
  return result;
}

HexLoadResult LoadHexFile(std::string_view fileName, std::istream& in, Buffer& buffer,
                          const DeviceInfo& device, bool eepromPageShowing, HexNameRule names) {
  StreamSource source(in);
  return LoadHexFile(fileName, source, buffer, device, eepromPageShowing, names);
}

}  // namespace vornix

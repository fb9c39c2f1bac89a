#include "hexfile/hex_reader.h"

#include <optional>
#include <string>

#include <fmt/format.h>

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

// Byte addresses of the tables in the file. A data EEPROM cell takes the
// even byte of its pair; the odd byte is the unused high half.
constexpr unsigned kIdByte = 2 * kIdWordAddress;           // 0x4000-0x4007
constexpr unsigned kConfigByte = 2 * kConfigWordAddress;   // 0x400E-0x400F
constexpr unsigned kEepromByte = 2 * kEepromWordAddress;   // 0x4200 upward
constexpr unsigned kEepromAreaEnd = kEepromByte + 2 * 64;  // the 64 cells of a part
constexpr unsigned kEepromTableEnd = kEepromByte + 2 * kEepromCells;

// A record counts as a data EEPROM record when it starts among the 64 cells.
bool StartsInEeprom(unsigned byteAddress) { return byteAddress >= kEepromByte && byteAddress < kEepromAreaEnd; }

// A 14-bit cell with one of its bytes replaced: the byte at an even file
// address is the low half, at an odd one the high half. Bits 14 and 15 are
// cut, since no part holds them and a verify could never pass.
std::int16_t WithByte(std::int16_t cell, unsigned byteAddress, unsigned value) {
  unsigned word = static_cast<std::uint16_t>(cell);
  word = (byteAddress & 1) ? (word & 0x00FF) | (value << 8) : (word & 0xFF00) | value;
  return static_cast<std::int16_t>(word & 0x3FFF);
}

// Extended address and start address records (types 02 to 05, as INHX32
// files carry them) hold no data.
bool IsAddressRecord(unsigned type) { return type >= 0x02 && type <= 0x05; }

// One record line, read once.
struct Record {
  std::string_view line;
  hexrecord::RecordBytes bytes;

  unsigned count() const { return bytes.Pair(0); }
  unsigned byteAddress() const { return hexrecord::Field(line, 3, 4); }
  unsigned wordAddress() const { return byteAddress() / 2; }
  unsigned type() const { return bytes.Pair(3); }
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

// What a record's bytes changed.
struct Stored {
  bool id = false;
  bool config = false;
  bool eeprom = false;  // a data EEPROM record: it starts among the cells or puts a byte there
};

// Puts every data byte of the record at its own byte address: program words
// below 0x4000, the ID at 0x4000-0x4007, the configuration word at
// 0x400E-0x400F, data EEPROM cells from 0x4200 (only where the device has
// them, and only those with eepromOnly). Bytes at any other address are
// ignored. False (error 9) at a byte past the end of a table; the bytes
// before it are kept.
bool StoreRecord(const Record& line, Buffer& buffer, bool dataEeprom, bool eepromOnly, Stored& stored) {
  const unsigned start = line.byteAddress();
  const bool eepromRecord = StartsInEeprom(start);
  if (dataEeprom && eepromRecord) stored.eeprom = true;
  for (unsigned k = 1; k <= line.count(); ++k) {
    const unsigned at = start + k - 1, value = line.bytes.DataByte(k);
    if (at >= kEepromByte) {
      // A record that starts among the cells and runs past the table is an
      // error; one that starts past them is not about the data EEPROM.
      if (!dataEeprom || (at >= kEepromAreaEnd && !eepromRecord)) continue;
      if (at >= kEepromTableEnd) return false;
      stored.eeprom = true;
      if (at & 1) continue;
      buffer.eeprom[(at - kEepromByte) / 2] = static_cast<std::int16_t>(value);
    } else if (eepromOnly) {
      continue;
    } else if (at < kIdByte) {
      const unsigned cell = at / 2;
      if (cell >= static_cast<unsigned>(kProgramCells)) return false;
      buffer.program[cell] = WithByte(buffer.program[cell], at, value);
    } else if (at < kIdByte + 8) {
      const unsigned n = (at - kIdByte) / 2;
      buffer.id[n] = WithByte(buffer.id[n], at, value);
      buffer.idText[n] = IdTextOf(static_cast<std::int16_t>(buffer.id[n] & 0x7F));
      stored.id = true;
    } else if (at >= kConfigByte && at < kConfigByte + 2) {
      buffer.config = static_cast<std::uint16_t>(WithByte(static_cast<std::int16_t>(buffer.config), at, value));
      stored.config = true;
    }
    // The reserved words and the gaps between the tables are not loaded.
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
    if (IsAddressRecord(line.type())) continue;
    // A count of 0 or the end type ends this load only at a data EEPROM
    // address; the end record at address 0 is passed over like any other.
    if (line.count() == 0 || line.type() == kEndRecordType) {
      if (!StartsInEeprom(line.byteAddress())) continue;
      result.eepromRecordFound = true;
      break;
    }
    Stored stored;
    const bool ok = StoreRecord(line, buffer, true, true, stored);
    result.eepromRecordFound |= stored.eeprom;
    if (!ok) {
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

void LoadProgram(HexSource& source, Buffer& buffer, const DeviceInfo& device, HexLoadResult& result) {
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
    Stored stored;
    const bool ok = StoreRecord(line, buffer, dataEeprom, false, stored);
    result.idChanged |= stored.id;
    result.configLoaded |= stored.config;
    result.eepromRecordFound |= stored.eeprom;
    if (!ok) {
      result.error = RunTimeErrorFor(runtime_error::kSubscriptOutOfRange);
      return;
    }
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

HexLoadResult LoadHexFile(std::string_view fileName, HexSource& source, Buffer& buffer, const DeviceInfo& device,
                          bool eepromPageShowing, HexNameRule names) {
  HexLoadResult result;
  // The name keeps its case (it is the file the person picked); ".HEX" may
  // be written in any case.
  result.fileName = std::string(fileName);
  if (names == HexNameRule::HexExtension && AsciiUpper(fileName).find(".HEX") == std::string::npos) {
    result.messages.push_back(ExtensionWarning());
    return result;
  }
  if (HasDataEeprom(device) && eepromPageShowing)
    LoadDataEeprom(source, buffer, result);
  else
    LoadProgram(source, buffer, device, result);
  return result;
}

HexLoadResult LoadHexFile(std::string_view fileName, std::istream& in, Buffer& buffer, const DeviceInfo& device,
                          bool eepromPageShowing, HexNameRule names) {
  StreamSource source(in);
  return LoadHexFile(fileName, source, buffer, device, eepromPageShowing, names);
}

}  // namespace vornix

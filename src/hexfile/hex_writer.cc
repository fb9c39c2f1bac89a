#include "hexfile/hex_writer.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "hexfile/hex_record.h"

namespace vornix {
namespace {

using hexrecord::kDataRecordType;
using hexrecord::kEndRecordType;
constexpr unsigned kIdByteAddress = 2 * hexrecord::kIdWordAddress;
constexpr unsigned kConfigByteAddress = 2 * hexrecord::kConfigWordAddress;
constexpr unsigned kEepromByteAddress = 2 * hexrecord::kEepromWordAddress;
constexpr int kWordsPerRecord = 8;
constexpr int kEepromRecordCells = 64;

std::uint8_t Low(unsigned v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t High(unsigned v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }

void AppendEepromRecords(std::string& out, const Buffer& buffer) {
  // All 64 cells, whatever eepromSize says. A cell above 0xFF (only a HEX
  // file can put one there) keeps its low byte.
  for (int first = 0; first < kEepromRecordCells; first += kWordsPerRecord) {
    std::array<std::uint8_t, 2 * kWordsPerRecord> data{};
    for (int k = 0; k < kWordsPerRecord; ++k) {
      data[2 * k] = Low(static_cast<std::uint16_t>(buffer.eeprom[first + k]));
      data[2 * k + 1] = 0x00;
    }
    hexrecord::AppendRecord(out, kEepromByteAddress + 2 * first, kDataRecordType, data);
  }
}

void AppendEndRecord(std::string& out) { hexrecord::AppendRecord(out, 0, kEndRecordType, {}); }

}  // namespace

HexMessage OverwriteQuestionMessage() { return {" WARNING: File exists ", "Do you want to overwrite the file?", true}; }

std::string FormatHexRecords(const Buffer& buffer, const DeviceInfo& device, bool eepromPageShowing) {
  std::string out;
  const int words = buffer.programTop + 1;
  out.reserve(static_cast<std::size_t>(words / kWordsPerRecord + 12) * 45);
  if (eepromPageShowing) {
    AppendEepromRecords(out, buffer);
    AppendEndRecord(out);
    return out;
  }

  // Every device's size is a multiple of eight words; a shorter last group
  // would get a record of its own length.
  for (int first = 0; first < words && first < kProgramCells; first += kWordsPerRecord) {
    std::array<std::uint8_t, 2 * kWordsPerRecord> data{};
    int n = 0;
    for (; n < kWordsPerRecord && first + n < words && first + n < kProgramCells; ++n) {
      auto w = static_cast<std::uint16_t>(buffer.program[first + n]);
      data[2 * n] = Low(w);
      data[2 * n + 1] = High(w);
    }
    hexrecord::AppendRecord(out, static_cast<unsigned>(2 * first), kDataRecordType,
                            std::span<const std::uint8_t>(data.data(), 2 * n));
  }

  std::array<std::uint8_t, 8> id{};
  for (int n = 0; n < 4; ++n) {
    id[2 * n] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(buffer.id[n]) & 0xFF) | 0x80);
    id[2 * n + 1] = 0x3F;
  }
  hexrecord::AppendRecord(out, kIdByteAddress, kDataRecordType, id);

  if (HasDataEeprom(device)) AppendEepromRecords(out, buffer);

  const unsigned config = buffer.config & 0x3FFF;
  const std::array<std::uint8_t, 2> cfg{Low(config), High(config)};
  hexrecord::AppendRecord(out, kConfigByteAddress, kDataRecordType, cfg);

  AppendEndRecord(out);
  return out;
}

HexSaveResult SaveHexFile(std::string_view fileName, HexSink& sink, const Buffer& buffer, const DeviceInfo& device,
                          bool eepromPageShowing, bool confirmOverwrite, const OverwriteQuestion& ask) {
  HexSaveResult result;
  result.fileName = std::string(fileName);  // as the person gave it
  result.confirmOverwrite = confirmOverwrite;
  if (result.fileName.empty() || result.fileName == " ") return result;

  if (confirmOverwrite && sink.Exists()) {
    if (!ask || !ask(OverwriteQuestionMessage())) {
      result.cancelled = true;
      return result;
    }
    result.confirmOverwrite = false;
  }

  auto created = sink.Create();
  if (!created) {
    result.error = created.error();
    return result;
  }
  std::ostream& out = **created;
  const std::string records = FormatHexRecords(buffer, device, eepromPageShowing);
  out.write(records.data(), static_cast<std::streamsize>(records.size()));
  out.flush();
  if (!out) {
    // A half-written file never goes in place.
    result.error = sink.Abandon();
    return result;
  }
  if (auto committed = sink.Commit(); !committed) {
    result.error = committed.error();
    return result;
  }
  result.written = true;
  result.becameCurrent = true;
  return result;
}

}  // namespace vornix

// Intel HEX records as text: reading fields the forgiving way the loader does,
// telling whether a record is sound, and formatting records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vornix::hexrecord {

// Where the tables sit in a PIC HEX file, as word addresses (the record's
// address field holds twice the word address).
inline constexpr unsigned kIdWordAddress = 0x2000;
inline constexpr unsigned kConfigWordAddress = 0x2007;
inline constexpr unsigned kEepromWordAddress = 0x2100;

// The longest record line: ":", count, address, type, 255 data bytes and the
// checksum, without its line end.
inline constexpr std::size_t kLongestRecordLine = 1 + 2 + 4 + 2 + 255 * 2 + 2;

inline constexpr unsigned kDataRecordType = 0x00;
inline constexpr unsigned kEndRecordType = 0x01;

// Value of a hexadecimal digit, or -1.
inline constexpr std::array<std::int8_t, 256> kDigitValue = [] {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) t[c] = static_cast<std::int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) t[c] = static_cast<std::int8_t>(c - 'a' + 10);
  return t;
}();

inline int DigitValue(char c) { return kDigitValue[static_cast<unsigned char>(c)]; }

// Value of the field of `length` characters at `pos` (0-based) of `line`. The
// field is read up to its first character that is not a hexadecimal digit;
// characters past the end of the line read as nothing, so a missing field is 0.
unsigned Field(std::string_view line, std::size_t pos, std::size_t length);

// A record line read once: every two-character pair after the ":" as a byte
// (pair 0 the count, 1 and 2 the address, 3 the type, 4 on the data), each
// read as Field reads a two-character field, pairs past the line's end as 0.
class RecordBytes {
 public:
  RecordBytes() = default;
  explicit RecordBytes(std::string_view line) { Read(line); }
  // Reads another line in place (the table is large enough to be worth keeping).
  void Read(std::string_view line);

  unsigned Pair(std::size_t index) const { return index < pairs_ ? bytes_[index] : 0; }
  // Data byte k, 1-based: characters 8 + 2k and 9 + 2k of the line, counted
  // from 1 with the ":" as character 1.
  unsigned DataByte(unsigned k) const { return Pair(3 + static_cast<std::size_t>(k)); }
  // Hexadecimal digits only, as long as the count says, bytes summing to 0
  // modulo 256.
  bool sound() const { return sound_; }

 private:
  static constexpr std::size_t kMaxPairs = 5 + 255;
  std::array<std::uint8_t, kMaxPairs> bytes_{};
  std::size_t pairs_ = 0;
  bool sound_ = false;
};

// True when the line (":" first, line end already removed) is a sound record.
inline bool IsSound(std::string_view line) { return RecordBytes(line).sound(); }

// Appends ":" count address type data checksum and CR LF, upper case, fixed widths.
void AppendRecord(std::string& out, unsigned address, unsigned type, std::span<const std::uint8_t> data);

}  // namespace vornix::hexrecord

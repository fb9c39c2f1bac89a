// Intel HEX records as text: reading fields the forgiving way the loader does,
// telling whether a record is sound, and formatting records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vornix::hexrecord {

// Value of the field of `length` characters at `pos` (0-based) of `line`. The
// field is read up to its first character that is not a hexadecimal digit;
// characters past the end of the line read as nothing, so a missing field is 0.
unsigned Field(std::string_view line, std::size_t pos, std::size_t length);

// Data byte k (1-based) of a record line: characters 8 + 2k and 9 + 2k,
// counted from 1 with the ":" as character 1.
inline unsigned DataByte(std::string_view line, unsigned k) {
  return Field(line, 7 + 2 * static_cast<std::size_t>(k), 2);
}

// True when the line (":" first, line end already removed) is a record of
// hexadecimal digits only, as long as its byte count says, whose bytes sum to
// 0 modulo 256.
bool IsSound(std::string_view line);

// Appends ":" count address type data checksum and CR LF, upper case, fixed widths.
void AppendRecord(std::string& out, unsigned address, unsigned type,
                  std::span<const std::uint8_t> data);

}  // namespace vornix::hexrecord

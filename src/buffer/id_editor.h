// The ID editor's rules and the key filter shared by every hexadecimal field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

inline constexpr std::string_view kIdTooLargeMessage = "Each of the four ID values must be '7F' or less.";
inline constexpr std::string_view kIdTooLargeTitle = "WARNING";
inline constexpr std::size_t kIdTextLength = 8;
inline constexpr std::size_t kHexFieldLength = 4;

enum class IdEntryVerdict : std::uint8_t {
  Accepted,     // ids holds the four values
  WrongLength,  // beep, focus back to the text
  TooLarge,     // beep, kIdTooLargeMessage titled kIdTooLargeTitle, text selected
};

struct IdEntry {
  IdEntryVerdict verdict = IdEntryVerdict::WrongLength;
  std::array<std::int16_t, 4> ids{};
};

// The OK button of the ID editor on the text of Text1.
IdEntry CheckIdEntry(std::string_view text);

// State of a text box when a key is pressed.
struct KeyContext {
  std::size_t textLength = 0;
  std::size_t cursor = 0;  // insertion point, 0 = before the first character
  bool hasSelection = false;
  bool insertMode = true;  // read again on every key press
};

// HexKeyFilter: the key to let through (possibly changed), or 0 to refuse it.
// `limit` is 4 for the address and data fields and 8 for the ID editor.
int HexKeyFilter(int key, const KeyContext& context, std::size_t limit = kHexFieldLength);

// A text that became a single blank is emptied.
std::string EmptyIfSingleBlank(std::string text);

}  // namespace vornix

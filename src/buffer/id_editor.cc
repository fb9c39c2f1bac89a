/*
 * Checks the eight-digit ID text and splits it into four values, and decides which keys a hex
 * field accepts. The key filter works from the state of the field at each key press, while
 * CheckIdEntry judges the finished text.
 */
#include "buffer/id_editor.h"

#include <cctype>

#include "base/ascii.h"

namespace vornix {
namespace {

// Reads hex digits up to the first character that is not one.
int LeadingHexValue(std::string_view text) {
  int value = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      break;
    value = value * 16 + d;
  }
  return value;
}

// 8 is backspace and 127 delete. Lower-case letters are missing because HexKeyFilter raises them
// first.
bool IsHexCandidate(int key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || key == 8 || key == 127;
}

}  // namespace

IdEntry CheckIdEntry(std::string_view text) {
  IdEntry entry;
  if (text.size() != kIdTextLength) {
    entry.verdict = IdEntryVerdict::WrongLength;
    return entry;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    // Upper case makes the text comparison follow the numbers: "7f" becomes "7F" and passes, "80"
    // does not.
    const std::string pair = AsciiUpper(text.substr(2 * k, 2));
    // Compared as text, as the field holds it.
    if (pair > "7F") {
      entry.verdict = IdEntryVerdict::TooLarge;
      // Drops the values of earlier pairs, so a refused entry carries none.
      entry.ids = {};
      return entry;
    }
    entry.ids[k] = static_cast<std::int16_t>(LeadingHexValue(pair));
  }
  entry.verdict = IdEntryVerdict::Accepted;
  return entry;
}

int HexKeyFilter(int key, const KeyContext& context, std::size_t limit) {
  if (key >= 'a' && key <= 'f') key -= 'a' - 'A';
  // A blank typed over a selection acts as backspace and so clears it.
  if (key == ' ' && context.hasSelection) key = 8;
  if (!IsHexCandidate(key)) return 0;
  // None of these can overfill the field: a selection is replaced, and the two editing keys only
  // remove.
  if (context.hasSelection || key == 8 || key == 127) return key;
  // Overwriting replaces the character at the cursor, so a full field still takes a key there
  // unless the cursor is at the limit.
  const bool full = context.insertMode ? context.textLength >= limit : context.cursor >= limit;
  return full ? 0 : key;
}

std::string EmptyIfSingleBlank(std::string text) {
  if (text == " ") text.clear();
  return text;
}

}  // namespace vornix

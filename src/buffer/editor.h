// The rules of the fill dialog and the memory editor: what a typed range,
// address or value does to the buffer, and what the person is told when it
// is refused. Both act on program memory, or on the data EEPROM while its
// page shows. The window applies the outcomes to its fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "buffer/buffer.h"

namespace vornix {

// A message box with an OK button, after a beep.
struct Notice {
  std::string title;
  std::string text;
  bool operator==(const Notice&) const = default;
};

// The last address of the table the page shows: programTop, or
// eepromSize - 1 on the data EEPROM page.
int EditTop(const Buffer& buffer, bool eepromPage);

// A hexadecimal field read as an unsigned 16-bit number: its digits up to the
// first character that is not one; an empty field reads 0.
unsigned HexFieldValue(std::string_view text);

// Four upper-case hexadecimal digits, as the fields and pages show values.
std::string Hex4(std::int64_t value);

// --- Fill dialog ---

enum class FillField : std::uint8_t { Start, End, Data };

struct FillRefusal {
  Notice notice;
  FillField field;  // focused with its text selected
  bool operator==(const FillRefusal&) const = default;
};

struct FillRange {
  int start = 0, end = 0;
  std::int16_t value = 0;
};

// The OK button's checks, in their order; the range and value to fill when
// they pass.
Result<FillRange, FillRefusal> CheckFill(std::string_view start, std::string_view end, std::string_view data,
                                         const Buffer& buffer, bool eepromPage);

// --- Memory editor ---

// INC and "+": the address after the one in the address field, 0 past the top.
int EditorNextAddress(std::string_view addressText, int top);
// DEC and "-": the one before, the top address before 0.
int EditorPreviousAddress(std::string_view addressText, int top);

enum class EditorField : std::uint8_t { Address, Data };

// What the editor's OK did; the window sets the fields, shows the notice
// after the beep, redraws the page (and on the program page recomputes the
// checksum) and focuses the field with its text selected.
struct EditorOutcome {
  bool beep = false;
  std::optional<Notice> notice;
  std::optional<std::string> addressText;  // txtAddress afterwards, when it changes
  std::optional<std::string> dataText;     // txtData afterwards, when it changes
  std::optional<EditorField> focus;
  bool redraw = false;
  bool wrote = false;  // a cell was written
};

struct EditorEntry {
  std::string_view addressText;  // txtAddress
  std::string_view dataText;     // txtData
  bool asciiMode = false;
  std::optional<int> typedChar;  // the character typed in ASCII mode (0..255)
  bool choosingAddress = false;  // the address field's tag is "YES"
};

// EditorCommit: moves the editor to the typed address and, unless the person
// is choosing an address, writes the value there and steps forward. Changes
// buffer.editAddress, buffer.editValue and the cell written.
EditorOutcome EditorCommit(Buffer& buffer, bool eepromPage, const EditorEntry& entry);

}  // namespace vornix

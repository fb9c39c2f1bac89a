/*
 * Applies what is typed in the fill dialog and the memory editor to program memory or the data
 * EEPROM. CheckFill only judges a range and value and hands them back; EditorCommit changes the
 * buffer itself. The editor shares its position and value with the cell routines through
 * buffer.editAddress and buffer.editValue, so these must be set before a cell is read or written.
 */
#include "buffer/editor.h"

#include <fmt/format.h>

#include "buffer/buffer_ops.h"

namespace vornix {
namespace {

constexpr unsigned kWordLimit = 0x3FFF;
constexpr unsigned kByteLimit = 0xFF;
// Or-ed with a typed character, which fills the low eight bits.
constexpr int kAsciiTableWord = 0x3400;  // RETLW k: typed text becomes a table of literals

FillRefusal Refuse(const char* title, const char* text, FillField field) { return {{title, text}, field}; }

// The address comes from buffer.editAddress, and EditorCommit picks the result up from
// buffer.editValue.
void ReadCell(Buffer& buffer, bool eepromPage) {
  if (eepromPage)
    ReadEepromCell(buffer);
  else
    ReadProgramCell(buffer);
}

}  // namespace

// An EEPROM size of 0 gives -1, which CheckFill turns into a size of 0, so it refuses any address.
int EditTop(const Buffer& buffer, bool eepromPage) { return eepromPage ? buffer.eepromSize - 1 : buffer.programTop; }

unsigned HexFieldValue(std::string_view text) {
  unsigned value = 0;
  for (char c : text) {
    unsigned d;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      d = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else
      break;
    // Keeps the last four digits of a longer text: "12345" reads as 0x2345.
    value = (value * 16 + d) & 0xFFFF;
  }
  return value;
}

// Negative values show their low 16 bits: -1 gives FFFF.
std::string Hex4(std::int64_t value) { return fmt::format("{:04X}", static_cast<std::uint64_t>(value) & 0xFFFF); }

Result<FillRange, FillRefusal> CheckFill(std::string_view start, std::string_view end, std::string_view data,
                                         const Buffer& buffer, bool eepromPage) {
  constexpr const char* kMissing = "  MORE INFO NEEDED  ";
  if (start.empty()) return Fail(Refuse(kMissing, "Start address is missing", FillField::Start));
  if (end.empty()) return Fail(Refuse(kMissing, " End address is missing", FillField::End));
  if (data.empty()) return Fail(Refuse(kMissing, " Fill value is missing", FillField::Data));

  // A field that is filled but does not start with a hex digit reads 0 here and is judged as 0.
  const unsigned first = HexFieldValue(start), last = HexFieldValue(end), value = HexFieldValue(data);
  const unsigned size = static_cast<unsigned>(EditTop(buffer, eepromPage) + 1);
  constexpr const char* kLimits = "Address exceeds the device's limits.";
  // The order decides which message appears: with 0x400 cells, 500 to 100 is refused for its start
  // address, not for the reversed range.
  if (first >= size) return Fail(Refuse("INVALID ADDRESS", kLimits, FillField::Start));
  if (last < first) return Fail(Refuse("WARNING", "START Address cannot exceed END Address.", FillField::Start));
  if (last >= size) return Fail(Refuse("INVALID ADDRESS", kLimits, FillField::End));
  if (eepromPage && value > kByteLimit)
    return Fail(Refuse("INVALID BYTE VALUE", "Data value cannot exceed FF.", FillField::Data));
  if (!eepromPage && value > kWordLimit)
    return Fail(Refuse("INVALID WORD VALUE", "Word value cannot exceed 3FFF.", FillField::Data));
  // The limits above keep the value at 3FFF or less, so the cast to 16 signed bits cannot make it
  // negative.
  return FillRange{static_cast<int>(first), static_cast<int>(last), static_cast<std::int16_t>(value)};
}

int EditorNextAddress(std::string_view addressText, int top) {
  // FFFF wraps to 0 before it is compared with the top.
  const int next = static_cast<int>((HexFieldValue(addressText) + 1) % 65536);
  return next > top ? 0 : next;
}

int EditorPreviousAddress(std::string_view addressText, int top) {
  const unsigned address = HexFieldValue(addressText);
  // Address 0 is handled apart, so the subtraction does not go below zero.
  return address == 0 ? top : static_cast<int>(address) - 1;
}

// The address is checked before the data, and no cell is written until both pass. A refused field
// is replaced by a valid value and gets the focus.
EditorOutcome EditorCommit(Buffer& buffer, bool eepromPage, const EditorEntry& entry) {
  EditorOutcome out;
  std::string addressText(entry.addressText);
  // An empty address is taken as 0000 and the commit goes on with it.
  if (addressText.empty()) {
    addressText = "0000";
    out.addressText = addressText;
    buffer.editAddress = 0;
  }
  // In ASCII mode the data field may be empty, since the value can come from typedChar.
  if (entry.dataText.empty() && !entry.asciiMode) {
    out.beep = true;
    return out;
  }

  const int top = EditTop(buffer, eepromPage);
  const unsigned address = HexFieldValue(addressText);
  if (address > static_cast<unsigned>(top)) {
    out.beep = true;
    out.notice = Notice{"INVALID ADDRESS", fmt::format("Maximum {} Address of {:X} Exceeded.",
                                                       eepromPage ? "Data EEPROM" : "Device", top)};
    buffer.editAddress = 0;
    out.addressText = "0000";
    out.focus = EditorField::Address;
    return out;
  }
  // A typed character needs no check: 0..255 fits a byte, and with the RETLW bits it is 34FF at
  // most.
  if (!entry.asciiMode) {
    const unsigned limit = eepromPage ? kByteLimit : kWordLimit;
    if (HexFieldValue(entry.dataText) > limit) {
      out.beep = true;
      out.notice = eepromPage ? Notice{"INVALID BYTE VALUE", "Maximum EEPROM Data byte of FF Exceeded."}
                              : Notice{"INVALID WORD VALUE", "Maximum PIC Word Value of 3FFF Exceeded."};
      buffer.editValue = static_cast<std::int32_t>(limit);
      out.dataText = eepromPage ? "FF" : "3FFF";
      out.focus = EditorField::Data;
      return out;
    }
  }

  buffer.editAddress = static_cast<std::int32_t>(address);
  ReadCell(buffer, eepromPage);
  int value;
  // 'A' (0x41) is stored as 0x41 in the EEPROM and as 0x3441 in program memory.
  if (entry.asciiMode && entry.typedChar)
    value = eepromPage ? *entry.typedChar : (*entry.typedChar | kAsciiTableWord);
  else
    value = static_cast<int>(HexFieldValue(entry.dataText));

  if (!entry.choosingAddress) {
    buffer.editValue = value;
    if (eepromPage)
      WriteEepromCell(buffer);
    else
      WriteProgramCell(buffer);
    out.wrote = true;
    // Steps on only after the write, which uses the old address.
    buffer.editAddress = EditorNextAddress(addressText, top);
    out.addressText = Hex4(buffer.editAddress);
  }

  // Reads whichever cell editAddress names by now: the typed one while choosing an address, else
  // the one after the cell written. A write at the top therefore shows cell 0.
  ReadCell(buffer, eepromPage);
  out.dataText = Hex4(buffer.editValue);
  out.redraw = true;
  out.focus = EditorField::Data;
  return out;
}

}  // namespace vornix

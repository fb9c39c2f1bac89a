// The compare view (form CM): what its status, heading, scroll bar and
// sixteen lines show, as pure functions over the buffer and its device
// images. The reads themselves are CompareProgramMemory and CompareEeprom
// (operations.h); BuildMismatchList fills the area's list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "buffer/buffer.h"
#include "operations/operations.h"

namespace vornix {

// Status texts (Label19).
inline constexpr std::string_view kCompareEqual = "   EQUAL";
inline constexpr std::string_view kCompareNotEqual = " NOT EQUAL";
inline constexpr std::string_view kCompareDemoMode = " DEMO MODE";

// Headings (Label20) and the column heading.
inline constexpr std::string_view kCompareProgramHeading = "  Program Memory";
inline constexpr std::string_view kCompareEepromHeading = "Data EEPROM Memory";
inline constexpr std::string_view kCompareColumns = "ADDRESS  BUFFER  DEVICE";
std::string_view CompareHeading(Memory memory);

// Label19 for the outcome of CompareProgramMemory or CompareEeprom: empty
// after a communication failure.
std::string_view CompareStatus(const Outcome& outcome);

// The marker that ends a differing line: a blank and the small square, with
// the access-key "&" before it so that the square shows highlighted.
inline constexpr std::string_view kCompareMarker = " &\u25A0";

// Mismatch-list sentinels.
inline constexpr std::int16_t kProgramSentinel = 0x2000;
inline constexpr std::int16_t kEepromSentinel = 0x40;

inline constexpr int kCompareLines = 16;

// VScroll1's Max when the form opens, before the first drawing replaces it.
int CompareOpeningMax(Memory memory);

// VScroll1's Max for the drawing: all lines, or errors only from the count of
// differences (count - 16, or count - 15 when the count is a multiple of 15,
// never below 0).
int CompareScrollMax(const Buffer& buffer, Memory memory, bool errorsOnly, int mismatchCount);

// Fills the area's mismatch list from the buffer and the device image: the
// sentinel for every address in use, then the differing addresses in
// increasing order from entry 0. Returns their number.
int FillMismatchList(Buffer& buffer, Memory memory);

// One line: " AAAA:    BBBB    DDDD" (program) or " AAAA:     BB      DD"
// (data EEPROM), with the marker when `marked`.
std::string CompareLine(Memory memory, int address, std::uint16_t bufferValue, std::uint16_t deviceValue, bool marked);

// Label1..Label16 for the scroll bar's value. All lines: addresses value+i,
// marked where buffer and part differ. Errors only: the addresses of list
// entries value+i, every one marked, a sentinel entry an empty line. Lines
// past the area are empty.
std::array<std::string, kCompareLines> CompareLines(const Buffer& buffer, Memory memory, bool errorsOnly,
                                                    int scrollValue);

}  // namespace vornix

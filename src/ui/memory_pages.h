// The text of the two memory listings of the main window and the mapping from
// a clicked column back to a cell. Pure functions over the buffer; the main
// window puts the lines into its labels.
#pragma once

#include <optional>
#include <string>

#include "buffer/buffer.h"

namespace vornix {

inline constexpr int kProgramPageLines = 16;
inline constexpr int kEepromPageLines = 8;
inline constexpr int kWordsPerLine = 8;

// The character a value shows as in a listing's character column: its low
// byte when printable (32..127), "&&" for an ampersand so that a label shows
// it literally, "." otherwise.
std::string CharacterOfValue(int value);

// Every "&" doubled, so that a label shows the text literally.
std::string DoubleAmpersands(const std::string& text);

// The scroll bar's maximum for the program page: the last page shows exactly
// the last 128 words.
int ProgramPageMaximum(int programTop);

// One line of the program page: "AAAA: " then eight words "WWWW " then their
// eight characters (54 cells as shown).
std::string ProgramPageLine(const Buffer& buffer, int lineAddress);

// One line of the data EEPROM page: "AAAA: " then eight bytes "BB " then their
// eight characters (38 cells as shown).
std::string EepromPageLine(const Buffer& buffer, int lineAddress);

// Which of the line's eight cells a click on a display column selects, if any.
std::optional<int> ProgramCellAtColumn(int column);
std::optional<int> EepromCellAtColumn(int column);

}  // namespace vornix

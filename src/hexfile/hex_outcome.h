// What a HEX load or save has to show the person. The reader and writer only
// describe it; the main window shows it, in the order each result documents.
#pragma once

#include <string>

namespace vornix {

// A message box with an OK button (OK and Cancel for the overwrite question).
struct HexMessage {
  std::string title;
  std::string text;  // lines joined by kNewline
  bool beepBefore = true;
  bool operator==(const HexMessage&) const = default;
};

// The short success tone: 2500 Hz for half a system-timer tick (about 27 ms).
struct HexTone {
  int frequency = 2500;
  double ticks = 0.5;
  bool operator==(const HexTone&) const = default;
};

// Lines of a message box are joined by carriage return and line feed.
inline constexpr const char* kNewline = "\r\n";

}  // namespace vornix

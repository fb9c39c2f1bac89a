// What belongs to the main window rather than to the programmer: the names it
// shows, the checksum text it last computed, the recent-files selection and
// the file dialog's choices that outlive it.
#pragma once

#include <cstdint>
#include <string>

namespace vornix::ui {

struct WindowState {
  std::string shortName;     // display name of the current file (label49)
  std::string checksumText;  // last computed checksum, four hex digits
  std::int16_t recentSelected = 0;
  bool rememberPath = true;  // the file dialog's "&Remember Path"
  // Put aside while the data EEPROM page shows.
  std::string savedHexFileName, savedShortName;
  bool asciiMode = false;    // the memory editor's ASCII entry mode
};

}  // namespace vornix::ui

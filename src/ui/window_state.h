// What belongs to the main window rather than to the programmer: the names it
// shows, the checksum text it last computed, the recent-files selection and
// the file dialog's choices that outlive it.
#pragma once

#include <cstdint>
#include <string>

namespace vornix::ui {

enum class FileDialogMode : std::uint8_t { Open, Save };

// Which control of the file dialog last supplied the name.
enum class NameSource : std::uint8_t { Drive = 0, Directory = 2, FileList = 5, NameBox = 15 };

// The file dialog's state that survives its unloading, for the whole run.
struct FileDialogState {
  FileDialogMode mode = FileDialogMode::Open;
  bool rememberPath = true;         // "&Remember Path"
  std::string lastDialogDirectory;  // the directory its list showed last
  NameSource nameSource = NameSource::Drive;
};

struct WindowState {
  std::string shortName;     // display name of the current file (label49)
  std::string checksumText;  // last computed checksum, four hex digits
  std::int16_t recentSelected = 0;
  FileDialogState fileDialog;
  // Put aside while the data EEPROM page shows.
  std::string savedHexFileName, savedShortName;
  bool asciiMode = false;  // the memory editor's ASCII entry mode
};

}  // namespace vornix::ui

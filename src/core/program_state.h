// The program-wide state with the values it has when the program starts: the
// session of the one programmer the window drives, and what belongs to the
// program as a whole (the file in use, the command line, the ports, the
// start-up options). The window's own state (display names, the checksum
// text, the file dialog's choices) lives in ui/.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/file_locations.h"
#include "operations/outcome.h"
#include "operations/session.h"

namespace vornix {

// The value shown by the Serial Numbers form; fixed for the program.
inline constexpr std::int16_t kSoftwareSerialNumber = 1001;

// Ports asked for on the command line: 0 auto-detect, 1..3, or this for a
// port that does not exist.
inline constexpr std::int16_t kNoSuchPort = 236;

struct RecentFile {
  std::string recentPath;
  std::string recentName;
};

struct ProgramState {
  ProgramState() = default;
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // The programmer and its part: buffer, device, link, options of the
  // operations and their results.
  Session session;

  // Files.
  std::string hexFileName;        // path of the current HEX file
  std::string startDirectory;     // current directory at start
  std::string commandLine;        // upper case
  bool confirmOverwrite = false;  // Save As asks before replacing a file
  // The parts of the buffer (stored:: bits: the program side and the data
  // EEPROM) holding changes never saved or programmed (edited, filled, read
  // from a part, cleared since the last load or save): leaving asks first
  // while any does. A part counts as saved only once it went into a file or
  // into the part.
  unsigned unsavedAreas = 0;
  bool bufferDirty() const { return unsavedAreas != 0; }
  std::array<RecentFile, 10> recentFiles;
  // Where the program's own files go when the start directory has none.
  UserDirectories userDirectories;
  // Where the recent files were read from and are written at exit; "" when
  // they have no place. A list that could not be read is never overwritten.
  std::string recentFilesFile;
  bool recentFilesUnreadable = false;

  // Port.
  std::int16_t portChoice = 0;
  std::array<std::int16_t, 3> lptBase{};  // LPT1..LPT3, 0 = not installed
  std::string portTypeText;

  // Start-up options.
  bool bypassSplash = false;
  std::int16_t requestedDevice = kDefaultDeviceIndex;
  bool idFromSettings = false;
  bool topFileOptions = false;  // check mark of mnuTopFileOptions

  std::int16_t softwareSerialNumber = kSoftwareSerialNumber;
};

}  // namespace vornix

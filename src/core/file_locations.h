// Where the program keeps its own files. A VORNIXPG.INI or TOPFILES.INI in
// the start directory is used, as it always was; otherwise the settings file
// is read from $XDG_CONFIG_HOME/vornix/ (~/.config/vornix/) and the recent
// files are kept in $XDG_STATE_HOME/vornix/ (~/.local/state/vornix/), so that
// running the program writes nothing into the directory it was started in.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime_error.h"

namespace vornix {

inline constexpr const char* kRecentFilesName = "TOPFILES.INI";

// The program's directories under the user's XDG base directories; empty
// when neither the XDG variable nor HOME gives an absolute path.
struct UserDirectories {
  std::string config;  // $XDG_CONFIG_HOME/vornix
  std::string state;   // $XDG_STATE_HOME/vornix

  bool operator==(const UserDirectories&) const = default;
};

// From the values of HOME, XDG_CONFIG_HOME and XDG_STATE_HOME (nullptr when
// unset). A relative value is ignored, as other desktop programs ignore it:
// it would name a different place from every directory the program runs in.
UserDirectories UserDirectoriesFrom(const char* home, const char* xdgConfigHome, const char* xdgStateHome);
UserDirectories UserDirectoriesOfProcess();

// The settings file to read: the start directory's when it has one (found
// case-blind), else the one in the config directory; "" when there is none.
std::string LocateSettingsFile(std::string_view startDirectory, const UserDirectories& dirs);

// The recent-files list to read and write: the start directory's when it has
// one, else the one in the state directory (which need not exist yet); ""
// when there is no place for it.
std::string LocateRecentFiles(std::string_view startDirectory, const UserDirectories& dirs);

// Makes `directory` and any missing directory above it, mode 0700: the
// user's own settings and state are nobody else's to read.
Result<void, RunTimeError> MakeUserDirectory(std::string_view directory);

// The text --help gives on where the files are.
std::string FileLocationsHelp();

}  // namespace vornix

/*
 * Works out where the settings and recent-files lists live, and creates the user's directory when
 * asked. The environment gives the base directories, Under adds the program's own name, and Locate
 * prefers a file already in the start directory over them.
 */
#include "core/file_locations.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "core/settings_file.h"
#include "core/start_directory.h"
#include "platform/files.h"

namespace vornix {
namespace {

// An absolute XDG value wins; an unset, empty or relative one falls through to HOME. With
// HOME=/home/u and no XDG value, the settings base is /home/u/.config.
std::string BaseDirectory(const char* xdg, const char* home, std::string_view fallback) {
  if (xdg && xdg[0] == '/') return xdg;
  if (home && home[0] == '/') return JoinStartDirectory(home, fallback);
  return {};
}

// An empty base stays empty, so that "no place" is not turned into a path.
std::string Under(const std::string& base) { return base.empty() ? base : JoinStartDirectory(base, "vornix"); }

std::string Locate(std::string_view startDirectory, const std::string& userDirectory, const char* name) {
  const std::string classic = JoinStartDirectory(startDirectory, name);
  if (auto found = ResolveCaseBlind(classic)) return *found;
  if (userDirectory.empty()) return {};
  // This path is returned without checking that the file exists, so a caller has to cope with a
  // missing one.
  return JoinStartDirectory(userDirectory, name);
}

}  // namespace

UserDirectories UserDirectoriesFrom(const char* home, const char* xdgConfigHome, const char* xdgStateHome) {
  return {Under(BaseDirectory(xdgConfigHome, home, ".config")),
          Under(BaseDirectory(xdgStateHome, home, ".local/state"))};
}

UserDirectories UserDirectoriesOfProcess() {
  return UserDirectoriesFrom(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"));
}

std::string LocateSettingsFile(std::string_view startDirectory, const UserDirectories& dirs) {
  return Locate(startDirectory, dirs.config, kSettingsFileName);
}

std::string LocateRecentFiles(std::string_view startDirectory, const UserDirectories& dirs) {
  return Locate(startDirectory, dirs.state, kRecentFilesName);
}

Result<void, RunTimeError> MakeUserDirectory(std::string_view directory) {
  std::string path;
  std::size_t pos = 0;
  while (pos < directory.size()) {
    // Searching from pos + 1 steps over the slash that ended the previous part: "/a/b" gives "/a",
    // then "/a/b", so each parent is made before its child.
    std::size_t next = directory.find('/', pos + 1);
    if (next == std::string_view::npos) next = directory.size();
    path = std::string(directory.substr(0, next));
    pos = next;
    if (path == "/") continue;
    // A directory that already exists is accepted and keeps its mode.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Fail(RunTimeErrorFromErrno(errno));
  }
  // EEXIST also comes back for a plain file, so the end result is checked here. An empty argument
  // skips the loop and fails at this stat.
  struct stat st {};
  if (::stat(std::string(directory).c_str(), &st) != 0) return Fail(RunTimeErrorFromErrno(errno));
  if (!S_ISDIR(st.st_mode)) return Fail(RunTimeErrorFromErrno(ENOTDIR));
  return Ok();
}

std::string FileLocationsHelp() {
  return "The program's own files:\n"
         "  VORNIXPG.INI  the settings file, read (never written) from the start\n"
         "                directory when it is there, else from\n"
         "                $XDG_CONFIG_HOME/vornix/ (~/.config/vornix/).\n"
         "  TOPFILES.INI  the ten recent files, read at start and written at exit:\n"
         "                in the start directory when it is there, else in\n"
         "                $XDG_STATE_HOME/vornix/ (~/.local/state/vornix/), made\n"
         "                (mode 0700) when the list is first written. Nothing\n"
         "                else is written into the start directory unasked.\n";
}

}  // namespace vornix

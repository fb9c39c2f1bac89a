// Files as the program sees them: names are typed and shown in capitals, so
// every path is looked up case-blind, component by component; directory
// listings take DOS-style patterns such as "*.HEX"; "drives" are / and the
// mount points of removable media. Failures come back as run-time errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/runtime_error.h"
#include "platform/atomic_file.h"  // WriteFileAtomically, long reached through this header

namespace vornix {

// Whether `name` matches `pattern`, ignoring ASCII case: "*" stands for any
// run of characters, "?" for one. As on DOS, ".*" at the end also matches
// where the name has no extension ("*.*" matches every name, "A*.*" matches
// ABC), and "a;b" matches what either alternative matches.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The existing file or directory that `path` names case-blind. A component
// that exists as given is the one used; otherwise the one entry that matches
// it case-blind. Where several match case-blind and none exactly, no one of
// them is picked: that is a "Path/File access error" that lists them. A
// relative path stays relative. A missing last component is "File not
// found", a missing directory on the way "Path not found".
Result<std::string, RunTimeError> ResolveCaseBlind(std::string_view path);

// The path to write when saving to `path`: the directories resolved
// case-blind (they must exist), then the file of that name as given, else the
// one file whose name matches case-blind, or else the name as given (several
// case-blind matches: the error of ResolveCaseBlind).
Result<std::string, RunTimeError> ResolveForSaving(std::string_view path);

// The error with the file it is about on a line of its own after its text
// ("File not found", then the path), unless the text names it already.
RunTimeError NamingFile(RunTimeError error, std::string_view path);

// The error for a name that several entries match case-blind, none exactly.
RunTimeError AmbiguousNameError(std::string_view path, const std::vector<std::string>& matches);

// Whether `path` names an existing file or directory, case-blind.
bool FileExists(std::string_view path);

// Size and last-write time (local time) of a file, as the file dialog shows
// them.
struct FileInfo {
  std::uint64_t size = 0;
  int year = 0, month = 0, day = 0;  // month 1-12
  int hour = 0, minute = 0, second = 0;
};
// Opens the file for reading (so that an unreadable file reports as it would
// when loaded) and takes its size and modification time.
Result<FileInfo, RunTimeError> GetFileInfo(std::string_view path);

// The files (regular files, or links to them) in `directory` that match
// `pattern`, sorted case-blind. Names beginning with "." are hidden files
// and not listed.
Result<std::vector<std::string>, RunTimeError> ListFiles(std::string_view directory, std::string_view pattern);
// The subdirectories of `directory`, sorted case-blind, without "." and
// ".." and hidden ones.
Result<std::vector<std::string>, RunTimeError> ListSubdirectories(std::string_view directory);

// The drive list from a mount table in the format of /proc/self/mounts: "/"
// first, then the mount points under /media, /run/media and /mnt, sorted.
std::vector<std::string> DrivesFromMounts(std::string_view mounts);
// The drive list of this system.
std::vector<std::string> ListDrives();
// The drive that holds `path` (an absolute path): the longest entry of
// `drives` that is `path` or a directory above it; "/" when none is.
std::string DriveOf(const std::vector<std::string>& drives, std::string_view path);

// The process's current directory.
Result<std::string, RunTimeError> CurrentDirectory();

}  // namespace vornix

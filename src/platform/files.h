// Files as the program sees them: names are typed and shown in capitals, so
// every path is looked up case-blind, component by component; directory
// listings take DOS-style patterns such as "*.HEX"; "drives" are / and the
// mount points of removable media. Failures come back as run-time errors.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"

namespace vornix {

// Whether `name` matches `pattern`, ignoring ASCII case: "*" stands for any
// run of characters, "?" for one. As on DOS, ".*" at the end also matches
// where the name has no extension ("*.*" matches every name, "A*.*" matches
// ABC), and "a;b" matches what either alternative matches.
bool MatchesPattern(std::string_view pattern, std::string_view name);

struct PathResult {
  std::string path;
  std::optional<RunTimeError> error;  // set when there is no path
  bool ok() const { return !error; }
};

// The existing file or directory that `path` names case-blind. A component
// that matches exactly wins; among several case-blind matches the first in
// byte order. A relative path stays relative. A missing last component is
// "File not found", a missing directory on the way "Path not found".
PathResult ResolveCaseBlind(std::string_view path);

// The path to write when saving to `path`: the directories resolved
// case-blind (they must exist), then the existing file whose name matches
// case-blind, or else the name as given.
PathResult ResolveForSaving(std::string_view path);

// Whether `path` names an existing file or directory, case-blind.
bool FileExists(std::string_view path);

// Size and last-write time (local time) of a file, as the file dialog shows
// them.
struct FileInfo {
  std::uint64_t size = 0;
  int year = 0, month = 0, day = 0;  // month 1-12
  int hour = 0, minute = 0, second = 0;
};
struct FileInfoResult {
  FileInfo info;
  std::optional<RunTimeError> error;
  bool ok() const { return !error; }
};
// Opens the file for reading (so that an unreadable file reports as it would
// when loaded) and takes its size and modification time.
FileInfoResult GetFileInfo(std::string_view path);

struct NamesResult {
  std::vector<std::string> names;
  std::optional<RunTimeError> error;
  bool ok() const { return !error; }
};
// The files (regular files, or links to them) in `directory` that match
// `pattern`, sorted case-blind. Names beginning with "." are hidden files
// and not listed.
NamesResult ListFiles(std::string_view directory, std::string_view pattern);
// The subdirectories of `directory`, sorted case-blind, without "." and
// ".." and hidden ones.
NamesResult ListSubdirectories(std::string_view directory);

// The drive list from a mount table in the format of /proc/self/mounts: "/"
// first, then the mount points under /media, /run/media and /mnt, sorted.
std::vector<std::string> DrivesFromMounts(std::string_view mounts);
// The drive list of this system.
std::vector<std::string> ListDrives();
// The drive that holds `path` (an absolute path): the longest entry of
// `drives` that is `path` or a directory above it; "/" when none is.
std::string DriveOf(const std::vector<std::string>& drives, std::string_view path);

// The process's current directory.
PathResult CurrentDirectory();

// The operations of an atomic write that can fail on a full or broken disk,
// so that tests can make them fail.
class FileWriteOps {
 public:
  virtual ~FileWriteOps() = default;
  // As ::write, ::fsync and ::rename: -1 with errno set on failure.
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  // 0 when the process may write to the existing file at `path` (as
  // faccessat with W_OK and AT_EACCESS), else -1 with errno set.
  virtual int CheckWritable(const char* path) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
};
FileWriteOps& RealFileWriteOps();

// Replaces the file at `path` with `contents` so that a failure never leaves
// it half written: the data goes to a temporary file in the same directory,
// is synced, and is renamed over the target. A file that may not be written
// is refused, as writing it in place would be; a replaced file keeps its
// permissions; a link keeps pointing where it did. Returns the error, if any;
// the old file is then untouched and the temporary file removed.
std::optional<RunTimeError> WriteFileAtomically(std::string_view path, std::string_view contents,
                                                FileWriteOps& ops);
inline std::optional<RunTimeError> WriteFileAtomically(std::string_view path, std::string_view contents) {
  return WriteFileAtomically(path, contents, RealFileWriteOps());
}

}  // namespace vornix

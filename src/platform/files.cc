#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/ascii.h"
#include "base/printable.h"

namespace vornix {
namespace {

bool LessCaseBlind(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = AsciiUpperChar(a[i]), y = AsciiUpperChar(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Glob match of one alternative: iterative, with one backtrack point for the
// last "*", so that long names cannot make it exponential.
bool MatchOne(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || AsciiUpperChar(p[pi]) == AsciiUpperChar(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t j = path.find('/', i);
    const std::size_t end = j == std::string_view::npos ? path.size() : j;
    if (end > i) parts.emplace_back(path.substr(i, end - i));
    i = end + 1;
  }
  return parts;
}

struct DirEntries {
  std::vector<std::string> names;
  int err = 0;
};

DirEntries ReadDirectory(const std::string& dir) {
  DirEntries out;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) {
    out.err = errno;
    return out;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") out.names.emplace_back(name);
  }
  ::closedir(d);
  std::sort(out.names.begin(), out.names.end());
  return out;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` that `name` names: the exact name if it exists (and is a
// directory when one is needed), else the one case-blind match. Sets `err`
// when the directory cannot be searched, and `matches` (sorted) when several
// names match case-blind and none exactly: picking one of them would open a
// file the person did not name. Empty when nothing matches.
std::string FindEntry(const std::string& dir, const std::string& name, bool needDirectory, int& err,
                      std::vector<std::string>* matches = nullptr) {
  err = 0;
  const std::string exact = Join(dir, name);
  struct stat st {};
  if (::stat(exact.c_str(), &st) == 0) {
    if (!needDirectory || S_ISDIR(st.st_mode)) return name;
  } else if (errno != ENOENT) {
    err = errno;
    return {};
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) {
    err = errno;
    return {};
  }
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry == name || !AsciiEqualsIgnoreCase(entry, name)) continue;
    if (needDirectory && !IsDirectory(Join(dir, entry))) continue;
    found.emplace_back(entry);
  }
  ::closedir(d);
  if (found.size() == 1) return found.front();
  if (found.size() > 1 && matches) {
    std::sort(found.begin(), found.end());
    *matches = std::move(found);
  }
  return {};
}

Failed<RunTimeError> Failure(int number) { return Fail(RunTimeErrorFor(number)); }

// The entry `name` of `dir` for the resolvers: the error of a directory that
// cannot be searched or of a name that several entries match case-blind.
Result<std::string, RunTimeError> Entry(const std::string& dir, const std::string& name, bool needDirectory) {
  int err = 0;
  std::vector<std::string> matches;
  std::string found = FindEntry(dir, name, needDirectory, err, &matches);
  if (err) return Fail(RunTimeErrorFromErrno(err == ENOENT && needDirectory ? ENOTDIR : err));
  if (!matches.empty()) return Fail(AmbiguousNameError(Join(dir, name), matches));
  return found;
}

Failed<RunTimeError> FromErrno(int err) { return Fail(RunTimeErrorFromErrno(err)); }

// Resolves the first `count` components of `parts` as directories (starting
// at "/" for an absolute path, at "" for a relative one).
Result<std::string, RunTimeError> ResolveDirectories(bool absolute, const std::vector<std::string>& parts,
                                                     std::size_t count) {
  std::string dir = absolute ? "/" : "";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = parts[i];
    if (part == "." || part == "..") {
      dir = Join(dir, part);
      continue;
    }
    const auto found = Entry(dir, part, true);
    if (!found) return Fail(found.error());
    if (found->empty()) return Failure(runtime_error::kPathNotFound);
    dir = Join(dir, *found);
  }
  return dir;
}

}  // namespace

RunTimeError NamingFile(RunTimeError error, std::string_view path) {
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  if (trimmed.empty()) return error;
  const std::size_t slash = trimmed.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
  if (!name.empty() && error.text.find(Printable(std::string(name))) != std::string::npos) return error;
  error.text += "\r\n" + Printable(std::string(path));
  return error;
}

RunTimeError AmbiguousNameError(std::string_view path, const std::vector<std::string>& matches) {
  std::string names;
  for (std::size_t i = 0; i < matches.size() && i < 3; ++i) names += (i ? ", " : "") + matches[i];
  if (matches.size() > 3) names += ", ...";
  // Lines joined by CR LF, as every message of the program.
  return {runtime_error::kPathFileAccessError, Printable(std::string(path)) + " does not exist." + "\r\n" +
                                                   std::to_string(matches.size()) +
                                                   " names differ from it only in case: " + Printable(names) + "\r\n" +
                                                   "Give the one you mean as it is written."};
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  std::size_t i = 0;
  while (true) {
    const std::size_t j = pattern.find(';', i);
    const std::string_view alt = pattern.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    if (MatchOne(alt, name)) return true;
    // A name without extension has an empty one, which ".*" takes: "A*.*"
    // matches ABC.
    if (alt.ends_with(".*") && MatchOne(alt.substr(0, alt.size() - 2), name)) return true;
    if (j == std::string_view::npos) return false;
    i = j + 1;
  }
}

Result<std::string, RunTimeError> ResolveCaseBlind(std::string_view path) {
  if (path.empty()) return Failure(runtime_error::kFileNotFound);
  const bool absolute = path.front() == '/';
  const std::vector<std::string> parts = SplitComponents(path);
  if (parts.empty()) return std::string(absolute ? "/" : ".");
  const auto dir = ResolveDirectories(absolute, parts, parts.size() - 1);
  if (!dir) return Fail(dir.error());
  const std::string& last = parts.back();
  if (last == "." || last == "..") {
    std::string p = Join(*dir, last);
    if (!IsDirectory(p)) return Failure(runtime_error::kPathNotFound);
    return p;
  }
  const auto found = Entry(*dir, last, false);
  if (!found) return Fail(found.error());
  if (found->empty()) return Failure(runtime_error::kFileNotFound);
  return Join(*dir, *found);
}

Result<std::string, RunTimeError> ResolveForSaving(std::string_view path) {
  constexpr int kBadFileName = 64;
  if (path.empty() || path.back() == '/') return Failure(kBadFileName);
  const bool absolute = path.front() == '/';
  const std::vector<std::string> parts = SplitComponents(path);
  const std::string& last = parts.back();
  if (last == "." || last == "..") return Failure(kBadFileName);
  const auto dir = ResolveDirectories(absolute, parts, parts.size() - 1);
  if (!dir) return Fail(dir.error());
  const auto found = Entry(*dir, last, false);
  if (!found) return Fail(found.error());
  return Join(*dir, found->empty() ? last : *found);
}

bool FileExists(std::string_view path) { return ResolveCaseBlind(path).ok(); }

Result<FileInfo, RunTimeError> GetFileInfo(std::string_view path) {
  const auto resolved = ResolveCaseBlind(path);
  if (!resolved) return Fail(resolved.error());
  // O_NONBLOCK: a FIFO in the list must not hold the dialog until a writer comes.
  const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FromErrno(errno);
  struct stat st {};
  const int rc = ::fstat(fd, &st);
  const int err = errno;
  ::close(fd);
  if (rc != 0) return FromErrno(err);
  if (S_ISDIR(st.st_mode)) return FromErrno(EISDIR);
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  if (!::localtime_r(&t, &tm)) return FromErrno(EOVERFLOW);
  FileInfo info;
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.year = tm.tm_year + 1900;
  info.month = tm.tm_mon + 1;
  info.day = tm.tm_mday;
  info.hour = tm.tm_hour;
  info.minute = tm.tm_min;
  info.second = tm.tm_sec;
  return info;
}

namespace {

Result<std::vector<std::string>, RunTimeError> ListEntries(std::string_view directory, bool wantDirectories,
                                                           std::string_view pattern) {
  const auto dir = ResolveCaseBlind(directory);
  if (!dir) {
    // The listing's own directory is a path.
    if (dir.error().number == runtime_error::kFileNotFound) return Failure(runtime_error::kPathNotFound);
    return Fail(dir.error());
  }
  DirEntries entries = ReadDirectory(*dir);
  if (entries.err) return FromErrno(entries.err == ENOENT ? ENOTDIR : entries.err);
  DirEntries result;  // the entries listed
  for (std::string& name : entries.names) {
    if (name.front() == '.') continue;
    struct stat st {};
    if (::stat(Join(*dir, name).c_str(), &st) != 0) continue;  // a dangling link
    if (wantDirectories ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) continue;
    if (!wantDirectories && !MatchesPattern(pattern, name)) continue;
    result.names.push_back(std::move(name));
  }
  std::sort(result.names.begin(), result.names.end(), LessCaseBlind);
  return std::move(result.names);
}

// Undoes the octal escapes (\040 for a blank) of a mount table field.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view oct = field.substr(i + 1, 3);
      if (std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool IsUnder(std::string_view path, std::string_view prefix) {
  return path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix;
}

}  // namespace

Result<std::vector<std::string>, RunTimeError> ListFiles(std::string_view directory, std::string_view pattern) {
  return ListEntries(directory, false, pattern);
}

Result<std::vector<std::string>, RunTimeError> ListSubdirectories(std::string_view directory) {
  return ListEntries(directory, true, {});
}

std::vector<std::string> DrivesFromMounts(std::string_view mounts) {
  std::vector<std::string> drives;
  std::istringstream in{std::string(mounts)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint)) continue;
    const std::string point = Unescape(mountPoint);
    if (IsUnder(point, "/media/") || IsUnder(point, "/run/media/") || IsUnder(point, "/mnt/")) drives.push_back(point);
  }
  std::sort(drives.begin(), drives.end());
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  drives.insert(drives.begin(), "/");
  return drives;
}

std::vector<std::string> ListDrives() {
  std::ifstream in("/proc/self/mounts");
  std::ostringstream text;
  text << in.rdbuf();
  return DrivesFromMounts(text.str());
}

std::string DriveOf(const std::vector<std::string>& drives, std::string_view path) {
  std::string best = "/";
  for (const std::string& d : drives) {
    if (d.size() <= best.size() || path.substr(0, d.size()) != d) continue;
    if (path.size() == d.size() || path[d.size()] == '/') best = d;
  }
  return best;
}

Result<std::string, RunTimeError> CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return FromErrno(errno);
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

}  // namespace vornix

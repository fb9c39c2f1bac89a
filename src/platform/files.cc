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
// directory when one is needed), else the first case-blind match. Sets `err`
// when the directory cannot be searched; empty when nothing matches.
std::string FindEntry(const std::string& dir, const std::string& name, bool needDirectory, int& err) {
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
  // The first match in byte order, without sorting the whole directory.
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry == name || !AsciiEqualsIgnoreCase(entry, name)) continue;
    if (!best.empty() && entry >= best) continue;
    if (needDirectory && !IsDirectory(Join(dir, entry))) continue;
    best = entry;
  }
  ::closedir(d);
  return best;
}

PathResult Failure(int number) { return {{}, RunTimeErrorFor(number)}; }

PathResult FromErrno(int err) { return {{}, RunTimeErrorFromErrno(err)}; }

// Resolves the first `count` components of `parts` as directories into `dir`
// (starting at "/" for an absolute path, at "" for a relative one).
std::optional<RunTimeError> ResolveDirectories(bool absolute, const std::vector<std::string>& parts,
                                               std::size_t count, std::string& dir) {
  dir = absolute ? "/" : "";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = parts[i];
    if (part == "." || part == "..") {
      dir = Join(dir, part);
      continue;
    }
    int err = 0;
    const std::string found = FindEntry(dir, part, true, err);
    if (err) return RunTimeErrorFromErrno(err == ENOENT ? ENOTDIR : err);
    if (found.empty()) return RunTimeErrorFor(runtime_error::kPathNotFound);
    dir = Join(dir, found);
  }
  return std::nullopt;
}

}  // namespace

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

PathResult ResolveCaseBlind(std::string_view path) {
  if (path.empty()) return Failure(runtime_error::kFileNotFound);
  const bool absolute = path.front() == '/';
  const std::vector<std::string> parts = SplitComponents(path);
  if (parts.empty()) return {absolute ? "/" : ".", std::nullopt};
  std::string dir;
  if (auto err = ResolveDirectories(absolute, parts, parts.size() - 1, dir)) return {{}, err};
  const std::string& last = parts.back();
  if (last == "." || last == "..") {
    const std::string p = Join(dir, last);
    if (!IsDirectory(p)) return Failure(runtime_error::kPathNotFound);
    return {p, std::nullopt};
  }
  int err = 0;
  const std::string found = FindEntry(dir, last, false, err);
  if (err) return FromErrno(err);
  if (found.empty()) return Failure(runtime_error::kFileNotFound);
  return {Join(dir, found), std::nullopt};
}

PathResult ResolveForSaving(std::string_view path) {
  constexpr int kBadFileName = 64;
  if (path.empty() || path.back() == '/') return Failure(kBadFileName);
  const bool absolute = path.front() == '/';
  const std::vector<std::string> parts = SplitComponents(path);
  const std::string& last = parts.back();
  if (last == "." || last == "..") return Failure(kBadFileName);
  std::string dir;
  if (auto err = ResolveDirectories(absolute, parts, parts.size() - 1, dir)) return {{}, err};
  int err = 0;
  const std::string found = FindEntry(dir, last, false, err);
  if (err) return FromErrno(err);
  return {Join(dir, found.empty() ? last : found), std::nullopt};
}

bool FileExists(std::string_view path) { return ResolveCaseBlind(path).ok(); }

FileInfoResult GetFileInfo(std::string_view path) {
  FileInfoResult result;
  const PathResult resolved = ResolveCaseBlind(path);
  if (!resolved.ok()) {
    result.error = resolved.error;
    return result;
  }
  const int fd = ::open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = RunTimeErrorFromErrno(errno);
    return result;
  }
  struct stat st {};
  const int rc = ::fstat(fd, &st);
  const int err = errno;
  ::close(fd);
  if (rc != 0) {
    result.error = RunTimeErrorFromErrno(err);
    return result;
  }
  if (S_ISDIR(st.st_mode)) {
    result.error = RunTimeErrorFromErrno(EISDIR);
    return result;
  }
  std::tm tm {};
  const std::time_t t = st.st_mtime;
  if (!::localtime_r(&t, &tm)) {
    result.error = RunTimeErrorFromErrno(EOVERFLOW);
    return result;
  }
  result.info.size = static_cast<std::uint64_t>(st.st_size);
  result.info.year = tm.tm_year + 1900;
  result.info.month = tm.tm_mon + 1;
  result.info.day = tm.tm_mday;
  result.info.hour = tm.tm_hour;
  result.info.minute = tm.tm_min;
  result.info.second = tm.tm_sec;
  return result;
}

namespace {

NamesResult ListEntries(std::string_view directory, bool wantDirectories, std::string_view pattern) {
  NamesResult result;
  const PathResult dir = ResolveCaseBlind(directory);
  if (!dir.ok()) {
    result.error = dir.error->number == runtime_error::kFileNotFound
                       ? RunTimeErrorFor(runtime_error::kPathNotFound)
                       : dir.error;
    return result;
  }
  DirEntries entries = ReadDirectory(dir.path);
  if (entries.err) {
    result.error = RunTimeErrorFromErrno(entries.err == ENOENT ? ENOTDIR : entries.err);
    return result;
  }
  for (std::string& name : entries.names) {
    if (name.front() == '.') continue;
    struct stat st {};
    if (::stat(Join(dir.path, name).c_str(), &st) != 0) continue;  // a dangling link
    if (wantDirectories ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) continue;
    if (!wantDirectories && !MatchesPattern(pattern, name)) continue;
    result.names.push_back(std::move(name));
  }
  std::sort(result.names.begin(), result.names.end(), LessCaseBlind);
  return result;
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

NamesResult ListFiles(std::string_view directory, std::string_view pattern) {
  return ListEntries(directory, false, pattern);
}

NamesResult ListSubdirectories(std::string_view directory) { return ListEntries(directory, true, {}); }

std::vector<std::string> DrivesFromMounts(std::string_view mounts) {
  std::vector<std::string> drives;
  std::istringstream in{std::string(mounts)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint)) continue;
    const std::string point = Unescape(mountPoint);
    if (IsUnder(point, "/media/") || IsUnder(point, "/run/media/") || IsUnder(point, "/mnt/"))
      drives.push_back(point);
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

PathResult CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return FromErrno(errno);
    buf.resize(buf.size() * 2);
  }
  return {buf.data(), std::nullopt};
}

namespace {

class RealWriteOps final : public FileWriteOps {
 public:
  ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  int CheckWritable(const char* path) override { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
};

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileWriteOps& RealFileWriteOps() {
  static RealWriteOps ops;
  return ops;
}

std::optional<RunTimeError> WriteFileAtomically(std::string_view path, std::string_view contents,
                                                FileWriteOps& ops) {
  if (path.empty() || path.back() == '/') return RunTimeErrorFor(64);
  std::string target(path);
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace the file the link points to, not the link.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  // The rename would replace even a read-only file; refuse it as an
  // ordinary write would.
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && ops.CheckWritable(target.c_str()) != 0) return RunTimeErrorFromErrno(errno);
  const mode_t mode = exists ? (st.st_mode & 07777) : NewFileMode();

  // Hidden, and short enough that a long name still leaves room for it.
  constexpr std::size_t kTempStemLength = 200;
  std::string temp = Join(dir, "." + base.substr(0, kTempStemLength) + ".XXXXXX");
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return RunTimeErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);

  auto fail = [&](int err, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return RunTimeErrorFromErrno(err);
  };
  if (::fchmod(fd, mode) != 0) return fail(errno, true);
  const char* p = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ops.Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno, true);
    }
    if (n == 0) return fail(ENOSPC, true);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ops.Fsync(fd) != 0) return fail(errno, true);
  if (::close(fd) != 0) return fail(errno, false);
  if (ops.Rename(temp.c_str(), target.c_str()) != 0) return fail(errno, false);
  // Make the rename itself durable; the new file is complete either way.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}

}  // namespace vornix

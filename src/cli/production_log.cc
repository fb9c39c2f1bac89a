/*
 * Appends lines to the production log and puts each on disk before returning. Open hands out an
 * object that owns the descriptor and closes it when destroyed. Append notes the file's size
 * first, so that a failed write or sync can cut the file back to it.
 */
#include "cli/production_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

namespace vornix::cli {

std::string IsoLocalTime(std::time_t when) {
  std::tm tm{};
  ::localtime_r(&when, &tm);
  char text[40];
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm) == 0) return {};
  // The extended format's offset, +hh:mm (strftime's %z has no colon).
  const long offset = tm.tm_gmtoff;
  // The sign is printed apart, so the division works on a positive number: an offset of -12600
  // seconds gives 210 minutes, printed as -03:30.
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  return fmt::format("{}{}{:02}:{:02}", text, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

Result<ProductionLog, int> ProductionLog::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(errno);
  ProductionLog log(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fail(errno);
  // A file with earlier lines gets no second header, and a pipe or terminal gets none at all.
  if (S_ISREG(st.st_mode) && st.st_size == 0) {
    if (auto written = log.Append(kLogHeader); !written) return Fail(written.error());
  }
  return log;
}

ProductionLog::~ProductionLog() {
  if (fd_ >= 0) ::close(fd_);
}

Result<void, int> ProductionLog::Append(std::string_view line) {
  std::string text(line);
  text += '\n';
  struct stat st {};
  const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      // No torn line: what went in of this one comes out again.
      if (regular && done > 0) (void)::ftruncate(fd_, st.st_size);
      return Fail(error);
    }
    done += static_cast<std::size_t>(n);
  }
  // A pipe or a terminal cannot be synced; a file must be.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
    // Saved first, because ftruncate may overwrite errno.
    const int error = errno;
    if (regular) (void)::ftruncate(fd_, st.st_size);
    return Fail(error);
  }
  return Ok();
}

}  // namespace vornix::cli

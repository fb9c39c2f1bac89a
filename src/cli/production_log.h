// The CSV log of a production run (--log=FILE): what a production bench
// keeps, so nothing in it may be lost or torn. Each line is written whole or
// not at all, and reaches the disk before the next part starts; a line that
// cannot be written is reported, and the run ends after the part in hand.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vornix::cli {

// The first line of a log file that the run creates (or finds empty).
inline constexpr std::string_view kLogHeader = "time,port,serial,checksum,outcome";

// "2024-05-01T12:34:56+02:00": local time in ISO 8601 with the offset from UTC.
std::string IsoLocalTime(std::time_t when);

class ProductionLog {
 public:
  // Opens `path` for appending, creating it if needed; a regular file that is
  // empty gets the header line first. Fails with the errno.
  static Result<ProductionLog, int> Open(const std::string& path);

  ProductionLog(ProductionLog&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ProductionLog& operator=(ProductionLog&&) = delete;
  ~ProductionLog();

  // Appends `line` and a line feed and syncs the file. On a short or failed
  // write the file is cut back to where it was, so that no torn line stays;
  // fails with the errno.
  Result<void, int> Append(std::string_view line);

 private:
  explicit ProductionLog(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace vornix::cli

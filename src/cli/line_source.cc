/*
 * Counts the newline bytes that arrive on a descriptor, using a reader thread that runs from
 * Start() until the input ends or the object is destroyed. The reader and its callers share the
 * line count and the end flag under one mutex, and each change wakes the waiters through the
 * condition variable. The stop flag is atomic because the reader tests it without taking that
 * mutex.
 */
#include "cli/line_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vornix::cli {

namespace {
// How long the reader sleeps in poll() before it looks at the stop flag.
constexpr int kPollMilliseconds = 100;
}  // namespace

FdLineSource::FdLineSource(int fd) : fd_(fd), interactive_(::isatty(fd) == 1) {}

FdLineSource::~FdLineSource() {
  stop_ = true;
  // The reader notices the flag within about one poll timeout. Without the join, destroying a
  // joinable std::thread would terminate the process.
  if (thread_.joinable()) thread_.join();
}

void FdLineSource::Start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable() || ended_) return;
  thread_ = std::thread([this] { Read(); });
}

void FdLineSource::Read() {
  char buffer[256];
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, kPollMilliseconds);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) continue;
    ssize_t n = r > 0 ? ::read(fd_, buffer, sizeof buffer) : -1;
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard lock(mutex_);
    if (n <= 0) {
      ended_ = true;
      changed_.notify_all();
      return;
    }
    for (ssize_t i = 0; i < n; ++i)
      if (buffer[i] == '\n') ++lines_;
    changed_.notify_all();
  }
}

std::uint64_t FdLineSource::lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool FdLineSource::ended() {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool FdLineSource::WaitBeyond(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The condition is tested under the lock before sleeping, so a line counted before this call
  // returns at once.
  changed_.wait_for(lock, timeout, [&] { return lines_ > seen || ended_; });
  return lines_ > seen;
}

}  // namespace vornix::cli

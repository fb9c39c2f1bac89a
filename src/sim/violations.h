// What a strict programmer would not forgive the host: accesses that break the
// handshake (simulated_programmer.h) and parameters the firmware cannot use
// (firmware.h). Each is one sentence; tests of the link and of the operations
// assert that there were none. Kept in memory up to a limit, so that a host
// gone wrong in a long run does not fill it; the count goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::sim {

inline constexpr std::size_t kViolationsKept = 100;

class Violations {
 public:
  void Record(std::string text) {
    ++count_;
    if (onRecord_) onRecord_(text);
    if (texts_.size() < kViolationsKept) texts_.push_back(std::move(text));
  }
  // The first kViolationsKept since the last Clear, in order.
  const std::vector<std::string>& texts() const { return texts_; }
  // All of them since the last Clear.
  std::uint64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  void Clear() {
    texts_.clear();
    count_ = 0;
  }
  // Told of each one as it is recorded (the wire log file).
  void SetRecordHandler(std::function<void(std::string_view)> f) { onRecord_ = std::move(f); }

 private:
  std::vector<std::string> texts_;
  std::uint64_t count_ = 0;
  std::function<void(std::string_view)> onRecord_;
};

}  // namespace vornix::sim

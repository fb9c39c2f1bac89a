// The bookkeeping of a production run, apart from the programmers: which
// part comes next, which serial number it gets, and the log. Shared by the
// programmers' threads, so every call takes a lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vornix::cli {

// Serial numbers: each part takes the lowest number that no part that passed
// holds. A part that fails gives its number back, so the next part gets it
// and the parts that pass carry consecutive numbers.
class SerialPool {
 public:
  explicit SerialPool(std::uint16_t first) : next_(first) {}
  std::uint16_t Take();
  void Return(std::uint16_t serial);

 private:
  std::uint32_t next_;
  std::set<std::uint16_t> returned_;
};

struct PartOutcome {
  int part = 0;                        // 1.. in the order the parts were started
  int lpt = 0;
  std::optional<std::uint16_t> serial;  // the serial the part carries (passed parts only)
  std::optional<std::uint16_t> tried;   // the serial it was programmed with
  std::string checksum;
  int code = 0;                        // kExitSuccess, kExitPartFailed, kExitNoProgrammer
  std::string reason;
  bool interrupted = false;            // a termination signal cut the part short
  std::string time;                    // local time, ISO 8601
};

// One CSV line: time, port, serial, checksum, outcome. The outcome is PASS,
// or FAIL with the reason; a part that failed carries no serial, and the
// outcome says which number went on to the next part. Fields with a comma
// or a quote are quoted.
std::string LogLine(const PartOutcome& part);

// The serial numbers that went into parts, exactly: "; serial numbers 0100
// to 0111, 0113" (runs of consecutive numbers as ranges), "; serial number
// 0100", or empty when no part carries one. A number a failed part gave back
// that no later part took is not among them.
std::string SerialNumbersText(const std::vector<PartOutcome>& parts);

// "2024-05-01T12:34:56" in local time.
std::string LocalTimeText();

class ProductionJob {
 public:
  ProductionJob(int count, std::optional<std::uint16_t> firstSerial) : count_(count) {
    if (firstSerial) serials_.emplace(*firstSerial);
  }

  // Reserves the next part of the count; false when all have been started.
  bool StartPart();
  // Gives a reserved part back (its programmer can take no part after all).
  void CancelPart();
  // The serial number for the part about to be programmed (none without --serial).
  std::optional<std::uint16_t> TakeSerial();
  void ReturnSerial(std::uint16_t serial);
  // Numbers the part in the order parts end and keeps its outcome.
  PartOutcome Finish(PartOutcome outcome);

  std::vector<PartOutcome> outcomes();
  int count() const { return count_; }

 private:
  std::mutex mutex_;
  int count_;
  int started_ = 0;
  std::optional<SerialPool> serials_;
  std::vector<PartOutcome> outcomes_;
};

}  // namespace vornix::cli

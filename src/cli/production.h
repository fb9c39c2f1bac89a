// The bookkeeping of a production run, apart from the programmers: which
// part comes next, which serial number it gets, and the log. Shared by the
// programmers' threads, so every call takes a lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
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
  int part = 0;  // 1.. in the order the parts were started
  int lpt = 0;
  std::optional<std::uint16_t> serial;  // the serial the part carries (passed parts only)
  std::optional<std::uint16_t> tried;   // the serial it was programmed with
  std::string checksum;
  int code = 0;  // kExitSuccess, kExitPartFailed, kExitNoProgrammer
  std::string reason;
  bool interrupted = false;  // a termination signal cut the part short
  std::string time;          // local time, ISO 8601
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

// The serial numbers that went into parts, kept as runs of consecutive
// numbers: a run of any length costs one entry, so the summary does not grow
// with the count.
class UsedSerials {
 public:
  void Add(std::uint16_t serial);
  // SerialNumbersText's sentence.
  std::string Text() const;
  std::size_t runs() const { return runs_.size(); }

 private:
  std::map<std::uint16_t, std::uint16_t> runs_;  // first -> last
};

// What the summary needs of the parts that ended.
struct ProductionTally {
  int finished = 0;
  int passed = 0;
  int worstCode = 0;  // of the parts that ran to their end
  UsedSerials serials;
};

// "2024-05-01T12:34:56" in local time.
std::string LocalTimeText();

class ProductionJob {
 public:
  // `keepParts`: keep every part's outcome (the JSON lists them); without
  // it only the tally, so that memory does not grow with the count.
  ProductionJob(int count, std::optional<std::uint16_t> firstSerial, bool keepParts = true)
      : count_(count), keepParts_(keepParts) {
    if (firstSerial) serials_.emplace(*firstSerial);
  }

  // Reserves the next part of the count; false when all have been started.
  bool StartPart();
  // Gives a reserved part back (its programmer can take no part after all).
  void CancelPart();
  // The serial number for the part about to be programmed (none without --serial).
  std::optional<std::uint16_t> TakeSerial();
  void ReturnSerial(std::uint16_t serial);
  // Numbers the part in the order parts end, counts it and keeps its
  // outcome if asked to.
  PartOutcome Finish(PartOutcome outcome);

  std::vector<PartOutcome> outcomes();
  ProductionTally tally();
  int count() const { return count_; }

 private:
  std::mutex mutex_;
  int count_;
  int started_ = 0;
  bool keepParts_;
  std::optional<SerialPool> serials_;
  std::vector<PartOutcome> outcomes_;
  ProductionTally tally_;
};

}  // namespace vornix::cli

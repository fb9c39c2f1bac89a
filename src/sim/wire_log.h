// What crossed the cable, in order: every pair the programmer took, every word
// it answered, and every reset by a select-line pulse. Tests compare these
// byte streams with the command tables.
//
// The simulator keeps only the last entries in memory (at least a window of
// them and never more than twice that, so a run of any length costs the same memory;
// they stay in one vector, so a caller may hold on to it between accesses)
// and, when asked, writes
// every entry to a file as it happens, one line each ("S(05,3F)", "A(3FFF)",
// "RESET"), with the protocol checker's findings as lines of their own
// ("VIOLATION ...").
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vornix::sim {

struct WireEntry {
  enum class Kind : std::uint8_t { Sent, Answered, Reset };
  Kind kind = Kind::Sent;
  std::uint8_t lo = 0;     // Sent: first byte of the pair
  std::uint8_t hi = 0;     // Sent: second byte
  std::uint16_t word = 0;  // Answered: the word as the firmware presented it

  static WireEntry Sent(std::uint8_t lo, std::uint8_t hi) { return {Kind::Sent, lo, hi, 0}; }
  static WireEntry Answered(std::uint16_t word) { return {Kind::Answered, 0, 0, word}; }
  static WireEntry Reset() { return {Kind::Reset, 0, 0, 0}; }
  bool isTransfer() const { return kind != Kind::Reset; }
  bool operator==(const WireEntry&) const = default;
};

// A stretch of the log, oldest entry first.
using WireLog = std::vector<WireEntry>;

// Readable form for test failures and the log file: "S(05,3F)", "A(3FFF)", "RESET".
void PrintTo(const WireEntry& e, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const WireEntry& e);

// The log without its Reset entries.
WireLog TransfersOf(const WireLog& log);

// Entries kept in memory unless told otherwise: more than the longest
// exchange (a 4K part read or written is about 4100), a few hundred KB.
inline constexpr std::size_t kWireWindow = std::size_t{1} << 16;

class WireRecorder {
 public:
  explicit WireRecorder(std::size_t window = kWireWindow);
  ~WireRecorder();
  WireRecorder(const WireRecorder&) = delete;
  WireRecorder& operator=(const WireRecorder&) = delete;

  // From now on every entry also goes to the file at `path` (created, or
  // emptied when it exists). A failure names the file.
  Result<void, std::string> WriteTo(const std::string& path);

  void Add(const WireEntry& e);
  // A line of its own in the file (nothing in memory).
  void Note(std::string_view text);

  // The entries in memory, oldest first: the last window() entries at least
  // (all of them while there are fewer), at most twice window().
  const WireLog& Entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t window() const { return window_; }
  // Entries the memory holds room for: twice the window, however long the run.
  std::size_t capacity() const { return entries_.capacity(); }
  // Entries recorded since the start, including those that left the window.
  std::uint64_t recorded() const { return recorded_; }
  // Forgets the entries in memory; the file keeps everything.
  void Clear();

  // Writes out what the file has buffered; the first write error, if any,
  // after which the file is no longer written.
  void Flush();
  const std::optional<std::string>& fileError() const { return fileError_; }

 private:
  void WriteLine(std::string_view line);

  std::size_t window_;
  WireLog entries_;  // room for 2 * window_; the oldest window_ go when it is full
  std::uint64_t recorded_ = 0;

  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> file_;
  std::string path_;
  std::optional<std::string> fileError_;
};

}  // namespace vornix::sim

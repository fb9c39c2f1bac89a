// What crossed the cable, in order: every pair the programmer took, every word
// it answered, and every reset by a select-line pulse. Tests compare these
// byte streams with the command tables.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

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

using WireLog = std::vector<WireEntry>;

// Readable form for test failures: "S(05,3F)", "A(3FFF)", "RESET".
void PrintTo(const WireEntry& e, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const WireEntry& e);

// The log without its Reset entries.
WireLog TransfersOf(const WireLog& log);

}  // namespace vornix::sim

#include "sim/wire_log.h"

#include <fmt/format.h>

namespace vornix::sim {

std::ostream& operator<<(std::ostream& os, const WireEntry& e) {
  switch (e.kind) {
    case WireEntry::Kind::Sent: return os << fmt::format("S({:02X},{:02X})", e.lo, e.hi);
    case WireEntry::Kind::Answered: return os << fmt::format("A({:04X})", e.word);
    case WireEntry::Kind::Reset: return os << "RESET";
  }
  return os;
}

void PrintTo(const WireEntry& e, std::ostream* os) { *os << e; }

WireLog TransfersOf(const WireLog& log) {
  WireLog out;
  out.reserve(log.size());
  for (const WireEntry& e : log)
    if (e.isTransfer()) out.push_back(e);
  return out;
}

}  // namespace vornix::sim

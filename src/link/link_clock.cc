#include "link/link_clock.h"

namespace vornix {

void SystemLinkClock::Settle() {
  // A real-time busy wait: the link never sleeps inside a transfer, and the
  // firmware only needs the line held, not the processor given away.
  const auto until = std::chrono::steady_clock::now() + kSettleDelay;
  while (std::chrono::steady_clock::now() < until) {
  }
}

SystemLinkClock& SystemLinkClock::Instance() {
  static SystemLinkClock clock;
  return clock;
}

}  // namespace vornix

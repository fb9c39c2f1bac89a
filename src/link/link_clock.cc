#include "link/link_clock.h"

#include <thread>

namespace vornix {

void SystemLinkClock::Settle() {
  // A real-time busy wait: the pulse and the settling of the data lines are
  // short and must not stretch by however long a sleep happens to take.
  const auto until = std::chrono::steady_clock::now() + kSettleDelay;
  while (std::chrono::steady_clock::now() < until) {
  }
}

void SystemLinkClock::Pause(std::chrono::microseconds d) { std::this_thread::sleep_for(d); }

SystemLinkClock& SystemLinkClock::Instance() {
  static SystemLinkClock clock;
  return clock;
}

}  // namespace vornix

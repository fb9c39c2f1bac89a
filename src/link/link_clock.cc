#include "link/link_clock.h"

#include <thread>

namespace vornix {

void SystemLinkClock::Settle() {
  // To a deadline taken first, so that the delay is never shorter than asked.
  std::this_thread::sleep_until(std::chrono::steady_clock::now() + kSettleDelay);
}

void SystemLinkClock::Pause(std::chrono::microseconds d) { std::this_thread::sleep_for(d); }

SystemLinkClock& SystemLinkClock::Instance() {
  static SystemLinkClock clock;
  return clock;
}

}  // namespace vornix

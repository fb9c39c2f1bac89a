// The clocks of the link: one without settle delays, over another.
#include "link/link_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/handshake.h"
#include "link/recording_port.h"

namespace vornix {
namespace {

// The simulator's clock: a select-line pulse takes no settle delay, and a
// stalled wait still pauses on the clock under it (before, it spun a core
// until its bound), ending at the same bound.
TEST(NoSettleClock, SettlesAtOnceButAStalledWaitStillPauses) {
  testing::RecordingPort port;  // also the clock under it, counting its pauses
  NoSettleClock clock(port);
  LinkPort link(port, &clock);
  PulseSelectLine(link);
  EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "settle"), 0);

  port.logStatus = false;
  port.statusFn = [] { return std::uint8_t{0x88}; };  // never ready
  const LinkTimePoint t0 = port.now;
  EXPECT_THROW(SendWord(link), CommunicationFailure);
  EXPECT_GE(port.now - t0, kNoProgressTimeout);
  EXPECT_GT(port.pauses, 0u);
}

}  // namespace
}  // namespace vornix

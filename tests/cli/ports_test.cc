// The ports of vornix-cli: a link on a simulated programmer runs on the
// simulator's clock, as the window's does.
#include "cli/ports.h"

#include <gtest/gtest.h>

#include "cli/hex_input.h"
#include "device/device_lookup.h"

namespace vornix::cli {
namespace {

TEST(CliPorts, ALinkOnASimulatedProgrammerRunsOnTheSimulatorsClock) {
  CliOptions options;
  options.simulate = {"part=16C84"};
  auto ports = CliPorts::Build(options);
  ASSERT_TRUE(ports.ok()) << ports.error();
  ASSERT_NE((*ports)->clock(), nullptr);
  EXPECT_NE((*ports)->clock(), &SystemLinkClock::Instance()) << "settle delays would take real time";
  Session session;
  PrepareSession(session, vornix::testing::Device("16C84"));
  const LinkOutcome link = StartSessionLink(session, **ports, 0, false);
  ASSERT_TRUE(link.linked) << link.why;
  EXPECT_EQ(&session.link.clock(), (*ports)->clock());
}

}  // namespace
}  // namespace vornix::cli

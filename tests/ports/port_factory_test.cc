/*
 * Checks how the port option's text becomes a backend with optional base addresses, and how that
 * choice leads to an open port. Both fakes are handed to each open, and the one not chosen must
 * stay untouched, which its empty log or path shows. The last test goes through
 * PlatformPortOpener, which turns a failed open into a null port and a reason.
 */
#include "ports/port_factory.h"

#include <gtest/gtest.h>

#include "ports/fake_direct_io.h"
#include "ports/fake_parport.h"

namespace vornix {
namespace {

TEST(PortBackendOption, DirectTakesBaseAddressesOutright) {
  struct Case {
    const char* value;
    std::optional<std::array<std::uint16_t, 3>> bases;
  };
  using B = std::array<std::uint16_t, 3>;
  // Addresses are hexadecimal, with or without 0x, keep their order, and leave unused places at 0.
  // Refused are an empty list or entry, 0, a fourth address, a non-hex digit and bases after
  // ppdev. FFFE fails too: the third register would be at 0xFFFE + 2 = 0x10000, beyond 16 bits.
  for (const Case& c :
       {Case{"direct:378", B{0x378, 0, 0}}, Case{"DIRECT:0x3bc,278", B{0x3BC, 0x278, 0}},
        Case{"direct:378,278,3BC", B{0x378, 0x278, 0x3BC}}, Case{"direct:", std::nullopt},
        Case{"direct:378,", std::nullopt}, Case{"direct:0", std::nullopt}, Case{"direct:FFFE", std::nullopt},
        Case{"direct:1,2,3,4", std::nullopt}, Case{"direct:37g", std::nullopt}, Case{"ppdev:378", std::nullopt}}) {
    const auto spec = ParsePortSpec(c.value);
    // ASSERT, because *c.bases below may be read only when both sides hold a value.
    ASSERT_EQ(spec.has_value(), c.bases.has_value()) << c.value;
    if (!spec) continue;
    EXPECT_EQ(spec->backend, PortBackend::Direct) << c.value;
    EXPECT_EQ(spec->bases, *c.bases) << c.value;
  }
}

TEST(PortBackendOption, ParsesTheTwoNamesInAnyCase) {
  struct Case {
    const char* value;
    std::optional<PortBackend> want;
  };
  for (const Case& c :
       {Case{"ppdev", PortBackend::Ppdev}, Case{"PPDEV", PortBackend::Ppdev}, Case{"direct", PortBackend::Direct},
        Case{"Direct", PortBackend::Direct}, Case{"", std::nullopt}, Case{"ppdev ", std::nullopt},
        Case{"dir", std::nullopt}, Case{"sim", std::nullopt}}) {
    EXPECT_EQ(ParsePortBackend(c.value), c.want) << '"' << c.value << '"';
  }
  EXPECT_EQ(kDefaultPortBackend, PortBackend::Ppdev);
  EXPECT_EQ(ParsePortBackend(PortBackendName(PortBackend::Direct)), PortBackend::Direct);
  EXPECT_EQ(ParsePortBackend(PortBackendName(PortBackend::Ppdev)), PortBackend::Ppdev);
}

TEST(OpenParallelPort, PpdevUsesTheDeviceOfTheLptNumber) {
  testing::FakeParport ppdev;
  testing::FakeDirectIo direct;
  // LPT2 with kernel index 1: the device path follows the index, not the LPT number.
  const auto r = OpenParallelPort(PortBackend::Ppdev, 2, 1, 0x278, ppdev, direct);
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_NE(*r, nullptr);
  EXPECT_EQ(ppdev.openedPath, "/dev/parport1");
  EXPECT_TRUE(direct.log.empty());
}

TEST(OpenParallelPort, DirectUsesTheBaseAddress) {
  testing::FakeParport ppdev;
  testing::FakeDirectIo direct;
  // The index -2 names no device, and the direct backend opens all the same, from the base alone.
  const auto r = OpenParallelPort(PortBackend::Direct, 1, -2, 0x3BC, ppdev, direct);
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_NE(*r, nullptr);
  ASSERT_FALSE(direct.log.empty());
  EXPECT_EQ(direct.log[0].port, 0x3BCu);
  EXPECT_TRUE(ppdev.openedPath.empty());

  const auto none = OpenParallelPort(PortBackend::Direct, 3, 2, 0, ppdev, direct);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "LPT3 is not installed: the system reports no base address for it.");
  const auto noPort = OpenParallelPort(PortBackend::Ppdev, 0, -1, 0x378, ppdev, direct);
  ASSERT_FALSE(noPort.ok());
  EXPECT_EQ(noPort.error(), "There is no parallel port LPT0.");
}

TEST(PlatformPortOpener, PassesTheReasonOnToTheLink) {
  testing::FakeParport ppdev;
  testing::FakeDirectIo direct;
  ppdev.openErrno = EACCES;
  PlatformPortOpener opener(PortBackend::Ppdev, ppdev, direct);
  std::string why;
  EXPECT_EQ(opener.Open(1, 0x378, &why), nullptr);
  EXPECT_NE(why.find("lp group"), std::string::npos) << why;
  EXPECT_EQ(opener.Open(1, 0x378, nullptr), nullptr);  // no place for the reason: no crash

  // The same opener is used again, so an earlier refusal must not stick. On success why stays as
  // it was.
  ppdev.openErrno = 0;
  why.clear();
  EXPECT_NE(opener.Open(1, 0x378, &why), nullptr);
  EXPECT_EQ(why, "");
}

}  // namespace
}  // namespace vornix

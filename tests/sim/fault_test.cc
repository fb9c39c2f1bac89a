// Faults on the cable and in the programmer: every exchange still ends, and
// within the link's bound on its own (injected) clock.
#include <gtest/gtest.h>

#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

// One long exchange pair: program two blocks, read them back.
std::vector<std::uint16_t> ProgramAndReadBack(LinkPort& link) {
  std::vector<std::uint16_t> words(512);
  for (std::size_t a = 0; a < words.size(); ++a) words[a] = static_cast<std::uint16_t>(0x2000 + a);
  ProgramProgramMemory(link, 2, false, words);
  return ReadProgramMemory(link, 511);
}

class Faults : public ::testing::TestWithParam<PortType> {
 protected:
  std::string Opts(const std::string& extra) const {
    return std::string("part=16C620,") + PortOption(GetParam()) + (extra.empty() ? "" : "," + extra);
  }
};

TEST_P(Faults, PulledCableAtAnyPointEndsTheExchangeWithinTheBound) {
  std::uint64_t startUp = 0, total = 0;
  {
    Rig clean(Opts(""));
    ASSERT_TRUE(clean.StartUp());
    startUp = clean.sim().transfers();
    ProgramAndReadBack(clean.link);
    total = clean.sim().transfers();
  }
  ASSERT_EQ(total - startUp, 4u + 512u + 2u + 2u + 512u);

  for (std::uint64_t n = startUp; n <= total; ++n) {
    SCOPED_TRACE(::testing::Message() << "pull-after=" << n);
    Rig rig(Opts("pull-after=" + std::to_string(n)));
    ASSERT_TRUE(rig.StartUp());
    const LinkTimePoint start = rig.clock.now();
    bool failed = false;
    try {
      ProgramAndReadBack(rig.link);
    } catch (const CommunicationFailure&) {
      failed = true;
    }
    EXPECT_EQ(failed, n < total);
    EXPECT_EQ(rig.sim().transfers(), n);
    EXPECT_FALSE(rig.sim().cableConnected());
    // One stalled wait, not one per remaining transfer.
    EXPECT_LE(rig.clock.now() - start, kNoProgressTimeout + std::chrono::milliseconds(100));
    if (failed) {
      EXPECT_GE(rig.clock.now() - start, kNoProgressTimeout);
    }
  }
}

TEST_P(Faults, NoPowerMakesTheProbeFail) {
  Rig rig(Opts("no-power"));
  EXPECT_FALSE(rig.StartUp());
  EXPECT_EQ(rig.link.probeFailed, kProbeFailedMark);
  EXPECT_TRUE(rig.Log().empty());
  EXPECT_EQ(rig.sim().ReadStatus(), kFloatingStatus);
  // Nothing ever answers, however long the host waits.
  rig.link.Attach(rig.sim());
  EXPECT_THROW(SendByte(rig.link, 0), CommunicationFailure);
}

TEST_P(Faults, CableOutFromTheStartLooksLikeNoPower) {
  Rig rig(Opts("pull-after=0"));
  EXPECT_FALSE(rig.StartUp());
  EXPECT_EQ(rig.link.probeFailed, kProbeFailedMark);
}

TEST_P(Faults, SlowProgrammerNeverTripsTheBound) {
  for (std::uint32_t slow : {1u, 64u, 5000u}) {
    SCOPED_TRACE(::testing::Message() << "slow=" << slow);
    Rig rig(Opts("slow=" + std::to_string(slow)));
    ASSERT_TRUE(rig.StartUp());
    std::vector<std::uint16_t> back;
    ASSERT_NO_THROW(back = ProgramAndReadBack(rig.link));
    for (std::size_t a = 0; a < back.size(); ++a) ASSERT_EQ(back[a], 0x2000 + a);
    // It really was slow: every step waited its extra reads.
    EXPECT_GT(rig.sim().accessCounts().statusReads, std::uint64_t{slow} * rig.sim().transfers());
  }
}

INSTANTIATE_TEST_SUITE_P(Ports, Faults, ::testing::Values(PortType::Bidirectional, PortType::Standard), PortName);

TEST(PortDiscovery, AutoDetectFindsTheProgrammerOnItsPortAmongEmptyOnes) {
  Rig rig("part=16C84,ports=1+2+3,lpt=2");
  const PortTable table = rig.machine->BiosPortTable();
  EXPECT_EQ(table.lptBase, (std::array<std::uint16_t, 3>{0x378, 0x278, 0x3BC}));
  EXPECT_EQ(SelectPort(rig.link, table, kPortChoiceAuto, *rig.machine), PortSelection::Linked);
  EXPECT_EQ(rig.link.lptNumber, 2);
  EXPECT_EQ(rig.link.dataRegister, 0x278);
  EXPECT_EQ(rig.Log(), (WireLog{S(0, 0)}));
}

TEST(PortDiscovery, OnlyInstalledPortsOpen) {
  Rig rig("part=16C84,ports=1+3");
  EXPECT_EQ(rig.machine->BiosPortTable().lptBase, (std::array<std::uint16_t, 3>{0x378, 0, 0x3BC}));
  std::string why;
  EXPECT_EQ(rig.machine->Open(2, 0x278, &why), nullptr);
  EXPECT_NE(why.find("LPT2"), std::string::npos);
  EXPECT_NE(rig.machine->Open(3, 0x3BC, &why), nullptr);
  // A probe on the empty port fails; on the programmer's it answers.
  EXPECT_EQ(SelectPort(rig.link, rig.machine->BiosPortTable(), 3, *rig.machine), PortSelection::CommunicationError);
  EXPECT_EQ(SelectPort(rig.link, rig.machine->BiosPortTable(), 1, *rig.machine), PortSelection::Linked);
  EXPECT_EQ(SelectPort(rig.link, rig.machine->BiosPortTable(), 2, *rig.machine), PortSelection::NonExistentPort);
}

TEST(PortDiscovery, DefaultMachineHasOnlyTheProgrammersPort) {
  Rig rig("");
  EXPECT_EQ(rig.machine->BiosPortTable().lptBase, (std::array<std::uint16_t, 3>{0x378, 0, 0}));
  EXPECT_EQ(rig.part().device().name, "16C84");
}

}  // namespace
}  // namespace vornix::sim::testing

// Faults on the cable and in the programmer: every exchange still ends, and
// within the link's bound on its own (injected) clock.
#include <gtest/gtest.h>

#include <functional>

#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

// One long exchange pair: program two blocks, read them back.
std::vector<std::uint16_t> ProgramAndReadBack(LinkPort& link) {
  std::vector<std::uint16_t> words(512);
  // Address plus 0x2000, which never equals the erased 0x3FFF, so a word that was written can be
  // told from one that was not.
  for (std::size_t a = 0; a < words.size(); ++a) words[a] = static_cast<std::uint16_t>(0x2000 + a);
  ProgramProgramMemory(link, 2, false, words);
  return ReadProgramMemory(link, 511);
}

class Faults : public ::testing::TestWithParam<PortType> {
 protected:
  std::string Opts(const std::string& extra) const {
    // The comma is added only when there is something to follow it.
    return std::string("part=16C620,") + PortOption(GetParam()) + (extra.empty() ? "" : "," + extra);
  }
};

TEST_P(Faults, PulledCableAtAnyPointEndsTheExchangeWithinTheBound) {
  // Both counts come from a run without a fault. The start-up takes more transfers on a
  // bidirectional port, which has to be announced, so the figure can't be a constant.
  std::uint64_t startUp = 0, total = 0;
  {
    Rig clean(Opts(""));
    ASSERT_TRUE(clean.StartUp());
    startUp = clean.sim().transfers();
    ProgramAndReadBack(clean.link);
    total = clean.sim().transfers();
  }
  // The write is 4 opening pairs, 512 words and 2 answers; the read is 2 pairs and 512 answers:
  // 1032 in all.
  ASSERT_EQ(total - startUp, 4u + 512u + 2u + 2u + 512u);

  // Covers each gap between transfers, from straight after the start-up to straight after the last
  // one. That last round must succeed, as nothing is left to lose.
  for (std::uint64_t n = startUp; n <= total; ++n) {
    SCOPED_TRACE(::testing::Message() << "pull-after=" << n);
    Rig rig(Opts("pull-after=" + std::to_string(n)));
    ASSERT_TRUE(rig.StartUp());
    // Time is read from the rig's own clock, so the timeouts of these thousand-odd rounds cost no
    // real waiting.
    const LinkTimePoint start = rig.clock.now();
    bool failed = false;
    try {
      ProgramAndReadBack(rig.link);
    } catch (const CommunicationFailure&) {
      failed = true;
    }
    EXPECT_EQ(failed, n < total);
    // The count stops exactly at the pull: neither a retry nor a later step gets another transfer
    // through.
    EXPECT_EQ(rig.sim().transfers(), n);
    EXPECT_FALSE(rig.sim().cableConnected());
    // One stalled wait, not one per remaining transfer.
    EXPECT_LE(rig.clock.now() - start, kNoProgressTimeout + std::chrono::milliseconds(100));
    if (failed) {
      // The lower bound: a failure has to come from waiting out the whole timeout, not from giving
      // up early.
      EXPECT_GE(rig.clock.now() - start, kNoProgressTimeout);
    }
  }
}

TEST_P(Faults, NoPowerMakesTheProbeFail) {
  Rig rig(Opts("no-power"));
  EXPECT_FALSE(rig.StartUp());
  EXPECT_EQ(rig.link.probeFailed, kProbeFailedMark);
  // The probe pair never completed, so there is no transfer to log.
  EXPECT_TRUE(rig.Log().empty());
  EXPECT_EQ(rig.sim().ReadStatus(), kFloatingStatus);
  // Nothing ever answers, however long the host waits.
  rig.link.Attach(rig.sim());
  EXPECT_THROW(SendByte(rig.link, 0), CommunicationFailure);
}

TEST_P(Faults, CableOutFromTheStartLooksLikeNoPower) {
  // Zero means that not even the probe gets through, so the result has to match that of a
  // programmer without power.
  Rig rig(Opts("pull-after=0"));
  EXPECT_FALSE(rig.StartUp());
  EXPECT_EQ(rig.link.probeFailed, kProbeFailedMark);
}

TEST_P(Faults, SlowProgrammerNeverTripsTheBound) {
  // The number is the count of extra status reads before each step of the handshake. The link
  // measures missing progress, not total time, so even 5000 must not end in a failure.
  for (std::uint32_t slow : {1u, 64u, 5000u}) {
    SCOPED_TRACE(::testing::Message() << "slow=" << slow);
    Rig rig(Opts("slow=" + std::to_string(slow)));
    ASSERT_TRUE(rig.StartUp());
    // Declared outside the ASSERT_NO_THROW, whose statement runs in a block of its own, so that
    // the loop below can still see it.
    std::vector<std::uint16_t> back;
    ASSERT_NO_THROW(back = ProgramAndReadBack(rig.link));
    for (std::size_t a = 0; a < back.size(); ++a) ASSERT_EQ(back[a], 0x2000 + a);
    // It really was slow: every step waited its extra reads.
    EXPECT_GT(rig.sim().accessCounts().statusReads, std::uint64_t{slow} * rig.sim().transfers());
  }
}

// The programmer's answers that the operations must meet, each with what the
// part really holds afterwards (the operations read it back to decide).
TEST_P(Faults, FaultyAnswersAndCellsAreWhatTheOptionsAsk) {
  struct Case {
    const char* options;
    std::function<void(Rig&)> check;
  };
  // Four blocks, the whole program memory of the 16C84. The cases capture these vectors by
  // reference, so they have to stay alive until the loop below is done.
  const std::vector<std::uint16_t> words(1024, 0x2ABC);
  const std::vector<std::uint8_t> bytes(64, 0x12);
  const Case cases[] = {
      {"status236",
       [&](Rig& r) {
         const ProgramResult p = ProgramProgramMemory(r.link, 4, true, words);
         EXPECT_EQ(p.status, kStatusFailed);
         EXPECT_EQ(p.iteration, 1);
         EXPECT_EQ(ReadProgramMemory(r.link, 1023), words) << "every word went in";
         // The other areas answer as usual.
         EXPECT_EQ(ProgramConfigurationWord(r.link, true, 0xF9, 0xFF), 0);
         EXPECT_EQ(ProgramDataEeprom(r.link, bytes), 0);
       }},
      {"config236",
       [&](Rig& r) {
         EXPECT_EQ(ProgramConfigurationWord(r.link, true, 0xF9, 0xFF), kStatusFailed);
         // The bytes 0xF9 and 0xFF form 0xFFF9, of which the 14-bit word keeps 0x3FF9. The write
         // reports a failure and still stores the value.
         EXPECT_EQ(ReadConfigurationMemory(r.link).config(), 0x3FF9) << "the word went in";
         EXPECT_EQ(ProgramProgramMemory(r.link, 4, true, words).status, 0);
       }},
      {"eestuck=5",
       [&](Rig& r) {
         EXPECT_EQ(ProgramDataEeprom(r.link, bytes), kStatusFailed);
         std::vector<std::uint8_t> want = bytes;
         // The stuck cell keeps its erased 0xFF, while the other 63 bytes hold 0x12.
         want[5] = 0xFF;
         EXPECT_EQ(ReadDataEeprom(r.link, 64), want);
         // A write the stuck cell already agrees with passes.
         EXPECT_EQ(ProgramDataEeprom(r.link, want), 0);
       }},
      {"stuck=3FF",
       [&](Rig& r) {
         EXPECT_EQ(ProgramProgramMemory(r.link, 4, true, words).status, kStatusFailed);
         const auto back = ReadProgramMemory(r.link, 1023);
         // The option is read as hexadecimal: 3FF is address 1023, the last word of the part. Its
         // neighbour is checked too, so that the fault stays confined to one cell.
         EXPECT_EQ(back[0x3FF], 0x3FFF);
         EXPECT_EQ(back[0x3FE], 0x2ABC);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Opts() is not used here, because it fixes the part to the 16C620 and these cases need the
    // data EEPROM of the 16C84.
    Rig rig("part=16C84," + std::string(PortOption(GetParam())) + "," + c.options);
    ASSERT_TRUE(rig.StartUp());
    c.check(rig);
  }
}

TEST_P(Faults, LostPowerForgetsTheCommandAndStaysLost) {
  Rig clean(Opts(""));
  ASSERT_TRUE(clean.StartUp());
  const std::uint64_t startUp = clean.sim().transfers();

  // Ten transfers into the write: four opening pairs and six words. Addresses 0 to 5 are therefore
  // programmed and address 6 is still erased.
  Rig rig(Opts("power-off-after=" + std::to_string(startUp + 10)));
  ASSERT_TRUE(rig.StartUp());
  EXPECT_THROW(ProgramAndReadBack(rig.link), CommunicationFailure);
  EXPECT_FALSE(rig.sim().powered());
  EXPECT_EQ(rig.sim().transfers(), startUp + 10);
  // Words already taken are in the part; without replug nothing comes back.
  EXPECT_EQ(rig.part().ReadProgram(5), 0x2005);
  EXPECT_EQ(rig.part().ReadProgram(6), 0x3FFF);
  // Tried twice, to show that a failed exchange doesn't bring the power back for the next one.
  EXPECT_THROW(ReadFirmwareSerialNumber(rig.link), CommunicationFailure);
  EXPECT_THROW(ReadFirmwareSerialNumber(rig.link), CommunicationFailure);
  EXPECT_EQ(rig.sim().transfers(), startUp + 10);
}

INSTANTIATE_TEST_SUITE_P(Ports, Faults, ::testing::Values(PortType::Bidirectional, PortType::Standard), PortName);

TEST(PortDiscovery, AutoDetectFindsTheProgrammerOnItsPortAmongEmptyOnes) {
  Rig rig("part=16C84,ports=1+2+3,lpt=2");
  const PortTable table = rig.machine->BiosPortTable();
  // Indexed by LPT number less one, so LPT2, where the programmer sits, is 0x278.
  EXPECT_EQ(table.lptBase, (std::array<std::uint16_t, 3>{0x378, 0x278, 0x3BC}));
  EXPECT_EQ(SelectPort(rig.link, table, kPortChoiceAuto, *rig.machine), PortSelection::Linked);
  EXPECT_EQ(rig.link.lptNumber, 2);
  EXPECT_EQ(rig.link.dataRegister, 0x278);
  // One probe pair only. LPT1 was tried first, but nothing sent there reaches the programmer on
  // LPT2.
  EXPECT_EQ(rig.Log(), (WireLog{S(0, 0)}));
}

TEST(PortDiscovery, OnlyInstalledPortsOpen) {
  Rig rig("part=16C84,ports=1+3");
  // A missing port leaves a 0 in its own slot, so LPT3 keeps its place and its number.
  EXPECT_EQ(rig.machine->BiosPortTable().lptBase, (std::array<std::uint16_t, 3>{0x378, 0, 0x3BC}));
  std::string why;
  EXPECT_EQ(rig.machine->Open(2, 0x278, &why), nullptr);
  EXPECT_NE(why.find("LPT2"), std::string::npos);
  EXPECT_NE(rig.machine->Open(3, 0x3BC, &why), nullptr);
  // A probe on the empty port fails; on the programmer's it answers.
  EXPECT_EQ(SelectPort(rig.link, rig.machine->BiosPortTable(), 3, *rig.machine), PortSelection::CommunicationError);
  EXPECT_EQ(SelectPort(rig.link, rig.machine->BiosPortTable(), 1, *rig.machine), PortSelection::Linked);
  // The table entry for LPT2 is 0, which is reported differently from a port that exists but has
  // no programmer on it.
  EXPECT_EQ(SelectPort(rig.link, rig.machine->BiosPortTable(), 2, *rig.machine), PortSelection::NonExistentPort);
}

TEST(PortDiscovery, DefaultMachineHasOnlyTheProgrammersPort) {
  // An empty option string gives the defaults: a 16C84 on LPT1, with no other port installed.
  Rig rig("");
  EXPECT_EQ(rig.machine->BiosPortTable().lptBase, (std::array<std::uint16_t, 3>{0x378, 0, 0}));
  EXPECT_EQ(rig.part().device().name, "16C84");
}

}  // namespace
}  // namespace vornix::sim::testing

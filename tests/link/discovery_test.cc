#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "link/handshake.h"
#include "link/port_discovery.h"
#include "link/recording_port.h"

namespace vornix {
namespace {

using testing::RecordingPort;
using Log = std::vector<std::string>;

TEST(ReadBiosPortTable, TakesTheFirstNumberOfEachParportEntryInTheBiosOrder) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "link_bios_table";
  std::filesystem::remove_all(root);
  const auto dir = root / "proc/sys/dev/parport";
  auto write = [&](const char* port, const char* text) {
    std::filesystem::create_directories(dir / port);
    std::ofstream(dir / port / "base-addr") << text;
  };
  write("parport1", "888\t1912\n");
  write("parport2", "632 1656\n");
  PortTable t = ReadBiosPortTable(root);
  EXPECT_EQ(t.lptBase, (std::array<std::uint16_t, 3>{0x378, 0x278, 0}));
  EXPECT_EQ(t.parport, (std::array<int, 3>{1, 2, -1}));
  EXPECT_TRUE(t.any());

  write("parport0", "not a number\n");
  write("parport1", "70000\n");
  write("parport2", "");
  t = ReadBiosPortTable(root);
  EXPECT_EQ(t.lptBase, (std::array<std::uint16_t, 3>{0, 0, 0}));
  EXPECT_FALSE(t.any());
  EXPECT_FALSE(ReadBiosPortTable(root / "missing").any());
  std::filesystem::remove_all(root);
}

// Hands out proxies to test-owned ports, and remembers what was opened. It is
// also the link's clock: settle delays go into the log of the port last
// opened, time passes with that port's polls.
class FakeOpener : public PortOpener, public LinkClock {
 public:
  std::map<int, RecordingPort*> ports;
  std::map<int, std::string> refuse;  // lptNumber -> reason
  std::vector<std::pair<int, std::uint16_t>> opened;
  RecordingPort* current = nullptr;

  std::unique_ptr<PortIo> Open(int lptNumber, std::uint16_t base, std::string* whyNot) override {
    opened.emplace_back(lptNumber, base);
    if (auto r = refuse.find(lptNumber); r != refuse.end()) {
      if (whyNot) *whyNot = r->second;
      return nullptr;
    }
    current = ports.at(lptNumber);
    return std::make_unique<ForwardingPort>(*current);
  }
  LinkTimePoint Now() override { return current->Now(); }
  void Settle() override { current->Settle(); }
  void Pause(std::chrono::microseconds d) override { current->Pause(d); }
};

struct DiscoveryTest : ::testing::Test {
  RecordingPort lpt1, lpt2, lpt3;
  FakeOpener opener;
  LinkPort link;
  PortTable table{{0x378, 0x278, 0x3BC}};
  DiscoveryTest() {
    opener.ports = {{1, &lpt1}, {2, &lpt2}, {3, &lpt3}};
    link.SetClock(opener);
    for (RecordingPort* p : {&lpt1, &lpt2, &lpt3}) p->logStatus = false;
  }
  static void Unplug(RecordingPort& p) {
    p.statusFn = [] { return std::uint8_t{0x88}; };
  }
  void TearDown() override {
    for (RecordingPort* p : {&lpt1, &lpt2, &lpt3}) {
      EXPECT_TRUE(p->violations.empty()) << ::testing::PrintToString(p->violations);
    }
  }
};

TEST_F(DiscoveryTest, PreparePortReadsControlOnceAndClearsFourBitsOneByOne) {
  lpt2.control = 0xFF;
  ASSERT_TRUE(PreparePort(link, table, 2, opener));
  EXPECT_EQ(link.dataRegister, 0x278);
  EXPECT_EQ(link.statusRegister, 0x279);
  EXPECT_EQ(link.controlRegister, 0x27A);
  EXPECT_EQ(link.lptNumber, 2);
  EXPECT_EQ(lpt2.log, (Log{"rc FF", "wc DF", "wc CF", "wc CE", "wc CC"}));
  EXPECT_EQ(link.controlShadow, 0xCC);
}

TEST_F(DiscoveryTest, AutoDetectSkipsAnAbsentLpt1) {
  table.lptBase[0] = 0;
  EXPECT_EQ(SelectPort(link, table, kPortChoiceAuto, opener), PortSelection::Linked);
  ASSERT_FALSE(opener.opened.empty());
  EXPECT_EQ(opener.opened.front(), (std::pair<int, std::uint16_t>{2, 0x278}));
  EXPECT_EQ(link.lptNumber, 2);
  EXPECT_EQ(link.probeFailed, 0);
  // The attempt: prepare, data 0, pulse, probe pair (0, 0).
  EXPECT_EQ(lpt2.log, (Log{"rc C4", "wc C4", "wc C4", "wc C4", "wc C4", "wd 00", "wc CC", "settle", "wc C4", "settle",
                           "wd 00", "wc C5", "wc C4", "wd 00", "wc C5", "wc C4"}));
  EXPECT_TRUE(lpt1.log.empty());
}

TEST_F(DiscoveryTest, ExplicitPortProbesWithoutWritingDataFirst) {
  EXPECT_EQ(SelectPort(link, table, 3, opener), PortSelection::Linked);
  EXPECT_EQ(link.lptNumber, 3);
  EXPECT_EQ(lpt3.log, (Log{"rc C4", "wc C4", "wc C4", "wc C4", "wc C4", "wc CC", "settle", "wc C4", "settle", "wd 00",
                           "wc C5", "wc C4", "wd 00", "wc C5", "wc C4"}));
  EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(DiscoveryTest, MissingOrTooHighPortIsNonExistent) {
  table.lptBase[2] = 0;
  EXPECT_EQ(SelectPort(link, table, 3, opener), PortSelection::NonExistentPort);
  EXPECT_EQ(SelectPort(link, table, kPortChoiceTooHigh, opener), PortSelection::NonExistentPort);
  EXPECT_TRUE(opener.opened.empty()) << "LPT1 may hold a programmer, but it is not tried";
  EXPECT_TRUE(lpt1.log.empty());
}

TEST_F(DiscoveryTest, FailedExplicitProbeThenAutoDetectFindsAnotherPort) {
  Unplug(lpt1);
  EXPECT_EQ(SelectPort(link, table, 1, opener), PortSelection::CommunicationError);
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);
  EXPECT_EQ(link.lptNumber, 1);

  int asked = 0;
  const auto outcome = RunCommunicationErrorLoop(link, table, opener, [&] {
    ++asked;
    return CommunicationErrorChoice::AutoDetect;
  });
  EXPECT_EQ(outcome, CommunicationErrorOutcome::Linked);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(link.lptNumber, 2);
  EXPECT_EQ(link.dataRegister, 0x278);
  EXPECT_EQ(link.statusRegister, 0x279);
  EXPECT_EQ(link.controlRegister, 0x27A);
  EXPECT_EQ(link.probeFailed, 0);

  // From now on the link talks to LPT2.
  lpt2.ClearLog();
  link.outLow = 0x42;
  SendWord(link);
  EXPECT_EQ(lpt2.dataWritten.front(), 0x42);
}

TEST_F(DiscoveryTest, CommunicationErrorLoopAsksAgainUntilDemoOrExit) {
  for (RecordingPort* p : {&lpt1, &lpt2, &lpt3}) Unplug(*p);
  std::vector<CommunicationErrorChoice> answers{CommunicationErrorChoice::AutoDetect,
                                                CommunicationErrorChoice::AutoDetect, CommunicationErrorChoice::Demo};
  std::size_t asked = 0;
  auto ask = [&] { return answers.at(asked++); };
  EXPECT_EQ(RunCommunicationErrorLoop(link, table, opener, ask), CommunicationErrorOutcome::Demo);
  EXPECT_EQ(asked, 3u);
  EXPECT_EQ(opener.opened.size(), 6u) << "each AUTO-DETECT tries all three ports";
  EXPECT_EQ(link.lptNumber, 3) << "left on the last port tried";
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);

  answers = {CommunicationErrorChoice::Exit};
  asked = 0;
  opener.opened.clear();
  EXPECT_EQ(RunCommunicationErrorLoop(link, table, opener, ask), CommunicationErrorOutcome::Exit);
  EXPECT_TRUE(opener.opened.empty());
}

TEST(ChoiceFromForm, AutoDetectThenDemoThenExit) {
  std::uint16_t requested = kAutoDetectMark;
  EXPECT_EQ(ChoiceFromForm(requested, false), CommunicationErrorChoice::AutoDetect);
  EXPECT_EQ(requested, 0) << "cleared once acted on";
  EXPECT_EQ(ChoiceFromForm(requested, true), CommunicationErrorChoice::Demo);
  EXPECT_EQ(ChoiceFromForm(requested, false), CommunicationErrorChoice::Exit);
  requested = 1;  // anything but 170 is not a request
  EXPECT_EQ(ChoiceFromForm(requested, false), CommunicationErrorChoice::Exit);
}

TEST_F(DiscoveryTest, PortThatCannotBeOpenedIsAFailedAttempt) {
  opener.refuse[1] = "You need read and write access to /dev/parport0.";
  EXPECT_EQ(SelectPort(link, table, 1, opener), PortSelection::CommunicationError);
  EXPECT_FALSE(link.attached());

  std::string why;
  EXPECT_EQ(SelectPort(link, table, kPortChoiceAuto, opener, &why), PortSelection::Linked);
  EXPECT_EQ(why, "You need read and write access to /dev/parport0.");
  EXPECT_EQ(link.lptNumber, 2);
}

struct PortTypeCase {
  const char* name;
  std::uint16_t modeBefore;
  int readBack;  // what the turned-round data lines read; -1 = the latch
  bool demo;
  std::uint16_t mode;
  const char* text;
  bool announced;
};

TEST_F(DiscoveryTest, DetectPortType) {
  const PortTypeCase cases[] = {
      {"bidirectional", PortMode::Standard, 0xFF, false, 255, "  BIDIRECTIONAL", true},
      {"bidirectional in demo mode", PortMode::Standard, 0xFF, true, 255, "  BIDIRECTIONAL", false},
      {"reads back 0xFE", PortMode::Standard, 0xFE, false, 0, "     STANDARD", false},
      {"reads back the 0 written", PortMode::Standard, -1, false, 0, "     STANDARD", false},
  };
  for (const PortTypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SelectPort(link, table, 1, opener), PortSelection::Linked);
    lpt1.ClearLog();
    lpt1.undrivenReadBack = c.readBack;
    link.portMode = c.modeBefore;
    EXPECT_EQ(DetectPortType(link, c.demo, true), c.text);
    EXPECT_EQ(link.portMode, c.mode);
    Log head(lpt1.log.begin(), lpt1.log.begin() + 9);
    const std::string read = fmt::format("rd {:02X}", c.readBack < 0 ? 0 : c.readBack);
    EXPECT_EQ(head, (Log{"wc CC", "settle", "wc C4", "settle", "wd 00", "wc E4", "settle", read, "wc C4"}));
    // Data writes after the read-back test's 0: the announcement, if any,
    // whose second bytes are the probe's outHigh of 0.
    std::vector<std::uint8_t> after(lpt1.dataWritten.begin() + 1, lpt1.dataWritten.end());
    std::vector<std::uint8_t> want;
    if (c.announced) want = {0x9A, 0x00, 0x5A, 0x00};
    EXPECT_EQ(after, want);
  }
}

TEST_F(DiscoveryTest, ForcedStandardNeverTurnsTheDataLinesRound) {
  ASSERT_EQ(SelectPort(link, table, 1, opener), PortSelection::Linked);
  lpt1.ClearLog();
  link.portMode = PortMode::ForcedStandard;
  EXPECT_EQ(DetectPortType(link, false, true), "     STANDARD");
  EXPECT_EQ(link.portMode, PortMode::Standard);
  EXPECT_EQ(lpt1.log, (Log{"wc CC", "settle", "wc C4", "settle"}));
}

}  // namespace
}  // namespace vornix

namespace vornix {
namespace {

TEST_F(DiscoveryTest, StartUpLinksTypesAndAnnounces) {
  table.lptBase[0] = 0;
  int asked = 0;
  auto ask = [&] {
    ++asked;
    return CommunicationErrorChoice::Exit;
  };
  const StartUpResult r = StartUpLink(link, table, kPortChoiceAuto, opener, ask, false);
  EXPECT_EQ(r.outcome, StartUpOutcome::Linked);
  EXPECT_EQ(r.portTypeText, "  BIDIRECTIONAL");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(link.lptNumber, 2);
  // The attempt's 0, the probe pair, the read-back 0, then the announcement
  // with the status option off.
  EXPECT_EQ(lpt2.dataWritten, (std::vector<std::uint8_t>{0, 0, 0, 0, 0x9A, 0, 0xA5, 0}));
}

TEST_F(DiscoveryTest, StartUpOutcomes) {
  Unplug(lpt1);
  auto choose = [](CommunicationErrorChoice c) { return [c] { return c; }; };
  EXPECT_EQ(StartUpLink(link, table, 1, opener, choose(CommunicationErrorChoice::Demo), true).outcome,
            StartUpOutcome::Demo);
  EXPECT_EQ(StartUpLink(link, table, 1, opener, choose(CommunicationErrorChoice::Exit), true).outcome,
            StartUpOutcome::Exit);
  const StartUpResult r = StartUpLink(link, table, 1, opener, choose(CommunicationErrorChoice::AutoDetect), true);
  EXPECT_EQ(r.outcome, StartUpOutcome::Linked);
  EXPECT_EQ(link.lptNumber, 2);
  table.lptBase[1] = 0;
  EXPECT_EQ(StartUpLink(link, table, 2, opener, choose(CommunicationErrorChoice::Exit), true).outcome,
            StartUpOutcome::NonExistentPort);
}

TEST_F(DiscoveryTest, StartUpAnnouncementThatStallsAsksAgain) {
  // LPT1 answers the probe, then falls silent before the announcement.
  int reads = 0;
  lpt1.statusFn = [&] { return ++reads <= 4 ? lpt1.Responsive() : std::uint8_t{0x88}; };
  std::vector<CommunicationErrorChoice> answers{CommunicationErrorChoice::Demo};
  std::size_t asked = 0;
  const StartUpResult r = StartUpLink(
      link, table, 1, opener, [&] { return answers.at(asked++); }, true);
  EXPECT_EQ(r.outcome, StartUpOutcome::Demo);
  EXPECT_EQ(asked, 1u);
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);
  EXPECT_EQ(link.portMode, PortMode::Standard) << "demo keeps the mode the options gave";
  EXPECT_EQ(lpt1.log.back(), "settle") << "the select line was pulsed";
}

}  // namespace
}  // namespace vornix

#include "link/handshake.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/recording_port.h"

namespace vornix {
namespace {

using testing::RecordingPort;
using Log = std::vector<std::string>;

// A prepared port: bits 7, 6 and 2 of the control byte are set and must stay so.
constexpr std::uint16_t kShadow = 0xC4;

struct HandshakeTest : ::testing::Test {
  RecordingPort port;
  LinkPort link{port, &port};
  HandshakeTest() { link.controlShadow = kShadow; }
  void TearDown() override {
    if (!expectViolations) {
      EXPECT_TRUE(port.violations.empty()) << ::testing::PrintToString(port.violations);
    }
  }
  bool expectViolations = false;
};

TEST_F(HandshakeTest, SendWordIsTwoFourPhaseBytesLowFirst) {
  link.outLow = 0x1AB;  // only the low eight bits reach the wire
  link.outHigh = 0x12;
  SendWord(link);
  EXPECT_EQ(port.log, (Log{"rs 80", "wd AB", "wc C5", "rs 88", "wc C4",  //
                           "rs 80", "wd 12", "wc C5", "rs 88", "wc C4"}));
  EXPECT_EQ(link.controlShadow, kShadow);
  EXPECT_EQ(port.clockReads, 0u) << "a port that answers at once costs no clock reads";
}

TEST_F(HandshakeTest, SendWordWaitsForEachStateBeforeGoingOn) {
  // Busy before the first byte, slow to take it, slow to be ready again.
  port.statusScript = {0x88, 0x88, 0x80, 0x80, 0x80, 0x88, 0x88, 0x80, 0x88};
  link.outLow = 1;
  link.outHigh = 2;
  SendWord(link);
  EXPECT_EQ(port.log, (Log{"rs 88", "rs 88", "rs 80", "wd 01", "wc C5", "rs 80", "rs 80", "rs 88", "wc C4", "rs 88",
                           "rs 80", "wd 02", "wc C5", "rs 88", "wc C4"}));
}

TEST_F(HandshakeTest, BidirectionalReceiveTurnsTheLinesRoundAndBack) {
  link.portMode = PortMode::Bidirectional;
  port.answers = {0xFFFF};
  EXPECT_EQ(ReceiveWord(link), 0x3FFF);
  EXPECT_EQ(link.receivedWord, 0x3FFF);
  EXPECT_EQ(port.log, (Log{"wc C4", "rs 80", "wc E4", "wc E6", "rs 90", "rd FF", "wc E4", "rs 80", "rd FF", "wc E6",
                           "rs 90", "wc C6", "wc C4"}));
  EXPECT_EQ(port.controlWrites, 7u);
  EXPECT_EQ(link.controlShadow & kControlDirection, 0);

  // The next transfer drives the data lines again.
  port.ClearLog();
  link.outLow = 0x55;
  SendWord(link);
  EXPECT_EQ(port.log[1], "wd 55");
  EXPECT_EQ(port.log[2], "wc C5");
}

TEST_F(HandshakeTest, BidirectionalReceiveIsLowPlus256High) {
  link.portMode = PortMode::Bidirectional;
  port.answers = {0x1234, 0x00AE, 0xC001};
  EXPECT_EQ(ReceiveWord(link), 0x1234);
  EXPECT_EQ(ReceiveWord(link), 0x00AE);
  EXPECT_EQ(ReceiveWord(link), 0x0001);
}

TEST_F(HandshakeTest, StandardReceiveIsSixGroupsOfThirteenControlWrites) {
  link.portMode = PortMode::Standard;
  EXPECT_EQ(ReceiveWord(link), 0);
  Log want{"wc C4"};
  for (int g = 0; g < 6; ++g) {
    for (const char* s : {"rs 80", "rs 80", "wc C6", "rs 90", "wc C4"}) want.push_back(s);
  }
  EXPECT_EQ(port.log, want);
  EXPECT_EQ(port.controlWrites, 13u);
}

// Three status readings per group: the one that sees bit 4 low (here it says
// the opposite of the next one, unless `first` is given), the second reading
// (the one decoded), and the acknowledge with bit 4 high.
std::deque<std::uint8_t> GroupScript(const std::array<std::uint8_t, 6>& second, int first = -1) {
  std::deque<std::uint8_t> script;
  for (std::uint8_t s : second) {
    script.push_back(first >= 0 ? static_cast<std::uint8_t>(first) : static_cast<std::uint8_t>(~s & 0xE0));
    script.push_back(s);
    script.push_back(0x10);
  }
  return script;
}

// The bit groups as the firmware puts a word on the lines, from the table of
// the standard form: {bit under status 7 (inverted), under 6, under 5}.
std::array<std::uint8_t, 6> EncodeGroups(unsigned word) {
  static constexpr int kBits[6][3] = {{2, 1, 0}, {5, 4, 3}, {-1, 7, 6}, {10, 9, 8}, {13, 12, 11}, {-1, 15, 14}};
  std::array<std::uint8_t, 6> out{};
  for (int g = 0; g < 6; ++g) {
    std::uint8_t s = 0x80;
    if (kBits[g][0] >= 0 && (word >> kBits[g][0] & 1)) s &= 0x7F;
    if (word >> kBits[g][1] & 1) s |= 0x40;
    if (word >> kBits[g][2] & 1) s |= 0x20;
    out[static_cast<std::size_t>(g)] = s;
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::array<std::uint8_t, 6> second;
  std::uint16_t want;
};

TEST_F(HandshakeTest, StandardReceiveDecodesTheGroupTable) {
  constexpr std::uint8_t Z = 0x80;  // every bit of the group reads 0
  const DecodeCase cases[] = {
      {"all zero", {Z, Z, Z, Z, Z, Z}, 0x0000},
      {"all one", {0x60, 0x60, 0x60, 0x60, 0x60, 0x60}, 0x3FFF},
      {"g1 busy", {0x00, Z, Z, Z, Z, Z}, 0x0004},
      {"g1 ack", {0xC0, Z, Z, Z, Z, Z}, 0x0002},
      {"g1 paper", {0xA0, Z, Z, Z, Z, Z}, 0x0001},
      {"g2 busy", {Z, 0x00, Z, Z, Z, Z}, 0x0020},
      {"g2 ack", {Z, 0xC0, Z, Z, Z, Z}, 0x0010},
      {"g2 paper", {Z, 0xA0, Z, Z, Z, Z}, 0x0008},
      {"g3 busy ignored", {Z, Z, 0x00, Z, Z, Z}, 0x0000},
      {"g3 ack", {Z, Z, 0xC0, Z, Z, Z}, 0x0080},
      {"g3 paper", {Z, Z, 0xA0, Z, Z, Z}, 0x0040},
      {"g4 busy", {Z, Z, Z, 0x00, Z, Z}, 0x0400},
      {"g4 ack", {Z, Z, Z, 0xC0, Z, Z}, 0x0200},
      {"g4 paper", {Z, Z, Z, 0xA0, Z, Z}, 0x0100},
      {"g5 busy", {Z, Z, Z, Z, 0x00, Z}, 0x2000},
      {"g5 ack", {Z, Z, Z, Z, 0xC0, Z}, 0x1000},
      {"g5 paper", {Z, Z, Z, Z, 0xA0, Z}, 0x0800},
      {"g6 dropped", {Z, Z, Z, Z, Z, 0x60}, 0x0000},
      {"other status bits ignored", {0x8F, 0x87, 0x8F, 0x87, 0x8F, 0x8F}, 0x0000},
      {"0x1234", EncodeGroups(0x1234), 0x1234},
      {"0x2AAA", EncodeGroups(0x2AAA), 0x2AAA},
      {"0x1555", EncodeGroups(0x1555), 0x1555},
      {"0x00AE", EncodeGroups(0x00AE), 0x00AE},
      {"0xFFFF keeps 14 bits", EncodeGroups(0xFFFF), 0x3FFF},
  };
  link.portMode = PortMode::Standard;
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    port.statusScript = GroupScript(c.second);
    EXPECT_EQ(ReceiveWord(link), c.want);
    EXPECT_TRUE(port.statusScript.empty());
  }
}

TEST_F(HandshakeTest, StandardReceiveTakesTheSecondReadingAfterTheStrobe) {
  link.portMode = PortMode::Standard;
  // First reading with bit 4 low says all ones; the second says all zeros.
  port.statusScript = GroupScript({0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 0x60);
  EXPECT_EQ(ReceiveWord(link), 0);

  // A reading with bit 4 high between them is skipped, not decoded.
  port.statusScript = {0x60, 0x70, 0x70, 0x80, 0x10};
  for (auto s : GroupScript({0x80, 0x80, 0x80, 0x80, 0x80, 0x80})) port.statusScript.push_back(s);
  port.statusScript.resize(port.statusScript.size() - 3);  // five more groups
  EXPECT_EQ(ReceiveWord(link), 0);
  EXPECT_TRUE(port.statusScript.empty());
}

TEST_F(HandshakeTest, PulseSelectLineRaisesBit3AroundTwoSettles) {
  link.controlShadow = 0xC5;  // a strobe left up stays up
  expectViolations = true;    // raised here out of nowhere, on purpose
  PulseSelectLine(link);
  EXPECT_EQ(port.log, (Log{"wc CD", "settle", "wc C5", "settle"}));
}

TEST_F(HandshakeTest, ProbeSendsThePairAndClearsProbeFailed) {
  link.probeFailed = kProbeFailedMark;
  EXPECT_TRUE(ProbeProgrammer(link));
  EXPECT_EQ(link.probeFailed, 0);
  EXPECT_EQ(port.log, (Log{"rs 80", "wd 00", "wc C5", "rs 88", "wc C4",  //
                           "rs 80", "wd 00", "wc C5", "rs 88", "wc C4"}));
}

TEST_F(HandshakeTest, ProbeWithNobodyAnsweringGivesUpAfter49999Polls) {
  port.logStatus = false;
  port.statusFn = [] { return std::uint8_t{0x88}; };  // never ready
  EXPECT_FALSE(ProbeProgrammer(link));
  EXPECT_EQ(port.statusReads, 49999u);
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);
  EXPECT_EQ(port.log, (Log{"wc CC", "settle", "wc C4", "settle"}));
  EXPECT_EQ(port.clockReads, 0u) << "the probe is bounded by its count alone";
}

TEST_F(HandshakeTest, ProbeWhoseFirstByteIsNeverTakenKeepsTheStrobeUp) {
  port.logStatus = false;
  port.statusFn = [] { return std::uint8_t{0x80}; };  // ready, but never acknowledges
  EXPECT_FALSE(ProbeProgrammer(link));
  EXPECT_EQ(port.statusReads, 1u + 49999u);
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);
  EXPECT_EQ(port.log, (Log{"wd 00", "wc C5", "wc CD", "settle", "wc C5", "settle"}));
}

TEST_F(HandshakeTest, ProbeWhoseSecondByteStallsFailsWithinTheTimeBound) {
  port.logStatus = false;
  int reads = 0;
  port.statusFn = [&] { return ++reads <= 2 ? port.Responsive() : std::uint8_t{0x88}; };
  const LinkTimePoint t0 = port.now;
  EXPECT_FALSE(ProbeProgrammer(link));
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);
  const auto waited = port.now - t0 - 2 * port.perPoll;
  EXPECT_GE(waited, kNoProgressTimeout);
  EXPECT_LE(waited, kNoProgressTimeout + port.perPoll * (kPollsPerClockCheck + 2) + kBackOffPause);
  EXPECT_EQ(port.log.back(), "settle") << "a failed probe pulses the select line";
}

TEST_F(HandshakeTest, ProbeOnALostPortFailsLikeASilentProgrammer) {
  port.statusFn = []() -> std::uint8_t { throw CommunicationFailure("port gone"); };
  EXPECT_FALSE(ProbeProgrammer(link));
  EXPECT_EQ(link.probeFailed, kProbeFailedMark);
  EXPECT_EQ(port.log, (Log{"wc CC", "settle", "wc C4", "settle"}));
}

// Each wait of an exit pair: this many not-ready readings before the ready one.
struct ExitCase {
  const char* name;
  std::uint32_t before;         // counter on entry
  std::array<int, 4> notReady;  // first ready, first taken, second ready, second taken
  bool ok;
  std::uint32_t after;  // counter on return
  int dataWrites;
  std::uint8_t lastControl;
};

TEST_F(HandshakeTest, ExitTransferSharesItsBudgetAcrossWaits) {
  const ExitCase cases[] = {
      {"prompt", 0, {0, 0, 0, 0}, true, 0, 2, 0xC4},
      {"first wait spends what is left", 31999, {1, 0, 0, 0}, false, 32000, 0, 0xC4},
      {"acknowledge wait starts afresh", 31998, {1, 20000, 11999, 0}, true, 31999, 2, 0xC4},
      {"second byte's waits share with the first's acknowledge", 0, {0, 20000, 11999, 1}, false, 32000, 2, 0xC5},
      {"acknowledge alone spends it", 0, {0, 32000, 0, 0}, false, 32000, 1, 0xC5},
      {"second ready wait spends it", 0, {0, 16000, 16000, 0}, false, 32000, 1, 0xC4},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    port.ClearLog();
    port.logStatus = false;
    port.statusScript.clear();
    const std::uint8_t notReadyValue[4] = {0x88, 0x80, 0x88, 0x80};
    for (int w = 0; w < 4; ++w) {
      for (int i = 0; i < c.notReady[static_cast<std::size_t>(w)]; ++i) {
        port.statusScript.push_back(notReadyValue[w]);
      }
      port.statusScript.push_back(notReadyValue[w] ^ 0x08);
    }
    link.controlShadow = kShadow;
    ExitPollCounter counter{c.before};
    EXPECT_EQ(ExitTransfer(link, counter), c.ok);
    EXPECT_EQ(counter.notReady, c.after);
    EXPECT_EQ(port.dataWrites, static_cast<std::uint64_t>(c.dataWrites));
    EXPECT_EQ(port.control, c.lastControl) << "an abandoned pair leaves the strobe as it was";
  }
}

// The fixtures' own strictness must catch what it claims to.
TEST(RecordingPortChecker, FlagsAHostThatBreaksTheHandshake) {
  struct Case {
    const char* name;
    std::function<void(RecordingPort&)> run;
    const char* flagged;
  };
  const Case cases[] = {
      {"data changed under the strobe",
       [](RecordingPort& p) {
         (void)p.ReadStatus();
         p.WriteData(1);
         p.WriteControl(0xC5);
         p.WriteData(2);
       },
       "data changed while STROBE is high"},
      {"strobe with the lines turned round",
       [](RecordingPort& p) {
         (void)p.ReadStatus();
         p.WriteControl(0xE4);
         p.WriteControl(0xE5);
       },
       "STROBE raised with the data lines turned round"},
      {"a byte without waiting for ready", [](RecordingPort& p) { p.WriteControl(0xC5); },
       "byte sent before the acknowledge of the previous one ended"},
      {"data read, lines not turned", [](RecordingPort& p) { (void)p.ReadData(); },
       "data lines read without being turned round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPort port;
    c.run(port);
    ASSERT_EQ(port.violations.size(), 1u) << ::testing::PrintToString(port.violations);
    EXPECT_NE(port.violations[0].find(c.flagged), std::string::npos) << port.violations[0];
  }
}

enum class Primitive { Send, ReceiveBidirectional, ReceiveStandard };

TEST_F(HandshakeTest, EveryWaitEndsInACommunicationFailureWithinItsBound) {
  struct Case {
    Primitive what;
    int waits;
  };
  for (const Case c :
       {Case{Primitive::Send, 4}, Case{Primitive::ReceiveBidirectional, 4}, Case{Primitive::ReceiveStandard, 18}}) {
    for (int stallAt = 0; stallAt < c.waits; ++stallAt) {
      SCOPED_TRACE(::testing::Message() << "primitive " << static_cast<int>(c.what) << ", wait " << stallAt);
      port.ClearLog();
      port.logStatus = false;
      link.controlShadow = kShadow;
      link.portMode = c.what == Primitive::ReceiveBidirectional ? PortMode::Bidirectional : PortMode::Standard;
      // The firmware answers the first waits (one reading each), then the
      // lines freeze where they are: nothing moves any more.
      int reads = 0;
      std::uint8_t frozen = 0x98;
      port.statusFn = [&] {
        if (reads++ < stallAt) frozen = port.Responsive();
        return frozen;
      };
      const LinkTimePoint t0 = port.now;
      if (c.what == Primitive::Send) {
        EXPECT_THROW(SendWord(link), CommunicationFailure);
      } else {
        EXPECT_THROW(ReceiveWord(link), CommunicationFailure);
      }
      // In the standard form each group's second wait passes on the reading
      // after the first; either way the stalled wait is the last one entered.
      const auto waited = port.now - t0 - port.perPoll * stallAt;
      EXPECT_GE(waited, kNoProgressTimeout);
      EXPECT_LE(waited, kNoProgressTimeout + port.perPoll * (kPollsPerClockCheck + 2) + kBackOffPause);
      EXPECT_LE(port.clockReads, 2u + 2000u / kPollsPerClockCheck);
      // The port is left idle: strobe and autofeed low, data lines driven
      // again, so the next exchange after a select-line pulse gets through.
      EXPECT_EQ(link.controlShadow, kShadow & ~0x23);
      EXPECT_EQ(port.control, kShadow & ~0x23);
    }
  }
}

// A programmer at work (a slow erase, a block being programmed) answers only
// after a long while: the wait spins at first, then pauses between rounds of
// polls, and still sees the answer as soon as it comes.
TEST_F(HandshakeTest, AWaitWithoutProgressBacksOffButStillSeesTheAnswer) {
  struct Case {
    const char* name;
    std::chrono::milliseconds busyFor;  // how long the programmer takes to acknowledge
    bool pauses;
  };
  const Case cases[] = {
      {"a handshake step in flight", std::chrono::milliseconds(15), false},
      {"just past the spin", kBackOffAfter + std::chrono::milliseconds(70), true},
      {"a long firmware step", std::chrono::milliseconds(1500), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.ClearLog();
    port.logStatus = false;
    link.controlShadow = kShadow;
    // Ready for the byte at once; the acknowledge comes after busyFor.
    LinkTimePoint strobeAt{};
    port.statusFn = [&] {
      if ((port.control & kControlStrobe) == 0) return port.Responsive();
      if (strobeAt == LinkTimePoint{}) strobeAt = port.now;
      return port.now - strobeAt >= c.busyFor ? port.Responsive() : std::uint8_t{0x80};
    };
    link.outLow = 0x12;
    link.outHigh = 0x34;
    ASSERT_NO_THROW(SendWord(link));
    EXPECT_EQ(port.Pairs(), (std::vector<std::pair<int, int>>{{0x12, 0x34}}));
    EXPECT_EQ(port.pauses > 0, c.pauses);
    // Seen within one round and one pause of its coming.
    const auto lateBy = port.now - strobeAt - c.busyFor;
    EXPECT_LE(lateBy, port.perPoll * (kPollsPerClockCheck + 4) + kBackOffPause);
    strobeAt = {};
  }
}

// Backed off, a wait costs one round of polls per pause rather than a core,
// and it still ends at the same bound.
TEST_F(HandshakeTest, AStalledWaitPausesAfterEveryRoundUntilItsBound) {
  port.logStatus = false;
  port.perPoll = std::chrono::microseconds(1);        // a fast port: spinning would be all polls
  port.statusFn = [] { return std::uint8_t{0x88}; };  // never ready
  const LinkTimePoint t0 = port.now;
  EXPECT_THROW(SendWord(link), CommunicationFailure);
  const auto waited = port.now - t0;
  EXPECT_GE(waited, kNoProgressTimeout);
  EXPECT_LE(waited, kNoProgressTimeout + kBackOffPause + port.perPoll * (kPollsPerClockCheck + 1));
  // Every round after the first kBackOffAfter ends in a pause.
  const auto spun = std::chrono::duration_cast<std::chrono::microseconds>(kBackOffAfter);
  const std::uint64_t spinRounds = static_cast<std::uint64_t>(spun / (port.perPoll * kPollsPerClockCheck)) + 1;
  EXPECT_LE(port.statusReads, 1 + (spinRounds + port.pauses + 1) * kPollsPerClockCheck);
  EXPECT_GE(port.pauses, static_cast<std::uint64_t>((kNoProgressTimeout - kBackOffAfter) /
                                                    (kBackOffPause + port.perPoll * kPollsPerClockCheck)));
}

// A process stopped (Ctrl+Z, SIGSTOP) in the middle of a wait sees the clock
// jump when it is continued: the jump is not the programmer's silence. A
// short stop is indistinguishable from a slow round and counts.
TEST_F(HandshakeTest, TimeTheProcessWasStoppedDoesNotCountTowardTheBound) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    milliseconds stop;
    bool answersAfter;  // the programmer answers as soon as the host runs again
  };
  const Case cases[] = {
      {"stopped for ten seconds, then answered", milliseconds(10000), true},
      {"stopped for ten seconds, still silent", milliseconds(10000), false},
      {"stopped for longer than the bound, then answered", kNoProgressTimeout * 3, true},
      {"a short stop counts as waiting", milliseconds(100), false},
  };
  const auto margin = kBackOffPause + port.perPoll * (kPollsPerClockCheck + 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.ClearLog();
    port.logStatus = false;
    link.controlShadow = kShadow;
    const LinkTimePoint t0 = port.now;
    bool stopped = false;
    port.statusFn = [&] {
      if (!stopped && port.now - t0 >= milliseconds(1500)) {
        port.now += c.stop;
        stopped = true;
      }
      return stopped && c.answersAfter ? port.Responsive() : std::uint8_t{0x88};
    };
    if (c.answersAfter) {
      EXPECT_NO_THROW(SendWord(link));
      EXPECT_EQ(port.Pairs().size(), 1u);
      continue;
    }
    EXPECT_THROW(SendWord(link), CommunicationFailure);
    const auto running = port.now - t0 - c.stop;
    if (c.stop > kLongestLookGap) {
      // At most kLongestLookGap of the stop was counted.
      EXPECT_GE(running, kNoProgressTimeout - kLongestLookGap);
    } else {
      EXPECT_GE(port.now - t0, kNoProgressTimeout);
    }
    EXPECT_LE(running, kNoProgressTimeout + margin);
  }
}

}  // namespace
}  // namespace vornix

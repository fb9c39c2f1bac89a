// The link fault sweep: a whole program-and-verify with the cable pulled, or
// the power lost, at every point of the run that matters and at a spread of
// points over the rest. Each run must end with one "COMMUNICATION FAILURE"
// within the no-progress bound, the buffer as it was and the part holding
// nothing the buffer did not; with the cable back the next commands must work
// on the same session. Slow and jittery acknowledges must never trip the
// bound, and a wait that runs into it must back off instead of spinning.
//
// Time is the link's SteppingClock, at one clock read per kPollsPerClockCheck
// status polls and a step of kPollsPerClockCheck microseconds: about what an
// ISA parallel port costs per read, so that the share of a stalled wait spent
// pausing is what it would be on a real port.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "operations/texts.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kClockStep{kPollsPerClockCheck};

// How far past the bound a stalled run may end: the round of polls and the
// pause in progress when the deadline passes.
constexpr microseconds kBoundMargin = kBackOffPause + 4 * kClockStep;

// Between the link and the simulated programmer: notes where the firmware
// finishes each command (the edges of the exchanges, which a sweep must hit
// exactly), and when asked, holds every step of the firmware back by a
// pseudo-random number of status reads: the firmware reacts to a control
// write only after that many further reads, and until then the status reads
// as it did.
class SweepPort final : public PortIo {
 public:
  SweepPort(std::unique_ptr<PortIo> inner, sim::SimulatedProgrammer& sim, SteppingClock& clock)
      : inner_(std::move(inner)), sim_(sim), clock_(clock) {}

  // Jitter: most steps wait 0 to `shortHold` reads; one in `longEvery` waits
  // `longMin` to `longMax` reads.
  struct Jitter {
    std::uint32_t shortHold = 0;
    std::uint32_t longEvery = 0;
    std::uint32_t longMin = 0;
    std::uint32_t longMax = 0;
  };
  void SetJitter(Jitter j) { jitter_ = j; }

  // Transfer counts (since the run began) at which the firmware went idle.
  std::vector<std::uint64_t> commandEnds;
  // The longest hold, in link time, and how many holds were long.
  microseconds longestHold{0};
  std::uint64_t longHolds = 0;
  std::uint64_t holds = 0;

  void WriteData(std::uint8_t v) override { inner_->WriteData(v); }
  std::uint8_t ReadData() override { return inner_->ReadData(); }
  std::uint8_t ReadControl() override { return inner_->ReadControl(); }
  void WriteControl(std::uint8_t v) override {
    inner_->WriteControl(v);
    if (jitter_.shortHold == 0 && jitter_.longEvery == 0) return;
    ++holds;
    const std::uint64_t r = Next();
    if (jitter_.longEvery != 0 && r % jitter_.longEvery == 0) {
      hold_ = jitter_.longMin + static_cast<std::uint32_t>(Next() % (jitter_.longMax - jitter_.longMin + 1));
      ++longHolds;
    } else {
      hold_ = static_cast<std::uint32_t>(Next() % (jitter_.shortHold + 1));
    }
    holdStart_ = clock_.now();
  }
  std::uint8_t ReadStatus() override {
    if (hold_ > 0) {
      if (--hold_ == 0) longestHold = std::max(longestHold, Elapsed(holdStart_));
      return last_;
    }
    const std::uint64_t before = sim_.transfers();
    last_ = inner_->ReadStatus();
    if (sim_.transfers() != before && sim_.firmware().idle()) commandEnds.push_back(sim_.transfers());
    return last_;
  }

  microseconds Elapsed(LinkTimePoint since) const {
    return std::chrono::duration_cast<microseconds>(clock_.now() - since);
  }

 private:
  std::uint64_t Next() {  // xorshift64: the same holds on every run
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

  std::unique_ptr<PortIo> inner_;
  sim::SimulatedProgrammer& sim_;
  SteppingClock& clock_;
  Jitter jitter_;
  std::uint32_t hold_ = 0;
  LinkTimePoint holdStart_{};
  std::uint8_t last_ = sim::kFloatingStatus;
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// What the part holds, all of it.
struct PartImage {
  std::vector<std::uint16_t> program;
  std::vector<std::uint8_t> eeprom;
  std::vector<std::uint16_t> config;  // ID 0-3, reserved 0-2, configuration word
  bool operator==(const PartImage&) const = default;
};

PartImage ImageOf(const sim::PartModel& part) {
  PartImage m;
  for (int a = 0; a < part.programWords(); ++a) m.program.push_back(part.ReadProgram(a));
  for (int a = 0; a < part.eepromBytes(); ++a) m.eeprom.push_back(part.ReadEeprom(a));
  for (int k = 0; k < 4; ++k) m.config.push_back(part.ReadId(k));
  for (int k = 0; k < 3; ++k) m.config.push_back(part.ReadReserved(k));
  m.config.push_back(part.ReadConfig());
  return m;
}

// Every cell of `now` holds what `before` held there or what `after` does;
// otherwise the first cell that holds something else.
std::string NothingElse(const PartImage& now, const PartImage& before, const PartImage& after) {
  auto check = [](const char* area, const auto& n, const auto& b, const auto& a) -> std::string {
    for (std::size_t i = 0; i < n.size(); ++i)
      if (n[i] != b[i] && n[i] != a[i])
        return fmt::format("{} cell {:#x} holds {:#x}, neither {:#x} before nor {:#x} from the buffer", area, i,
                           static_cast<unsigned>(n[i]), static_cast<unsigned>(b[i]), static_cast<unsigned>(a[i]));
    return "";
  };
  std::string why = check("program", now.program, before.program, after.program);
  if (why.empty()) why = check("data EEPROM", now.eeprom, before.eeprom, after.eeprom);
  if (why.empty()) why = check("configuration memory", now.config, before.config, after.config);
  return why;
}

// The person's buffer: what a failed operation must leave as it was.
struct Contents {
  explicit Contents(const Buffer& b)
      : program(b.program), eeprom(b.eeprom), id(b.id), idText(b.idText), reserved(b.reserved), config(b.config) {}
  std::array<std::int16_t, kProgramCells> program;
  std::array<std::int16_t, kEepromCells> eeprom;
  std::array<std::int16_t, 4> id;
  std::array<std::string, 4> idText;
  std::array<std::uint32_t, 3> reserved;
  std::uint32_t config;
  bool operator==(const Contents&) const = default;
};

struct Scenario {
  const char* name;
  const char* part;
  const char* port;
  bool eeprom;  // data EEPROM programmed with the program memory
};

const Scenario k16C74Standard{"16C74 standard port", "16C74", "standard", false};
const Scenario k16C84Bidirectional{"16C84 bidirectional port with data EEPROM", "16C84", "bidirectional", true};

// A session on the simulated programmer through a SweepPort, started up as
// start-up does it, with the buffer filled and the part holding what it held
// before (erased for an EPROM part, older contents for an EEPROM one).
// The sweep's start: the scenario's part with a SweepPort in between, the
// buffer filled and, for a part with data EEPROM, older contents in the part.
class SweepRig : public OpRig {
 public:
  SweepRig(const Scenario& sc, const std::string& faults) : OpRig(Options(sc, faults), nullptr, SetupFor(sc)) {
    // Faults break exchanges by design; the sweep checks the handshake itself
    // where it must hold.
    expectViolations = true;
    if (!ok()) return;
    port().commandEnds.clear();      // the run's, not start-up's
    sim().SetWireLogEnabled(false);  // the sweep asserts outcomes, not streams
  }

  static std::string Options(const Scenario& sc, const std::string& faults) {
    return fmt::format("part={},port={}{}", sc.part, sc.port, faults.empty() ? "" : "," + faults);
  }

  bool ok() const { return linked; }
  SweepPort& port() { return static_cast<SweepPort&>(OpRig::port()); }
  std::uint64_t transfers() { return sim().transfers() - startTransfers; }

 private:
  static Setup SetupFor(const Scenario& sc) {
    Setup setup;
    setup.clockStep = kClockStep;
    setup.beforeStartUp = [eeprom = sc.eeprom](OpRig& rig) {
      rig.s.autoProgramEeprom = eeprom;
      FillPattern(rig.s.buffer);
      if (eeprom) {
        // Older contents: a cell that is neither this nor the buffer's after a
        // failure was written by something else.
        sim::PartModel& chip = rig.part();
        for (int a = 0; a < chip.programWords(); ++a)
          chip.SetRawProgram(a, static_cast<std::uint16_t>((a * 13 + 5) & 0x3FFF));
        for (int a = 0; a < chip.eepromBytes(); ++a) chip.SetRawEeprom(a, static_cast<std::uint8_t>(0xC0 ^ a));
        for (int k = 0; k < 4; ++k) chip.SetRawId(k, static_cast<std::uint16_t>(0x3F00 | (0x40 + k)));
      }
    };
    setup.port = [](std::unique_ptr<PortIo> inner, OpRig& rig) -> std::unique_ptr<PortIo> {
      return std::make_unique<SweepPort>(std::move(inner), rig.sim(), rig.clock);
    };
    return setup;
  }
};

// What one command showed and cost.
struct Outcome {
  std::vector<std::string> reports;
  std::vector<Shown> messages;
  microseconds elapsed{0};
  std::uint64_t pauses = 0;
  std::uint64_t statusReads = 0;
};

template <class F>
Outcome RunCommand(SweepRig& rig, F&& command) {
  RecordingOperator op;
  const LinkTimePoint t0 = rig.clock.now();
  const std::uint64_t p0 = rig.clock.pauses();
  const std::uint64_t r0 = rig.sim().accessCounts().statusReads;
  command(rig.s, op);
  Outcome o;
  o.reports = op.Reports();
  o.messages = op.messages;
  o.elapsed = std::chrono::duration_cast<microseconds>(rig.clock.now() - t0);
  o.pauses = rig.clock.pauses() - p0;
  o.statusReads = rig.sim().accessCounts().statusReads - r0;
  return o;
}

void Program(Session& s, Operator& op) { ProgramDevice(s, op, Memory::Program); }
void Verify(Session& s, Operator& op) { VerifyDevice(s, op, Memory::Program); }

// The clean run every faulty one is measured against.
struct CleanRun {
  std::uint64_t startTransfers = 0;  // start-up's: the probe, and the announcement on a bidirectional port
  std::uint64_t transfers = 0;
  std::vector<std::uint64_t> commandEnds;
  PartImage before, after;
  microseconds elapsed{0};
  std::uint64_t statusReads = 0;
};

CleanRun Clean(const Scenario& sc) {
  CleanRun c;
  SweepRig rig(sc, "");
  if (!rig.ok()) {
    ADD_FAILURE() << "no programmer";
    return c;
  }
  c.startTransfers = rig.startTransfers;
  c.before = ImageOf(rig.part());
  const Outcome o = RunCommand(rig, Program);
  EXPECT_EQ(o.reports, std::vector<std::string>{"message PROGRAM DEVICE"});
  EXPECT_TRUE(rig.sim().violations().empty()) << sim::testing::Joined(rig.sim().violations());
  c.transfers = rig.transfers();
  for (std::uint64_t end : rig.port().commandEnds) c.commandEnds.push_back(end - rig.startTransfers);
  c.after = ImageOf(rig.part());
  c.elapsed = o.elapsed;
  c.statusReads = o.statusReads;
  return c;
}

// Where to cut the run: every command's last transfer and the ones either
// side of it, the first and last few, and an even spread over the rest;
// `spread` values at least.
std::vector<std::uint64_t> CutPoints(const CleanRun& c, std::uint64_t spread) {
  std::set<std::uint64_t> k;
  const std::uint64_t last = c.transfers - 1;  // after the last transfer nothing fails
  for (std::uint64_t i = 0; i < spread; ++i) k.insert(i * last / (spread - 1));
  for (std::uint64_t i = 0; i < 8 && i <= last; ++i) {
    k.insert(i);
    k.insert(last - i);
  }
  for (std::uint64_t end : c.commandEnds)
    for (std::uint64_t d : {end - 1, end, end + 1})
      if (d <= last) k.insert(d);
  return {k.begin(), k.end()};
}

// Link time a wait spends on `reads` unanswered status reads: one clock step
// per round of polls, and a pause after each round once kBackOffAfter has
// gone by without progress.
microseconds WaitTime(std::uint64_t reads) {
  const std::uint64_t rounds = reads / kPollsPerClockCheck;
  const auto spinning = static_cast<std::uint64_t>(kBackOffAfter / kClockStep);
  if (rounds <= spinning) return kClockStep * static_cast<long>(rounds);
  return kClockStep * static_cast<long>(rounds) + kBackOffPause * static_cast<long>(rounds - spinning);
}

// Unanswered status reads after which a wait gives up.
std::uint64_t ReadsInBound() {
  std::uint64_t reads = 0;
  while (WaitTime(reads) < kNoProgressTimeout) reads += kPollsPerClockCheck;
  return reads;
}

struct Fault {
  const char* name;
  const char* option;  // pull-after or power-off-after
};

void PrintTo(const Scenario& sc, std::ostream* os) { *os << sc.name; }
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class FaultSweep : public ::testing::TestWithParam<std::tuple<Scenario, Fault>> {};

TEST_P(FaultSweep, EveryCutEndsWithOneFailureAndTheNextCommandsWork) {
  const auto& [sc, fault] = GetParam();
  const CleanRun clean = Clean(sc);
  ASSERT_GT(clean.transfers, 1000u);
  const std::vector<std::uint64_t> cuts = CutPoints(clean, 208);
  ASSERT_GE(cuts.size(), 200u);

  std::map<std::string, int> byStage;  // what the failure message named
  microseconds maxElapsed{0}, minPauseTime = kNoProgressTimeout;
  std::uint64_t maxStallReads = 0;
  int runs = 0, patchQuestions = 0, failures = 0;
  for (const std::uint64_t k : cuts) {
    if (::testing::Test::HasFailure() && ++failures > 3) break;  // a few runs say enough
    SCOPED_TRACE(fmt::format("{} after transfer {} of {}", fault.option, k, clean.transfers));
    SweepRig rig(sc, fmt::format("{}={},replug=1", fault.option, clean.startTransfers + k));
    ASSERT_TRUE(rig.ok());
    ASSERT_EQ(rig.startTransfers, clean.startTransfers);
    ASSERT_EQ(ImageOf(rig.part()), clean.before);
    const Contents buffer(rig.s.buffer);
    ++runs;

    // The run that fails.
    const Outcome cut = RunCommand(rig, Program);
    ASSERT_EQ(cut.reports, (std::vector<std::string>{"beep", "message COMMUNICATION FAILURE"}));
    const std::string& text = cut.messages[0].text;
    byStage[text.substr(0, text.find('\r'))]++;
    EXPECT_EQ(rig.transfers(), k) << "the cut came where it was asked for";
    EXPECT_GE(cut.elapsed, kNoProgressTimeout);
    EXPECT_LE(cut.elapsed, kNoProgressTimeout + clean.elapsed + kBoundMargin);
    maxElapsed = std::max(maxElapsed, cut.elapsed);
    // The stalled wait backed off: it spent nearly all of the bound after
    // kBackOffAfter in pauses, and polled only a few times between them.
    const microseconds pauseTime = kBackOffPause * static_cast<long>(cut.pauses);
    minPauseTime = std::min(minPauseTime, std::chrono::duration_cast<microseconds>(pauseTime));
    EXPECT_GE(pauseTime, (kNoProgressTimeout - kBackOffAfter) * 9 / 10);
    // A wait spinning to its bound would poll kNoProgressTimeout / kClockStep
    // rounds; this one polled only as many as the rounds between its pauses.
    EXPECT_LE(cut.statusReads, clean.statusReads + ReadsInBound() + 4 * kPollsPerClockCheck);
    maxStallReads = std::max(maxStallReads, cut.statusReads);
    EXPECT_TRUE(Contents(rig.s.buffer) == buffer) << "the buffer changed";
    EXPECT_TRUE(rig.sim().violations().empty()) << sim::testing::Joined(rig.sim().violations());
    EXPECT_TRUE(rig.sim().cableConnected()) << "plugged back in when the program gave up";
    const std::string junk = NothingElse(ImageOf(rig.part()), clean.before, clean.after);
    EXPECT_EQ(junk, "");

    // Plugged back in: the same session programs and verifies.
    const Outcome again = RunCommand(rig, Program);
    ASSERT_FALSE(again.reports.empty());
    EXPECT_EQ(again.reports.back(), "message PROGRAM DEVICE");
    if (again.reports.size() == 3) {
      // An EPROM part that now holds some of the buffer is not blank.
      EXPECT_EQ(again.reports, (std::vector<std::string>{"beep", "PA", "message PROGRAM DEVICE"}));
      ++patchQuestions;
    } else {
      EXPECT_EQ(again.reports.size(), 1u) << ::testing::PrintToString(again.reports);
    }
    EXPECT_LT(again.elapsed, milliseconds(100)) << "no wait ran long";
    EXPECT_TRUE(ImageOf(rig.part()) == clean.after) << "the part holds the buffer";
    const Outcome verify = RunCommand(rig, Verify);
    EXPECT_EQ(verify.reports, std::vector<std::string>{"message VERIFY"});
    EXPECT_TRUE(Contents(rig.s.buffer) == buffer);
    EXPECT_TRUE(rig.sim().violations().empty()) << sim::testing::Joined(rig.sim().violations());
    EXPECT_EQ(rig.sim().giveUps(), 1u);
  }

  std::string stages;
  for (const auto& [stage, n] : byStage) stages += fmt::format("\n    {:4}  {}", n, stage);
  std::cout << fmt::format(
                   "[ sweep    ] {}, {}: {} transfers in a clean run ({} commands); {} runs cut, each ended with one "
                   "COMMUNICATION FAILURE; longest {:.1f} ms (bound {} ms); least pause time {:.1f} ms; at most "
                   "{} status reads (a clean run {}, a wait that gives up {}, one spinning to the bound would "
                   "make {}); {} programmed again after the patch question; failures by stage:{}",
                   sc.name, fault.name, clean.transfers, clean.commandEnds.size(), runs,
                   static_cast<double>(maxElapsed.count()) / 1000.0, kNoProgressTimeout.count(),
                   static_cast<double>(minPauseTime.count()) / 1000.0, maxStallReads, clean.statusReads, ReadsInBound(),
                   kNoProgressTimeout / kClockStep * kPollsPerClockCheck, patchQuestions, stages)
            << std::endl;
  // Every exchange of the run was cut somewhere.
  const std::set<std::string> wanted =
      sc.eeprom ? std::set<std::string>{"reading the configuration memory",  "programming program memory",
                                        "programming the data EEPROM",       "programming the ID locations",
                                        "verifying program memory",          "verifying the data EEPROM",
                                        "programming the configuration word"}
                : std::set<std::string>{"reading the configuration memory", "checking that program memory is blank",
                                        "programming program memory",       "programming the ID locations",
                                        "verifying program memory",         "programming the configuration word"};
  std::set<std::string> seen;
  for (const auto& [stage, n] : byStage) {
    const std::string prefix = "The programmer stopped answering while ";
    seen.insert(stage.substr(prefix.size(), stage.size() - prefix.size() - 1));
  }
  EXPECT_EQ(seen, wanted);
}

TEST(SlowAcknowledges, AFirmwareSlowAtEveryStepStillProgramsAndVerifies) {
  // slow=N holds every step of the firmware (the start-up probe's included,
  // whose count limit caps N) for N status reads.
  for (const Scenario& sc : {k16C74Standard, k16C84Bidirectional}) {
    SCOPED_TRACE(sc.name);
    const CleanRun clean = Clean(sc);
    SweepRig rig(sc, "slow=200");
    ASSERT_TRUE(rig.ok());
    const Outcome program = RunCommand(rig, Program);
    EXPECT_EQ(program.reports, std::vector<std::string>{"message PROGRAM DEVICE"});
    EXPECT_TRUE(ImageOf(rig.part()) == clean.after);
    const Outcome verify = RunCommand(rig, Verify);
    EXPECT_EQ(verify.reports, std::vector<std::string>{"message VERIFY"});
    EXPECT_TRUE(rig.sim().violations().empty()) << sim::testing::Joined(rig.sim().violations());
    std::cout << fmt::format(
        "[ slow     ] {}, slow=200: programmed and verified in {:.0f} ms of link time, "
        "{} status reads\n",
        sc.name, static_cast<double>((program.elapsed + verify.elapsed).count()) / 1000.0,
        program.statusReads + verify.statusReads);
  }
}

TEST(SlowAcknowledges, JitterUpToNearTheBoundNeverTripsIt) {
  const std::uint64_t inBound = ReadsInBound();
  for (const Scenario& sc : {k16C74Standard, k16C84Bidirectional}) {
    SCOPED_TRACE(sc.name);
    const CleanRun clean = Clean(sc);
    SweepRig rig(sc, "");
    ASSERT_TRUE(rig.ok());
    // Most steps come up to 48 reads late; one in 1500 comes between half
    // and nine tenths of the bound late.
    rig.port().SetJitter(
        {48, 1500, static_cast<std::uint32_t>(inBound / 2), static_cast<std::uint32_t>(inBound * 9 / 10)});
    const Outcome program = RunCommand(rig, Program);
    EXPECT_EQ(program.reports, std::vector<std::string>{"message PROGRAM DEVICE"});
    EXPECT_TRUE(ImageOf(rig.part()) == clean.after);
    const Outcome verify = RunCommand(rig, Verify);
    EXPECT_EQ(verify.reports, std::vector<std::string>{"message VERIFY"});
    EXPECT_TRUE(rig.sim().violations().empty()) << sim::testing::Joined(rig.sim().violations());
    const SweepPort& port = rig.port();
    EXPECT_GE(port.longHolds, 10u) << "enough long waits to mean something";
    EXPECT_GT(port.longestHold, kNoProgressTimeout * 8 / 10);
    EXPECT_LT(port.longestHold, kNoProgressTimeout);
    EXPECT_GT(program.elapsed + verify.elapsed, 5 * kNoProgressTimeout) << "the bound is per wait, not per command";
    EXPECT_GT(program.pauses + verify.pauses, 0u) << "the long waits backed off";
    std::cout << fmt::format(
        "[ jitter   ] {}: {} steps held, {} of them long; longest {:.1f} ms (bound {} ms); "
        "programmed and verified in {:.0f} ms of link time\n",
        sc.name, port.holds, port.longHolds, static_cast<double>(port.longestHold.count()) / 1000.0,
        kNoProgressTimeout.count(), static_cast<double>((program.elapsed + verify.elapsed).count()) / 1000.0);
  }
}

TEST(SlowAcknowledges, TheBoundLiesBetweenTheLongestWaitThatWorksAndTheShortestThatFails) {
  // Every step of a configuration memory read held the same number of reads.
  const std::uint64_t inBound = ReadsInBound();
  struct Case {
    std::uint64_t reads;
    bool works;
  } cases[] = {{inBound * 9 / 10, true},
               {inBound - 32 * kPollsPerClockCheck, true},  // some 34 ms short of the bound
               {inBound + 32 * kPollsPerClockCheck, false}};
  for (const Scenario& sc : {k16C74Standard, k16C84Bidirectional}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{}, every step {} reads late", sc.name, c.reads));
      SweepRig rig(sc, "");
      ASSERT_TRUE(rig.ok());
      const auto hold = static_cast<std::uint32_t>(c.reads);
      rig.port().SetJitter({0, 1, hold, hold});
      std::optional<DeviceConfigImage> image;
      const Outcome o = RunCommand(rig, [&](Session& s, Operator& op) { image = ReadConfigMemory(s, op); });
      if (c.works) {
        EXPECT_TRUE(image.has_value());
        EXPECT_TRUE(o.reports.empty()) << ::testing::PrintToString(o.reports);
        EXPECT_LT(rig.port().longestHold, kNoProgressTimeout);
      } else {
        EXPECT_FALSE(image.has_value());
        EXPECT_EQ(o.reports, (std::vector<std::string>{"beep", "message COMMUNICATION FAILURE"}));
        EXPECT_LE(o.elapsed, kNoProgressTimeout + kBoundMargin);
      }
      EXPECT_GT(o.pauses, 0u);
      EXPECT_TRUE(rig.sim().violations().empty()) << sim::testing::Joined(rig.sim().violations());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Link, FaultSweep,
                         ::testing::Combine(::testing::Values(k16C74Standard, k16C84Bidirectional),
                                            ::testing::Values(Fault{"cable pulled", "pull-after"},
                                                              Fault{"power lost", "power-off-after"})),
                         [](const auto& test) {
                           std::string n =
                               fmt::format("{}_{}", std::get<0>(test.param).part, std::get<1>(test.param).option);
                           std::replace(n.begin(), n.end(), '-', '_');
                           return "PIC" + n;
                         });

}  // namespace
}  // namespace vornix::ops_testing

// A programmer that stops answering in the middle of an operation: one
// message naming what was being done, the hints the operation lit turned off,
// and the buffer as the operation had it before the exchange that failed.
#include <gtest/gtest.h>

#include "operations/compare_view.h"
#include "operations/run.h"
#include "operations/texts.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;

std::string FailureText(const std::string& doing) {
  return "The programmer stopped answering while " + doing + ".\r\nCheck the cable and the programmer's power.";
}

// Transfers before the first one of the operation: the start-up's probe and
// announcement.
constexpr int kStartUp = 3;

TEST(CommunicationFailure, CablePulledWhileProgrammingLeavesTheBufferAndShowsOneMessage) {
  // probe 9, blank check 3, configuration 9, then 0x07 with its count and
  // class pair and 100 data pairs.
  OpRig rig("part=16C74,pull-after=" + std::to_string(kStartUp + 9 + 3 + 9 + 4 + 100));
  ASSERT_EQ(rig.startTransfers, static_cast<std::uint64_t>(kStartUp));
  FillPattern(rig.s.buffer);
  rig.s.results.iterationText = "7";
  const BufferSnapshot before(rig.s.buffer);

  ProgramDevice(rig.s, rig.op, Memory::Program);

  EXPECT_EQ(rig.op.Count("message COMMUNICATION FAILURE"), 1);
  ASSERT_EQ(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, FailureText("programming program memory"));
  EXPECT_THAT(rig.op.events, ElementsAre("hint BLANK on", "hint BLANK off", "hint PROGRAM on", "hint PROGRAM off",
                                         "beep", "message COMMUNICATION FAILURE"));
  EXPECT_TRUE(before == BufferSnapshot(rig.s.buffer));
  EXPECT_EQ(rig.s.results.iterationText, "") << "cleared when the run began, nothing since";
  EXPECT_FALSE(rig.sim().cableConnected());
}

TEST(CommunicationFailure, EachStageNamesWhatWasBeingDone) {
  struct Case {
    const char* name;
    std::string options;
    int pullAfter;  // transfers of the operation before the cable comes out
    std::function<std::optional<Outcome>(Session&, Operator&)> run;  // nullopt: no outcome to check
    std::string doing;
    std::vector<std::string> hintsOff;  // hints the failure turns off
  };
  const std::vector<Case> cases = {
      {"read program memory",
       "part=16C74",
       1000,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ReadDevice(s, o, Memory::Program); },
       "reading program memory",
       {"hint READ off"}},
      {"read configuration",
       "part=16C74",
       4098 + 3,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ReadDevice(s, o, Memory::Program); },
       "reading the configuration memory",
       {"hint READ off"}},
      {"probe",
       "part=16C74",
       4,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramDevice(s, o, Memory::Program); },
       "reading the configuration memory",
       {}},
      {"blank check",
       "part=16C74",
       1,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return BlankCheckDevice(s, o, Memory::Program); },
       "checking that program memory is blank",
       {"hint BLANK off"}},
      {"verify",
       "part=16C84",
       9 + 1030 + 11 + 50,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramDevice(s, o, Memory::Program); },
       "verifying program memory",
       {"hint VERIFY off"}},
      {"ID locations",
       "part=16C84",
       9 + 1030 + 4,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramDevice(s, o, Memory::Program); },
       "programming the ID locations",
       {}},
      {"configuration word",
       "part=16C84",
       9 + 2,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramConfigBits(s, o); },
       "programming the configuration word",
       {}},
      {"data EEPROM page",
       "part=16C84",
       30,
       [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramDevice(s, o, Memory::DataEeprom); },
       "programming the data EEPROM",
       {"hint PROGRAM off"}},
      {"serial number",
       "part=16C84",
       1,
       [](Session& s, Operator& o) -> std::optional<Outcome> {
         EXPECT_FALSE(ReadSerialNumber(s, o));
         return std::nullopt;
       },
       "reading the firmware serial number",
       {}},
      {"compare view",
       "part=16C84",
       10,
       [](Session& s, Operator& o) -> std::optional<Outcome> {
         const Outcome outcome = CompareProgramMemory(s, o);
         EXPECT_EQ(CompareStatus(outcome), "");
         return outcome;
       },
       "reading program memory",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpRig rig(c.options + ",pull-after=" + std::to_string(kStartUp + c.pullAfter));
    FillPattern(rig.s.buffer);
    rig.s.buffer.eeprom[0] = 0x55;
    const BufferSnapshot before(rig.s.buffer);
    const std::optional<Outcome> outcome = c.run(rig.s, rig.op);
    if (outcome) {
      EXPECT_EQ(outcome->ending, Ending::CommunicationFailure);
      EXPECT_EQ(StageText(outcome->stage), c.doing);
    }
    ASSERT_EQ(rig.op.messages.size(), 1u);
    EXPECT_EQ(rig.op.messages[0].title, "COMMUNICATION FAILURE");
    EXPECT_EQ(rig.op.messages[0].text, FailureText(c.doing));
    // The hints turned off after the last report before the failure.
    const std::vector<std::string>& ev = rig.op.events;
    ASSERT_GE(ev.size(), 2u + c.hintsOff.size());
    EXPECT_EQ(std::vector<std::string>(ev.end() - 2 - static_cast<std::ptrdiff_t>(c.hintsOff.size()), ev.end() - 2),
              c.hintsOff);
    EXPECT_EQ(ev[ev.size() - 2], "beep");
    if (std::string(c.name) != "read configuration") {
      EXPECT_TRUE(before == BufferSnapshot(rig.s.buffer));
    }
  }
}

TEST(CommunicationFailure, ReadStopsWithWhatItCompletedAndForgetsTheFile) {
  // Program memory arrived, the configuration memory did not.
  OpRig rig("part=16C74,pull-after=" + std::to_string(kStartUp + 4098 + 3));
  rig.part().SetRawProgram(5, 0x0005);
  SetId(rig.s.buffer, {1, 2, 3, 4});
  rig.s.buffer.config = 0x1234;
  ReadDevice(rig.s, rig.op, Memory::Program);
  EXPECT_EQ(rig.s.buffer.program[5], 5);
  EXPECT_THAT(rig.s.buffer.id, ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(rig.s.buffer.config, 0x1234u);
  EXPECT_THAT(rig.op.events,
              ElementsAre("hint READ on", "changed 0x21", "hint READ off", "beep", "message COMMUNICATION FAILURE"));
}

TEST(Progress, ForwardsTheLinksProgressUnderTheStageAndRestoresTheListener) {
  Session s;
  RecordingOperator op;
  int earlier = 0;
  s.link.onProgress = [&earlier](int, int) { ++earlier; };
  {
    vornix::Run run(s, op);
    ProgressScope scope(run, "PROGRAM");
    s.link.onProgress(256, 4096);
    s.link.onProgress(4096, 4096);
  }
  EXPECT_THAT(op.progress, ElementsAre("PROGRAM 256/4096", "PROGRAM 4096/4096"));
  s.link.onProgress(1, 2);
  EXPECT_EQ(earlier, 1);
}

TEST(Progress, ListenerComesBackWhenTheExchangeThrows) {
  Session s;
  RecordingOperator op;
  EXPECT_EQ(Guarded(s, op,
                    [](vornix::Run& run) {
                      ProgressScope scope(run, "READ");
                      run.Hint(KeyHint::Read, true);
                      run.Hint(KeyHint::Verify, true);
                      run.Hint(KeyHint::Verify, false);
                      throw CommunicationFailure("stalled");
                    })
                .ending,
            Ending::CommunicationFailure);
  EXPECT_FALSE(s.link.onProgress);
  EXPECT_THAT(op.events, ElementsAre("hint READ on", "hint VERIFY on", "hint VERIFY off", "hint READ off", "beep",
                                     "message COMMUNICATION FAILURE"));
  ASSERT_GE(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, FailureText("talking to the programmer"));
}

}  // namespace
}  // namespace vornix::ops_testing

namespace vornix::ops_testing {
namespace {

// The cable comes out half-way through the program-memory words and is
// plugged back in: the firmware still waits for the rest of the write, so
// the next command must find it brought back into step. Nothing may reach
// the part that the buffer did not hold, and programming again works.
TEST(CommunicationFailure, AfterACablePulledMidWriteTheNextCommandWorksAndWritesOnlyTheBuffer) {
  for (const char* port : {"bidirectional", "standard"}) {
    SCOPED_TRACE(port);
    // probe 9, then 0x07 with its count and class pair and 300 data pairs
    // (16C84: no blank pre-check).
    OpRig rig(std::string("part=16C84,port=") + port +
              ",replug=1,pull-after=" + std::to_string(kStartUp + 9 + 4 + 300));
    FillPattern(rig.s.buffer);
    ProgramDevice(rig.s, rig.op, Memory::Program);
    ASSERT_EQ(rig.op.Count("message COMMUNICATION FAILURE"), 1);

    const auto afterFailure = rig.PartProgram();
    for (int a = 0; a <= rig.top(); ++a) {
      const auto cell = afterFailure[static_cast<std::size_t>(a)];
      const auto want = static_cast<std::uint16_t>(rig.s.buffer.program[static_cast<std::size_t>(a)]);
      EXPECT_TRUE(cell == 0x3FFF || cell == want) << "address " << a << " holds " << cell;
    }

    rig.op.messages.clear();
    ProgramDevice(rig.s, rig.op, Memory::Program);
    ASSERT_EQ(rig.op.messages.size(), 1u);
    EXPECT_EQ(rig.op.messages[0].title, "PROGRAM DEVICE");
    const auto programmed = rig.PartProgram();
    for (int a = 0; a <= rig.top(); ++a)
      ASSERT_EQ(programmed[static_cast<std::size_t>(a)],
                static_cast<std::uint16_t>(rig.s.buffer.program[static_cast<std::size_t>(a)]))
          << "address " << a;
  }
}

}  // namespace
}  // namespace vornix::ops_testing

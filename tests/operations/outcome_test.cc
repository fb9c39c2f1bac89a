// How each entry point says it ended: the outcome that the front ends decide
// from, for each way a run can end on the simulated programmer.
#include <gtest/gtest.h>

#include "operations/texts.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

// One row of the table. The loop starts a fresh rig from `simulate`, applies `setUp`, calls `run`,
// and compares the returned Outcome with `ending` and `failed`.
struct Case {
  const char* name;
  std::string simulate;
  // Runs after start-up, so it can change the linked session, the part and the operator's answers.
  // Null means the rig is used as it started.
  std::function<void(OpRig&)> setUp;
  std::function<Outcome(OpRig&)> run;
  Ending ending;
  // Compared as a list, so the order of the areas counts. An empty list requires that no area is
  // reported as failed.
  std::vector<std::pair<Area, AreaFailure>> failed;
};

// Shared by the rows, which take it directly as `run`, and by the test of the run's figures below.
Outcome Program(OpRig& r) { return ProgramDevice(r.s, r.op, Memory::Program); }

TEST(Outcome, EachWayARunEndsIsItsOwnOutcome) {
  // An erased part reads 0x3FFF while the pattern starts at 0x1000, so a row using this has a
  // buffer that differs from the part.
  const auto code = [](OpRig& r) { FillPattern(r.s.buffer); };
  const std::vector<Case> cases = {
      {"program", "part=16C74,erased", code, Program, Ending::Success, {}},
      {"program, a cell that will not take",
       "part=16C74,erased,stuck=7",
       code,
       Program,
       Ending::Failed,
       {{Area::ProgramMemory, AreaFailure::Programming}}},
      {"program, the data EEPROM cell will not take",
       "part=16C84,erased,eestuck=3",
       [](OpRig& r) {
         FillPattern(r.s.buffer);
         // Without this a Memory::Program run on a 16C84 leaves the data EEPROM out, and the stuck
         // cell would not be met.
         r.s.autoProgramEeprom = true;
       },
       Program,
       Ending::Failed,
       {{Area::DataEeprom, AreaFailure::Programming}}},
      {"program, protected EPROM part", "part=16C74,protected", code, Program, Ending::CodeProtected, {}},
      {"program, not blank, declined",
       "part=16C74,erased",
       [](OpRig& r) {
         FillPattern(r.s.buffer);
         // The programmed word makes the blank check fail, so the operator is asked. The refusal
         // set below ends the run with the NotBlank area still listed.
         r.part().SetRawProgram(3, 0x0000);
         r.op.patchAnswer = false;
       },
       Program,
       Ending::DeclinedPatch,
       {{Area::ProgramMemory, AreaFailure::NotBlank}}},
      {"verify",
       "part=16C74,erased",
       nullptr,
       [](OpRig& r) { return VerifyDevice(r.s, r.op, Memory::Program); },
       Ending::Success,
       {}},
      {"verify, words and IDs differ",
       "part=16C74,erased",
       code,
       [](OpRig& r) { return VerifyDevice(r.s, r.op, Memory::Program); },
       Ending::Failed,
       {{Area::ProgramMemory, AreaFailure::Verify}, {Area::Id, AreaFailure::Verify}}},
      {"blank check",
       "part=16C74,erased",
       nullptr,
       [](OpRig& r) { return BlankCheckDevice(r.s, r.op, Memory::Program); },
       Ending::Success,
       {}},
      {"blank check, a word programmed",
       "part=16C84,erased",
       [](OpRig& r) { r.part().SetRawProgram(9, 0); },
       [](OpRig& r) { return BlankCheckDevice(r.s, r.op, Memory::Program); },
       Ending::Failed,
       {{Area::ProgramMemory, AreaFailure::NotBlank}}},
      {"bulk erase, unprotect declined",
       "part=16C84,protected",
       [](OpRig& r) { r.op.unprotectAnswer = false; },
       [](OpRig& r) { return BulkErase(r.s, r.op); },
       Ending::DeclinedUnprotect,
       {}},
      {"data EEPROM erase, unprotect declined",
       "part=16C84,protected",
       [](OpRig& r) { r.op.unprotectAnswer = false; },
       [](OpRig& r) { return EraseEepromDevice(r.s, r.op); },
       Ending::DeclinedUnprotect,
       {}},
      {"program ID only, protected",
       "part=16C84,protected",
       nullptr,
       [](OpRig& r) { return ProgramIdOnly(r.s, r.op); },
       Ending::CodeProtected,
       {}},
      {"verify ID only, an ID differs",
       "part=16C84,erased",
       [](OpRig& r) {
         SetId(r.s.buffer, {1, 2, 3, 4});
       },
       [](OpRig& r) { return VerifyIdOnly(r.s, r.op); },
       Ending::Failed,
       {{Area::Id, AreaFailure::Verify}}},
      {"verify configuration bits, the word differs",
       "part=16C84,erased",
       [](OpRig& r) { r.s.buffer.config = 0x3FF0; },
       [](OpRig& r) { return VerifyConfigBits(r.s, r.op); },
       Ending::Failed,
       {{Area::ConfigWord, AreaFailure::Verify}}},
      {"read",
       "part=16C84",
       nullptr,
       [](OpRig& r) { return ReadDevice(r.s, r.op, Memory::Program); },
       Ending::Success,
       {}},
      {"a programmer that stops answering",
       "part=16C84,pull-after=10",
       nullptr,
       Program,
       Ending::CommunicationFailure,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig per row keeps results, wire log and operator answers from reaching the next row.
    // Its destructor checks the handshake of the row just run.
    OpRig rig(c.simulate);
    // This holds for the `pull-after=10` row too: that programmer has to link first and fall
    // silent during the run. A failure here leaves the whole test, not just the row.
    ASSERT_TRUE(rig.linked);
    if (c.setUp) c.setUp(rig);
    const Outcome o = c.run(rig);
    EXPECT_EQ(o.ending, c.ending);
    std::vector<std::pair<Area, AreaFailure>> failed;
    // Keeps the area and the kind of failure, which is all a row states, and drops the differing
    // words.
    for (const AreaDifference& a : o.failed) failed.emplace_back(a.area, a.failure);
    EXPECT_EQ(failed, c.failed);
  }
}

// What a programming run leaves in its outcome: the figures of the run, what
// it stored in the part, and the words of a failure as the deciding compare
// saw them.
TEST(Outcome, AProgrammingRunCarriesItsFiguresAndWhatItStored) {
  {
    OpRig rig("part=16C74,erased,iterations=5");
    FillPattern(rig.s.buffer);
    rig.s.smartAlgorithm = true;
    const Outcome o = Program(rig);
    EXPECT_TRUE(o.succeeded());
    EXPECT_TRUE(o.wrote);
    EXPECT_EQ(o.highestIteration, 5);
    EXPECT_EQ(o.smartTopBlock, rig.s.results.smartTopBlock);
    // A run that finds no differing word has -1 here. The pattern differs from the erased part, so
    // a block number is expected.
    EXPECT_GE(o.smartTopBlock, 0);
    EXPECT_EQ(o.blankStatus, StatusBlank);
    EXPECT_EQ(o.stored, stored::kProgramSide | stored::kEeprom) << "a part without a data EEPROM holds all of it";
  }
  // The 16C84 has a data EEPROM, so kEeprom must follow the flag, unlike on the 16C74 above.
  for (const bool withEeprom : {false, true}) {
    OpRig rig("part=16C84,erased");
    FillPattern(rig.s.buffer);
    rig.s.autoProgramEeprom = withEeprom;
    EXPECT_EQ(Program(rig).stored, stored::kProgramSide | (withEeprom ? stored::kEeprom : 0u)) << withEeprom;
  }
  {
    OpRig rig("part=16C84,erased,stuck=7");
    FillPattern(rig.s.buffer);
    const Outcome o = Program(rig);
    ASSERT_EQ(o.failed.size(), 1u);
    const auto b = static_cast<std::uint16_t>(rig.s.buffer.program[7]);
    // Address, buffer word, device word. The pattern puts 0x1000 + 7 * 7 = 0x1031 at address 7,
    // and the stuck cell stays at 0x3FFF.
    EXPECT_EQ(o.failed[0].words, (std::vector<WordDifference>{{7, b, 0x3FFF}}));
    // The device still has all 14 bits set, so the zeros of the buffer word are the bits left to
    // fall: 0x1031 has four ones, which gives 14 - 4 = 10.
    EXPECT_EQ(o.failed[0].bitsToFall, 14 - std::popcount(static_cast<unsigned>(b)));
    EXPECT_EQ(o.failed[0].bitsToRise, 0);
    // One failing cell is enough for the run to report nothing as stored.
    EXPECT_EQ(o.stored, 0u);
  }
}

}  // namespace
}  // namespace vornix::ops_testing

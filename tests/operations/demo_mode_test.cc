// DemoMode: no programmer at all behind the session (the link has no port, so
// any exchange would throw). Every operation returns at once, except the
// forms of the bulk erase and the data EEPROM erase, and the compare view.
#include <gtest/gtest.h>

#include "operations/compare_view.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 16C84 session with a filled buffer and a recording operator. The tests build a new one for
// each run, so results or events left by one operation cannot affect the checks on the next.
struct DemoSession {
  DemoSession() {
    s.DemoMode = true;
    s.deviceIndex = static_cast<std::int16_t>(testing::Device("16C84").index);
    s.deviceName = "16C84";
    ApplyDeviceToBuffer(s.buffer, ApplyDevice(testing::Device("16C84"), 4095, 64));
    FillPattern(s.buffer);
  }
  Session s;
  RecordingOperator op;
};

// Each operation is wrapped in the same signature, so one loop can run them all on a fresh session
// and compare buffer, results and operator events with their state before the call.
TEST(DemoMode, EveryOperationReturnsAtOnceAndChangesNothing) {
  // nullopt: an operation that returns a value of its own instead of an outcome.
  const std::vector<std::pair<const char*, std::function<std::optional<Outcome>(Session&, Operator&)>>> operations = {
      // clang-format off
      {"ReadDevice", [](Session& s, Operator& o) -> std::optional<Outcome> { return ReadDevice(s, o, Memory::Program); }},
      {"ReadDevice EEPROM", [](Session& s, Operator& o) -> std::optional<Outcome> { return ReadDevice(s, o, Memory::DataEeprom); }},
      {"ProgramDevice", [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramDevice(s, o, Memory::Program); }},
      {"ProgramDevice EEPROM", [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramDevice(s, o, Memory::DataEeprom); }},
      {"VerifyDevice", [](Session& s, Operator& o) -> std::optional<Outcome> { return VerifyDevice(s, o, Memory::Program); }},
      {"VerifyDevice EEPROM", [](Session& s, Operator& o) -> std::optional<Outcome> { return VerifyDevice(s, o, Memory::DataEeprom); }},
      {"BlankCheckDevice", [](Session& s, Operator& o) -> std::optional<Outcome> { return BlankCheckDevice(s, o, Memory::Program); }},
      {"BlankCheckDevice EEPROM", [](Session& s, Operator& o) -> std::optional<Outcome> { return BlankCheckDevice(s, o, Memory::DataEeprom); }},
      {"ReadConfigBits", [](Session& s, Operator& o) -> std::optional<Outcome> { return ReadConfigBits(s, o); }},
      {"ReadIdOnly", [](Session& s, Operator& o) -> std::optional<Outcome> { return ReadIdOnly(s, o); }},
      {"ProgramConfigBits", [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramConfigBits(s, o); }},
      {"VerifyConfigBits", [](Session& s, Operator& o) -> std::optional<Outcome> { return VerifyConfigBits(s, o); }},
      {"ProgramIdOnly", [](Session& s, Operator& o) -> std::optional<Outcome> { return ProgramIdOnly(s, o); }},
      {"VerifyIdOnly", [](Session& s, Operator& o) -> std::optional<Outcome> { return VerifyIdOnly(s, o); }},
      {"EraseEepromDevice", [](Session& s, Operator& o) -> std::optional<Outcome> { return EraseEepromDevice(s, o); }},
      // clang-format on
      {"ReadConfigMemory",
       [](Session& s, Operator& o) -> std::
                                       optional<Outcome> {
                                         // The empty result is checked here, inside the wrapper,
                                         // because the loop sees no more than an Outcome. The
                                         // nullopt returned next makes the loop skip its check of
                                         // the ending.
                                         EXPECT_FALSE(ReadConfigMemory(s, o));
                                         return std::nullopt;
                                       }},
      {"ReadSerialNumber",
       [](Session& s, Operator& o) -> std::
                                       optional<Outcome> {
                                         EXPECT_FALSE(ReadSerialNumber(s, o));
                                         return std::nullopt;
                                       }},
  };
  for (const auto& [name, run] : operations) {
    SCOPED_TRACE(name);
    DemoSession d;
    // Marker values that differ from a cleared result: an operation that reset the status to 0 or
    // the text to empty before noticing demo mode would fail the checks below.
    d.s.results.programStatus = 77;
    d.s.results.iterationText = "x";
    // Taken after the constructor has filled the buffer and before the operation runs, so a
    // difference can come from the operation alone.
    const BufferSnapshot before(d.s.buffer);
    const std::optional<Outcome> outcome = run(d.s, d.op);
    if (outcome) {
      EXPECT_EQ(outcome->ending, Ending::DemoMode);
    }
    EXPECT_THAT(d.op.events, IsEmpty());
    EXPECT_TRUE(before == BufferSnapshot(d.s.buffer));
    EXPECT_EQ(d.s.results.programStatus, 77);
    EXPECT_EQ(d.s.results.iterationText, "x");
  }
}

TEST(DemoMode, BulkEraseShowsItsFormAndItsButtonsSendNothing) {
  DemoSession d;
  // The presses are queued before the call because the form is shown and answered inside
  // BulkErase. Four presses still leave a single BU event, so the form is shown once and no button
  // adds a message.
  d.op.bulkPresses = {BulkEraseChoice::Entire, BulkEraseChoice::ProgramAndData, BulkEraseChoice::ProgramOnly,
                      BulkEraseChoice::DataOnly};
  EXPECT_EQ(BulkErase(d.s, d.op).ending, Ending::DemoMode);
  EXPECT_THAT(d.op.events, ElementsAre("BU"));
}

TEST(DemoMode, ProtectionLeftFromBeforeStillShowsTheUnlockQuestion) {
  for (const bool bulk : {true, false}) {
    DemoSession d;
    // Set by hand, as an earlier operation would have left it; nothing in demo mode reads a part
    // that could set it.
    d.s.results.deviceProtected = true;
    if (bulk)
      BulkErase(d.s, d.op);
    else
      EraseEepromDevice(d.s, d.op);
    // The match is exact, so the bulk erase raises its question without also showing its own form,
    // which would add a BU event. The streamed flag tells which of the two erases failed.
    EXPECT_THAT(d.op.events, ElementsAre("beep", "BC")) << bulk;
    // Being asked does not clear the flag, so the protection still stands after the erase returns.
    EXPECT_TRUE(d.s.results.deviceProtected);
  }
}

TEST(DemoMode, CompareViewComparesWithTheImagesOfTheLastRead) {
  DemoSession d;
  Buffer& b = d.s.buffer;
  // The device images start as copies of the buffer and then get one changed cell each, so a
  // mismatch count of exactly 1 is expected for both memories.
  b.deviceProgram = b.program;
  b.deviceProgram[0x10] = 0;
  b.deviceEeprom = b.eeprom;
  // Flipping bit 0 makes the cell differ whatever the pattern put there. The program cell above is
  // set to 0 instead, which counts as a mismatch as long as the pattern is non-zero at 0x10.
  b.deviceEeprom[2] = static_cast<std::int16_t>(b.eeprom[2] ^ 1);
  EXPECT_EQ(CompareStatus(CompareProgramMemory(d.s, d.op)), " DEMO MODE");
  // Built after the compare call: a count of 1 also shows that the call left the prepared device
  // image alone. The list holds addresses, with the first mismatch at index 0.
  EXPECT_EQ(BuildMismatchList(d.s, Memory::Program), 1);
  EXPECT_EQ(b.programMismatch[0], 0x10);
  EXPECT_EQ(CompareStatus(CompareEeprom(d.s, d.op)), " DEMO MODE");
  EXPECT_EQ(BuildMismatchList(d.s, Memory::DataEeprom), 1);
  EXPECT_EQ(b.eepromMismatch[0], 2);
  EXPECT_THAT(d.op.events, IsEmpty());
}

}  // namespace
}  // namespace vornix::ops_testing

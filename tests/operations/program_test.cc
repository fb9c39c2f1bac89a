// The PROGRAM button's whole run on the simulated programmer: what goes on the
// cable, what the person is shown, and what the part and the session hold
// afterwards.
#include "operations/program.h"

#include <gtest/gtest.h>

#include "operations/compare_view.h"
#include "operations/texts.h"
#include "operations_fixture.h"

namespace vornix::ops_testing {
namespace {

using ::testing::ElementsAre;

// The buffer's program memory as the unsigned words the cable and the part use, from address 0 up
// to and including programTop: a top of 4095 gives 4096 words.
std::vector<std::uint16_t> Words(const Buffer& b) {
  std::vector<std::uint16_t> w(static_cast<std::size_t>(b.programTop + 1));
  for (std::size_t a = 0; a < w.size(); ++a) w[a] = static_cast<std::uint16_t>(b.program[a]);
  return w;
}

// The parameter is the type of the simulated parallel port. The expected stream does not depend on
// it, so both types must give the same log.
class ProgramFresh : public ::testing::TestWithParam<sim::PortType> {};

TEST_P(ProgramFresh, ErasedPic16C74GetsTheWholeSequenceAndVerifies) {
  OpRig rig(std::string("part=16C74,") + sim::testing::PortOption(GetParam()));
  ASSERT_TRUE(rig.linked);
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  // Taken before the run because programming changes the ID locations, and the first two
  // configuration reads must show the old ones.
  const DeviceConfigImage erased = rig.PartConfig();
  ASSERT_EQ(erased.config(), 0x3FBF) << "an erased 16C74 reads bit 6 as 0";

  ProgramDevice(rig.s, rig.op, Memory::Program);

  // ID k + 1 goes out as the pair (0x80 | (k + 1), 0xFF). The part keeps 14 bits, so ID 1, sent as
  // 0xFF81, reads back as 0x3F81.
  DeviceConfigImage programmed = erased;
  for (int k = 0; k < 4; ++k)
    programmed.words[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(0x3F80 | (k + 1));
  Wire want;
  // One builder makes the whole stream, since a single-byte command carries the high byte of the
  // pair before it: after the IDs, 0x05 goes out with 0xFF. The 4096 words make 16 blocks of 256.
  // The configuration word leaves as 0xBF, 0xFF, whose low 14 bits are the erased 0x3FBF.
  want.ReadConfig(erased)  // protection probe
      .BlankCheck(4095, 174)
      .ReadConfig(erased)  // configuration memory blank?
      .WriteProgram(16, false, b, 0, 1)
      .WriteIds(false, b, 0)
      .ReadProgram(4095, Words(b))  // verify
      .ReadConfig(programmed)
      .WriteConfig(false, 0xBF, 0xFF, 0)
      .ReadConfig(programmed);
  EXPECT_TRUE(SameWire(rig.Log(), want.log));

  // The match is exact, so the repeated "hint PROGRAM off" events count too, as does the place of
  // the change notice before the PROGRAM hint goes out.
  EXPECT_THAT(rig.op.events, ElementsAre("hint BLANK on", "hint BLANK off", "hint PROGRAM on", "changed 0x40",
                                         "hint PROGRAM off", "hint PROGRAM off", "hint VERIFY on", "hint VERIFY off",
                                         "hint PROGRAM off", "message PROGRAM DEVICE"));
  ASSERT_EQ(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "     PIC16C74 programmed successfully.    ");
  EXPECT_EQ(rig.PartProgram(), Words(b));
  // The stored text keeps its leading blank; IterationLabel removes it for display.
  EXPECT_EQ(rig.s.results.iterationText, " 1");
  EXPECT_EQ(IterationLabel(rig.s.results.iterationText), "1");
  EXPECT_EQ(rig.s.results.programMismatch, 0);
  EXPECT_EQ(rig.s.results.configAreaMismatch, 0);
}

INSTANTIATE_TEST_SUITE_P(Ports, ProgramFresh, ::testing::Values(sim::PortType::Bidirectional, sim::PortType::Standard),
                         sim::testing::PortName);

// With one iteration the message ends in blanks, as in the test above; a count of five replaces
// them with an extra line.
TEST(Program, IterationFiveEndsTheSuccessMessageWithItsLine) {
  OpRig rig("part=16C74,iterations=5");
  FillPattern(rig.s.buffer);
  ProgramDevice(rig.s, rig.op, Memory::Program);
  ASSERT_EQ(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].title, "PROGRAM DEVICE");
  EXPECT_EQ(rig.op.messages[0].text,
            "     PIC16C74 programmed successfully.\r\n\r\nHighest programming iteration reached = 5");
  EXPECT_EQ(IterationLabel(rig.s.results.iterationText), "5");
  EXPECT_EQ(rig.s.results.highestIteration, 5);
}

TEST(Program, SmartWithAnEqualPartSendsNoWriteAndShowsNoIteration) {
  OpRig rig("part=16C74");
  rig.s.smartAlgorithm = true;
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  // Has to follow FillPattern, since it copies the buffer's words as they are at this moment.
  rig.PartFromBuffer();
  // These are the values the ID write leaves behind, so `part`, read next, describes the
  // configuration memory both before and after the run.
  for (int k = 0; k < 4; ++k) rig.part().SetRawId(k, static_cast<std::uint16_t>(0x3F80 | (k + 1)));
  const DeviceConfigImage part = rig.PartConfig();

  ProgramDevice(rig.s, rig.op, Memory::Program);

  // The part is not blank, so the check answers 236 and the question comes, which the recorder
  // accepts by default. The read then finds no difference and the program write drops out, while
  // IDs, verify and configuration word still follow.
  Wire want;
  want.ReadConfig(part)
      .BlankCheck(4095, 236)
      .ReadConfig(part)
      .ReadProgram(4095, Words(b))  // the Smart-Vornix read
      .WriteIds(false, b, 0)        // no 0x07 at all
      .ReadProgram(4095, Words(b))
      .ReadConfig(part)
      .WriteConfig(false, 0xBF, 0xFF, 0)
      .ReadConfig(part);
  EXPECT_TRUE(SameWire(rig.Log(), want.log));
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "PA", "message PROGRAM DEVICE"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "     PIC16C74 programmed successfully.    ");
  // No differing block, hence no write and no iteration count to show.
  EXPECT_EQ(rig.s.results.smartTopBlock, -1);
  EXPECT_EQ(IterationLabel(rig.s.results.iterationText), "--");
  EXPECT_EQ(rig.op.Count("changed 0x40"), 1);
}

TEST(Program, SmartWithOnlyWord0x123DifferentWritesTwoBlocks) {
  OpRig rig("part=16C74");
  rig.s.smartAlgorithm = true;
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  rig.PartFromBuffer();
  // Must come after PartFromBuffer, which would overwrite it. From 0x3FFF the cell can still reach
  // the 0x1234 set below, as that needs bits to fall and none to rise.
  rig.part().SetRawProgram(0x123, 0x3FFF);
  b.program[0x123] = 0x1234;
  for (int k = 0; k < 4; ++k) rig.part().SetRawId(k, static_cast<std::uint16_t>(0x3F80 | (k + 1)));

  ProgramDevice(rig.s, rig.op, Memory::Program);

  const WireLog log = rig.Log();
  // probe 9, blank check 3, configuration 9, the Smart-Vornix read 2 + 4096.
  const std::size_t write = 9 + 3 + 9 + 4098;
  // Four command bytes, 512 word pairs, then status and iteration. The check keeps the indexing
  // below inside the log.
  ASSERT_GT(log.size(), write + 4 + 512 + 2);
  EXPECT_EQ(log[write].lo, 0x07);
  // Address 0x123 lies in block 0x123 / 256 = 1, and writing starts at block 0, so two blocks are
  // sent.
  EXPECT_EQ(log[write + 1].lo, 2) << "block count";
  // The last word of block 1. The pattern gives 0x1000 + 511 * 7 = 0x1DF9, so the pair is 0xF9,
  // 0x1D.
  const std::uint16_t last = static_cast<std::uint16_t>(b.program[0x1FF]);
  EXPECT_EQ(log[write + 4 + 511], WireEntry::Sent(last & 0xFF, static_cast<std::uint8_t>(last >> 8)));
  EXPECT_EQ(log[write + 4 + 512], WireEntry::Answered(0)) << "status right after address 0x1FF";
  EXPECT_EQ(log[write + 4 + 512 + 1], WireEntry::Answered(1));
  EXPECT_EQ(rig.s.results.smartTopBlock, 1);
  EXPECT_EQ(rig.part().ReadProgram(0x123), 0x1234);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "PA", "message PROGRAM DEVICE"));
}

TEST(Program, ProtectedPic16C84IsUnprotectedAndProgrammedWithoutAQuestion) {
  OpRig rig("part=16C84,protected");
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  const DeviceConfigImage before = rig.PartConfig();
  // Confirms that the part starts out protected: bit 4 of its configuration word is clear.
  ASSERT_EQ(before.config() & 0x10, 0);

  ProgramDevice(rig.s, rig.op, Memory::Program);

  const WireLog log = rig.Log();
  Wire head;
  // The probe, the unprotect command, then at once the write of 1024 / 256 = 4 blocks. The log is
  // compared up to the write's class bytes; the read-back of the part below covers the words.
  head.ReadConfig(before).Unprotect().C(0x07).C(4).Class(true);
  ASSERT_GT(log.size(), head.log.size());
  EXPECT_TRUE(SameWire(WireLog(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(head.log.size())), head.log))
      << "no blank check, no question";
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM DEVICE"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "     PIC16C84 programmed successfully.    ");
  // A write did take place, yet no iteration is shown for this part, unlike the " 1" of the 16C74.
  EXPECT_EQ(rig.s.results.iterationText, "--");
  EXPECT_EQ(rig.PartProgram(), Words(b));
  // Bit 4 is set again, so the part ends up unprotected.
  EXPECT_EQ(rig.part().ReadConfig(), 0x3FFF);
}

TEST(Program, ProtectedPic16C74StopsAtTheCodeProtectedForm) {
  OpRig rig("part=16C74,protected");
  FillPattern(rig.s.buffer);
  const DeviceConfigImage part = rig.PartConfig();
  ProgramDevice(rig.s, rig.op, Memory::Program);
  // The probe is the whole traffic: command 0x08 and its eight answers. The run has to stop before
  // the blank check.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(part).log));
  EXPECT_THAT(rig.op.events, ElementsAre("hint PROGRAM off", "beep", "SE"));
  EXPECT_THAT(rig.op.seLines, ElementsAre("  PIC16C74 IS CODE-PROTECTED"));
  EXPECT_TRUE(rig.s.results.deviceProtected);
}

TEST(Program, PatchQuestionCancelledWritesNothing) {
  OpRig rig("part=16C74");
  FillPattern(rig.s.buffer);
  // One programmed word is enough for the blank check to answer 236, which leads to the question
  // refused here.
  rig.part().SetRawProgram(7, 0x0000);
  rig.op.patchAnswer = false;
  const DeviceConfigImage part = rig.PartConfig();
  ProgramDevice(rig.s, rig.op, Memory::Program);
  EXPECT_TRUE(SameWire(rig.Log(), Wire().ReadConfig(part).BlankCheck(4095, 236).ReadConfig(part).log));
  EXPECT_THAT(rig.op.events, ElementsAre("hint BLANK on", "hint BLANK off", "beep", "PA", "hint PROGRAM off"));
  // The pattern wants 0x1000 at address 0, so an erased word there shows that nothing was written.
  EXPECT_EQ(rig.part().ReadProgram(0), 0x3FFF);
}

TEST(Program, BlankPreCheckJudgesTheConfigurationWordByDevice) {
  // 0x3FBF is what an erased 16C74 reads; on a 16C74A bit 6 exists, so the
  // same word is a programmed one.
  struct Case {
    const char* part;
    std::uint16_t config;
    bool asks;
  };
  // Program memory stays erased in these rigs, so the configuration word alone decides whether the
  // question comes.
  for (const Case c : {Case{"16C74", 0x3FBF, false}, Case{"16C74A", 0x3FBF, true}, Case{"16C74A", 0x3FFF, false}}) {
    SCOPED_TRACE(c.part);
    OpRig rig(std::string("part=") + c.part);
    rig.part().SetRawConfig(c.config);
    ProgramDevice(rig.s, rig.op, Memory::Program);
    EXPECT_EQ(rig.op.Count("PA"), c.asks ? 1 : 0);
    // Compared for equality, so no other area of the configuration memory may be flagged along
    // with the word.
    EXPECT_EQ(rig.s.results.configAreaNotBlank, c.asks ? config_area::kConfigWord : 0);
  }
}

TEST(Program, AWordThatDoesNotTakeIsNamedAndTheRunStops) {
  // The address is hexadecimal: `stuck=10` is the cell at 0x10, the one given a buffer word below.
  OpRig rig("part=16C74,stuck=10");
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  b.program[0x10] = 0x0000;
  ProgramDevice(rig.s, rig.op, Memory::Program);

  ASSERT_EQ(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].title, "  WARNING:  PROGRAMMING ERROR!  ");
  EXPECT_EQ(rig.op.messages[0].text,
            "       [PROGRAM MEMORY area]\r\n\r\n ADDRESS:     BUFFER:     DEVICE:\r\n   0010        0000        3FFF");
  EXPECT_EQ(rig.op.Reports(), (std::vector<std::string>{"beep", "message   WARNING:  PROGRAMMING ERROR!  "}));
  // The run ends with the read-back: no ID, EEPROM or configuration writes.
  const WireLog log = rig.Log();
  ASSERT_GE(log.size(), 4098u);
  // A program read of this part takes 2 command bytes and 4096 answers. Finding 0x05 exactly 4098
  // entries from the end shows that nothing followed the read-back.
  EXPECT_EQ(log[log.size() - 4098].lo, 0x05);
  EXPECT_EQ(rig.s.results.programStatus, 236);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rig.part().ReadId(k), 0x3FFF);
}

TEST(Program, Status236WithAnEqualReadBackGoesOnAsASuccess) {
  OpRig rig("part=16C74");
  FillPattern(rig.s.buffer);
  rig.Patch([](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
    // The write sends 4 command bytes and 16 * 256 = 4096 pairs, so its status is the first answer
    // after 4100 sends. The iteration count that follows is passed on unchanged.
    if (FirstAnswerOf(log, 0x07, 4 + 16 * 256)) return 236;
    return std::nullopt;
  });
  ProgramDevice(rig.s, rig.op, Memory::Program);
  EXPECT_EQ(rig.s.results.programStatus, 0) << "the configuration word's status came last";
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM DEVICE"));
  // Read-back after the write, then the ID locations as after a success.
  const WireLog log = rig.Log();
  // Probe, blank check, configuration read, then the write with its 4 command bytes, 4096 words
  // and 2 answers: the next entry is at 4123. The read-back takes 4098 more, which puts the ID
  // command at 8221.
  const std::size_t afterWrite = 9 + 3 + 9 + 4 + 4096 + 2;
  ASSERT_GT(log.size(), afterWrite + 4098);
  EXPECT_EQ(log[afterWrite].lo, 0x05);
  EXPECT_EQ(log[afterWrite + 4098].lo, 0x10);
}

TEST(Program, OnlyTheIdFailingShowsTheIdReportAndNoVerifyList) {
  OpRig rig("part=16C74");
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  ClearId(b, false);                                           // 0x3F7F: sent as 0x3FFF
  // The IDs are sent as 0x3FFF, but programming cannot raise the seven low bits that are already
  // 0. Every ID therefore stays at 0x3F80, and the report shows 7F against 00 for each.
  for (int k = 0; k < 4; ++k) rig.part().SetRawId(k, 0x3F80);  // low bits already programmed
  ProgramDevice(rig.s, rig.op, Memory::Program);

  // The first beep belongs to the question, which comes because the ID locations are not blank;
  // the second goes with the error report.
  EXPECT_EQ(rig.op.Reports(),
            (std::vector<std::string>{"beep", "PA", "beep", "message   WARNING:  PROGRAMMING ERROR!  "}));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text,
            "             [ID area]\r\n\r\n       Buffer ID = 7F7F7F7F\r\n       Device ID = 00000000");
  // One bit for each of the four ID locations.
  EXPECT_EQ(rig.s.results.configAreaMismatch, 0x0F);
  EXPECT_EQ(rig.s.results.programMismatch, 0);
}

TEST(Program, ReservedWordOfThePartDifferingEndsInTheVerifyList) {
  OpRig rig("part=16C84");
  FillPattern(rig.s.buffer);
  // The run compares the reserved words but does not write them, so this difference is still there
  // at the final verify.
  rig.part().SetRawReserved(0, 0x1234);
  ProgramDevice(rig.s, rig.op, Memory::Program);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "VE"));
  EXPECT_THAT(rig.op.verifyLists, ElementsAre(ElementsAre("Rsv 0")));
  EXPECT_EQ(rig.op.Hints().back(), "hint PROGRAM off");
}

TEST(Program, FailedConfigurationWordIsExplainedOnlyWithProtectionOff) {
  // The part's word has watchdog off already; the buffer wants it on, which an
  // EPROM cell cannot do.
  for (const ProtectChoice choice : {ProtectChoice::Off, ProtectChoice::All}) {
    SCOPED_TRACE(static_cast<int>(choice));
    OpRig rig("part=16C74");
    FillPattern(rig.s.buffer);
    // Against the part's 0x3FB1 this differs in bits 6 and 2. Bit 6 reads as 0 on a 16C74, which
    // leaves bit 2, the watchdog: 1 in the buffer, 0 in the part.
    rig.s.buffer.config = 0x3FF5;
    rig.s.protectChoice = choice;
    rig.part().SetRawConfig(0x3FB1);
    ProgramDevice(rig.s, rig.op, Memory::Program);
    EXPECT_EQ(rig.s.results.programStatus, 236);
    // The write fails the same way in both rounds; the protection choice decides whether the
    // person sees the bits explained or just the area in the verify list.
    if (choice == ProtectChoice::Off) {
      EXPECT_EQ(rig.op.Reports(), (std::vector<std::string>{"beep", "PA", "beep",
                                                            "message   WARNING:  PROGRAMMING ERROR!               "}));
      ASSERT_GE(rig.op.messages.size(), 1u);
      EXPECT_EQ(rig.op.messages.back().text,
                "             [Configuration Bits]\r\n\r\n             Buffer:        Device:\r\n\r\n"
                "             WDT=ON         WDT=OFF\r\n");
      EXPECT_FALSE(rig.s.results.configAfterFailure);
    } else {
      EXPECT_THAT(rig.op.Reports(), ElementsAre("beep", "PA", "beep", "VE"));
      EXPECT_THAT(rig.op.verifyLists, ElementsAre(ElementsAre("Config Word")));
    }
  }
}

TEST(Program, ErasedConfigurationWordOn16C74SucceedsWhatEverTheProgrammerSays) {
  OpRig rig("part=16C74");
  FillPattern(rig.s.buffer);
  rig.Patch([](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
    // Command byte, two class bytes and the word pair make four sends before the status.
    if (FirstAnswerOf(log, 0x0B, 4)) return 236;
    return std::nullopt;
  });
  ProgramDevice(rig.s, rig.op, Memory::Program);
  // The session must hold 0 although the link delivered 236 for this word.
  EXPECT_EQ(rig.s.results.programStatus, 0);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM DEVICE"));
}

TEST(Program, DataEepromGoesWithProgramMemoryWhenAsked) {
  OpRig rig("part=16C84");
  rig.s.autoProgramEeprom = true;
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  ProgramDevice(rig.s, rig.op, Memory::Program);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM DEVICE"));
  for (int a = 0; a < 64; ++a) ASSERT_EQ(rig.part().ReadEeprom(a), b.eeprom[static_cast<std::size_t>(a)]) << a;
  // Write after the program memory, verify after the configuration memory.
  const WireLog log = rig.Log();
  // No blank check comes between probe and write on the 16C84, so the EEPROM write starts at 9 + 4
  // + 1024 + 2 = 1039.
  const std::size_t eeprom = 9 + 4 + 1024 + 2;  // probe, program memory
  ASSERT_GT(log.size(), eeprom + 67);
  EXPECT_EQ(log[eeprom].lo, 0x0A);
  // Three command bytes and 64 data bytes come first, so the status is entry 67 of the exchange.
  EXPECT_EQ(log[eeprom + 67], WireEntry::Answered(0));
  EXPECT_THAT(rig.op.Hints(), ElementsAre("hint PROGRAM on", "hint PROGRAM off", "hint PROGRAM on", "hint PROGRAM off",
                                          "hint PROGRAM off", "hint VERIFY on", "hint VERIFY off", "hint VERIFY on",
                                          "hint VERIFY off", "hint PROGRAM off"));
}

TEST(Program, DataEepromCellThatWillNotWriteIsNamedAfterTheConfigurationWord) {
  OpRig rig("part=16C84");
  rig.s.autoProgramEeprom = true;
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  // Replaces the pattern's 0x1A so that the report below has a fixed value to name.
  b.eeprom[5] = 0x12;
  sim::PartModel& part = rig.part();
  // The rule does two things when the EEPROM write's status is due: it puts cell 5 back to 0xFF
  // after the bytes were sent, and it answers 236. Both are needed, as the status starts the
  // report's read and the cell gives it a difference to name.
  rig.Patch([&part](const WireLog& log, std::uint16_t) -> std::optional<std::uint16_t> {
    if (!FirstAnswerOf(log, 0x0A, 67)) return std::nullopt;
    part.SetRawEeprom(5, 0xFF);
    return 236;
  });
  ProgramDevice(rig.s, rig.op, Memory::Program);
  EXPECT_EQ(rig.op.Reports(), (std::vector<std::string>{"beep", "message   WARNING:  PROGRAMMING ERROR!  "}));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text,
            "        [DATA EEPROM area]\r\n\r\n ADDRESS:     BUFFER:     DEVICE:\r\n    05          12          FF");
  EXPECT_EQ(rig.s.buffer.deviceEeprom[5], 0xFF);
  // After the EEPROM write: ID locations, program memory verify, configuration
  // memory, no EEPROM verify, the configuration word, then the report's read.
  const WireLog log = rig.Log();
  const std::size_t eeprom = 9 + 4 + 1024 + 2;
  // Lengths of the exchanges: EEPROM write 67 + 1, IDs 3 + 7 + 1, program read 2 + 1024,
  // configuration read 1 + 8, configuration word 4 + 1.
  const std::size_t ids = eeprom + 68, verify = ids + 11, config = verify + 1026, word = config + 9, report = word + 5;
  // The report's read is 2 command bytes and 64 answers. An exact size rules out a separate EEPROM
  // verify anywhere in the run.
  ASSERT_EQ(log.size(), report + 66);
  EXPECT_EQ(log[eeprom].lo, 0x0A);
  EXPECT_EQ(log[ids].lo, 0x10);
  EXPECT_EQ(log[verify].lo, 0x05);
  EXPECT_EQ(log[config].lo, 0x08);
  EXPECT_EQ(log[word].lo, 0x0B);
  EXPECT_EQ(log[report].lo, 0x09);
}

TEST(Program, StaleDataEepromMismatchDoesNotDecideTheRun) {
  OpRig rig("part=16C84");
  FillPattern(rig.s.buffer);
  // Set before the run to show that an old flag neither turns the run into a failure nor survives
  // it.
  rig.s.results.eepromMismatch = kAreaFlagged;  // an earlier page verify failed
  ProgramDevice(rig.s, rig.op, Memory::Program);
  EXPECT_THAT(rig.op.Reports(), ElementsAre("message PROGRAM DEVICE"));
  EXPECT_EQ(rig.s.results.eepromMismatch, 0);
}

TEST(Program, DataEepromPageProgramsOnlyTheDataEeprom) {
  OpRig rig("part=16C84");
  Buffer& b = rig.s.buffer;
  FillPattern(b);
  ProgramDevice(rig.s, rig.op, Memory::DataEeprom);
  // The log holds this one exchange: no protection probe, no blank check and no read-back.
  EXPECT_TRUE(SameWire(rig.Log(), Wire().WriteEeprom(b, 0).log));
  EXPECT_THAT(rig.op.events, ElementsAre("hint PROGRAM on", "hint PROGRAM off", "message PROGRAM DATA EEPROM"));
  ASSERT_GE(rig.op.messages.size(), 1u);
  EXPECT_EQ(rig.op.messages[0].text, "Data EEPROM locations successfully programmed.");
}

TEST(Program, SmartTopBlockIsTheBlockOfTheHighestDifference) {
  Buffer b;
  b.programTop = 1023;
  std::vector<std::uint16_t> part(1024, 0x3FFF);
  // A default buffer equals erased words of 0x3FFF, so there is no differing block and the result
  // is -1.
  EXPECT_EQ(SmartTopBlock(b, part), -1);
  part[0] = 0;
  EXPECT_EQ(SmartTopBlock(b, part), 0);
  // The difference at address 0 remains, so the higher one must win: 0x2FF / 256 = 2. The next
  // address, 0x300, is the first of block 3.
  part[0x2FF] = 0;
  EXPECT_EQ(SmartTopBlock(b, part), 2);
  part[0x300] = 0;
  EXPECT_EQ(SmartTopBlock(b, part), 3);
  // Address 1024 would be block 4, and `part` has no word there; the compare has to end at
  // programTop.
  b.program[1024] = 0;  // beyond programTop: not looked at
  EXPECT_EQ(SmartTopBlock(b, part), 3);
}

}  // namespace
}  // namespace vornix::ops_testing

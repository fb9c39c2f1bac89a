// The pure parts of the front end: message lines, progress lines, JSON text,
// the difference report, the configuration word's fields, the verdicts and
// the production log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "buffer/buffer_ops.h"
#include "cli/config_text.h"
#include "cli/console_operator.h"
#include "cli/differences.h"
#include "cli/hex_input.h"
#include "cli/json.h"
#include "cli/message_lines.h"
#include "cli/production.h"
#include "cli/production_log.h"
#include "cli/progress.h"
#include "cli/verdict.h"
#include "device/device_lookup.h"
#include "json_parse.h"

namespace vornix::cli {
namespace {

using namespace std::chrono_literals;
using vornix::testing::Device;

TEST(MessageLines, EveryLineCarriesTheTrimmedTitle) {
  EXPECT_EQ(FormatMessage("  WARNING:  PROGRAMMING ERROR!  ",
                          "       [PROGRAM MEMORY area]\r\n\r\n ADDRESS:     BUFFER:     DEVICE:\r\n   0004        1683        3FFF"),
            (std::vector<std::string>{"WARNING:  PROGRAMMING ERROR!: [PROGRAM MEMORY area]",
                                      "WARNING:  PROGRAMMING ERROR!: ADDRESS:     BUFFER:     DEVICE:",
                                      "WARNING:  PROGRAMMING ERROR!: 0004        1683        3FFF"}));
  EXPECT_EQ(FormatMessage("VERIFY", "PIC16C84 verified successfully."),
            std::vector<std::string>{"VERIFY: PIC16C84 verified successfully."});
  EXPECT_EQ(FormatMessage(" NOTE ", "line one\nline two"),
            (std::vector<std::string>{"NOTE: line one", "NOTE: line two"}));
  EXPECT_EQ(FormatMessage("EMPTY", "  \r\n"), std::vector<std::string>{"EMPTY"});
}

TEST(Progress, BarsAndStageLines) {
  EXPECT_EQ(ElapsedText(0ms), "0:00.0");
  EXPECT_EQ(ElapsedText(61'234ms), "1:01.2");
  EXPECT_EQ(StageLabel("BLANK"), "blank check");
  EXPECT_EQ(StageLabel("PROGRAM"), "program");

  const std::string half = FormatProgressBar("LPT2", "PROGRAM", 512, 1024, 1'250ms, 60);
  EXPECT_EQ(half.size(), 60u);
  EXPECT_EQ(half.rfind("LPT2 program     [", 0), 0u) << half;
  EXPECT_NE(half.find("]  50%  0:01.2"), std::string::npos) << half;
  const auto bar = half.substr(half.find('[') + 1, half.find(']') - half.find('[') - 1);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), '#'), static_cast<long>(bar.size() / 2));

  const std::string done = FormatProgressBar("", "VERIFY", 4096, 4096, 0ms, 80);
  EXPECT_EQ(done.find('-'), std::string::npos) << done;
  EXPECT_NE(done.find("100%"), std::string::npos);
  // Never wider than asked, even on a narrow terminal.
  EXPECT_LE(FormatProgressBar("LPT1", "BLANK", 0, 1, 0ms, 30).size(), 30u);

  EXPECT_EQ(FormatStageLine("", "PROGRAM", 1024, 800ms), "program: 1024 words in 0:00.8");
  EXPECT_EQ(FormatStageLine("LPT3", "BLANK", 1, 100ms), "LPT3 blank check: done in 0:00.1");
}

TEST(Json, TextParsesBackWithEscapesAndOrder) {
  Json j = Json::MakeObject();
  j.Set("b", true).Set("n", -5).Set("s", "a \"quoted\"\\ line\r\n\x01").Set("null", Json());
  Json list = Json::MakeArray();
  list.Push(1).Push("two");
  j.Set("list", std::move(list));
  j.Set("n", 7);  // replaces, keeps the place
  const std::string text = j.Dump();
  EXPECT_EQ(text.rfind("{\"b\":true,\"n\":7,", 0), 0u) << text;
  const testjson::Value v = testjson::Parse(text);
  EXPECT_TRUE(v["b"].boolean);
  EXPECT_EQ(v["n"].number, 7);
  EXPECT_EQ(v["s"].text, "a \"quoted\"\\ line\r\n\x01");
  EXPECT_TRUE(v["null"].isNull());
  ASSERT_EQ(v["list"].items.size(), 2u);
  EXPECT_EQ(v["list"].items[1].text, "two");
}

TEST(Json, StringsAreValidUtf8WhateverBytesTheyHold) {
  // A Linux file name may hold any byte but "/" and NUL.
  struct Case {
    std::string bytes, reads;
  };
  const Case cases[] = {
      {"caf\xC3\xA9.hex", "caf\xC3\xA9.hex"},         // UTF-8 stays
      {"x\xFF.hex", "x\\xFF.hex"},                    // not UTF-8: \xFF as four characters
      {"\xC3(", "\\xC3("},                            // a lead byte without its continuation
      {"\xC0\xAF", "\\xC0\\xAF"},                      // an overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},              // a surrogate
      {"\xC2\x9B" "31m", "\xC2\x9B" "31m"},              // a C1 control: escaped as \u009b, reads back
      {"\x1B[2J\x7F", "\x1B[2J\x7F"},                  // C0 and DEL escaped, read back
  };
  for (const Case& c : cases) {
    Json j = Json::MakeObject();
    j.Set("file", c.bytes);
    const std::string text = j.Dump();
    for (char ch : text) {
      const auto u = static_cast<unsigned char>(ch);
      EXPECT_FALSE(u < 0x20 || u == 0x7F) << text;
    }
    EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << "a raw C1 control: " << text;
    EXPECT_EQ(testjson::Parse(text)["file"].text, c.reads) << text;
  }
}

Buffer BufferFor(const DeviceInfo& device) {
  Session s;
  PrepareSession(s, device);
  return s.buffer;
}

TEST(Differences, CountsWordsAndBitsByTheVerifyRules) {
  const DeviceInfo& d74 = Device("16C74");
  Buffer b = BufferFor(d74);
  b.program[4] = 0x1683;
  b.program[5] = 0x0000;
  b.id = {0x01, 0x02, 0x03, 0x04};
  b.config = 0x3FB9;  // XT, WDT off, CP off
  PartImage part;
  part.program.emplace(4096, 0x3FFF);
  (*part.program)[4] = 0x1683;  // equal
  (*part.program)[5] = 0x0003;  // 2 bits to fall
  (*part.program)[6] = 0x3FFE;  // 1 bit to rise (the buffer holds 3FFF)
  part.config = DeviceConfigImage{{0x3F81, 0x3F82, 0x3FB3, 0x3F04, 0x3FFF, 0x3F80, 0x3FFF, 0x3FBB}};
  const auto areas = CompareWithPart(b, d74, part);
  ASSERT_EQ(areas.size(), 4u);

  EXPECT_EQ(areas[0].area, "Program Memory");
  EXPECT_EQ(areas[0].compared, 4096);
  EXPECT_EQ(areas[0].words, (std::vector<WordDifference>{{5, 0x0000, 0x0003}, {6, 0x3FFF, 0x3FFE}}));
  EXPECT_EQ(areas[0].bitsToRise, 1);
  EXPECT_EQ(areas[0].bitsToFall, 2);
  // Only the low seven bits of an ID count: bit 7 of ID0 and ID1 is no difference.
  EXPECT_EQ(areas[1].area, "ID");
  EXPECT_EQ(areas[1].words, (std::vector<WordDifference>{{0x2002, 0x03, 0x3FB3}}));
  EXPECT_EQ(areas[1].bitsToRise, 0);
  EXPECT_EQ(areas[1].bitsToFall, 2);  // 0x33 against 0x03
  EXPECT_EQ(areas[2].area, "Reserved");
  EXPECT_EQ(areas[2].words.size(), 1u);  // RSV1 reads 0x00 in its low seven bits
  // The configuration word under the 16C74's mask 0x3F: bit 1 differs.
  EXPECT_EQ(areas[3].area, "Config Word");
  EXPECT_EQ(areas[3].words, (std::vector<WordDifference>{{0x2007, 0x3FB9, 0x3FBB}}));
  EXPECT_EQ(areas[3].bitsToFall, 1);

  const auto lines = DifferenceLines("VERIFY", areas, d74, true);
  EXPECT_EQ(lines[0], "VERIFY: Program Memory: 2 of 4096 words differ; 1 bit would have to rise from 0 to 1, "
                      "2 bits to fall from 1 to 0");
  // The 16C74 is an EPROM part: a bit that has to rise gets the note.
  EXPECT_EQ(lines[1], "VERIFY: Program Memory: an EPROM part cannot raise a bit from 0 to 1 without ultraviolet "
                      "erasing: the part was not blank or the areas overlap");
  EXPECT_EQ(lines[2], "VERIFY: Program Memory 0005: buffer 0000, part 0003");
  EXPECT_EQ(lines[3], "VERIFY: Program Memory 0006: buffer 3FFF, part 3FFE");
  EXPECT_EQ(lines[4], "VERIFY: ID: 1 of 4 words differs; 0 bits would have to rise from 0 to 1, 2 bits to fall from 1 to 0");
  // Without --verbose, no word lines; no EPROM note where nothing must rise
  // (the ID), one where a reserved word would have to gain seven bits.
  const auto brief = DifferenceLines("VERIFY", areas, d74, false);
  ASSERT_EQ(brief.size(), 6u);
  EXPECT_EQ(brief[2].rfind("VERIFY: ID:", 0), 0u);
  EXPECT_EQ(brief[3], "VERIFY: Reserved: 1 of 3 words differs; 7 bits would have to rise from 0 to 1, 0 bits to fall from 1 to 0");
  EXPECT_EQ(brief[4].rfind("VERIFY: Reserved: an EPROM part", 0), 0u);
}

TEST(Differences, EepromPartsHaveNoUltravioletNoteAndTheirDataEepromIsCompared) {
  const DeviceInfo& d84 = Device("16C84");
  Buffer b = BufferFor(d84);
  b.eeprom[3] = 0x55;
  PartImage part;
  part.program.emplace(1024, 0x3FFF);
  (*part.program)[0] = 0x0000;  // 14 bits to rise
  part.eeprom.emplace(64, 0xFF);
  const auto areas = CompareWithPart(b, d84, part);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].bitsToRise, 14);
  EXPECT_EQ(areas[1].area, "Data EE");
  EXPECT_EQ(areas[1].words, (std::vector<WordDifference>{{0x2103, 0x55, 0xFF}}));
  EXPECT_EQ(areas[1].bitsToFall, 4);
  for (const std::string& line : DifferenceLines("VERIFY", areas, d84, true))
    EXPECT_EQ(line.find("ultraviolet"), std::string::npos) << line;
  EXPECT_EQ(WordText(areas[1], 0x55), "55");
  // A part that matches has no areas at all.
  EXPECT_TRUE(CompareWithPart(b, d84, PartImage{std::vector<std::uint16_t>(1024, 0x3FFF), std::nullopt,
                                                std::vector<std::uint8_t>{}})
                  .empty());
}

TEST(ConfigText, FieldsAsTheWindowShowsThem) {
  const auto f84 = DecodeConfigWord(0x3FF9, Device("16C84"));
  EXPECT_EQ(ConfigFieldLines(f84),
            (std::vector<std::string>{"  oscillator        XT   (bits 1:0 = 01)", "  watchdog timer    off  (bit 2 = 0)",
                                      "  power-up timer    on   (bit 3 = 1)", "  code protection   OFF  (bit 4 = 1)"}));
  // 16C64, bits 5:4 = 10: code protection 1/2.
  const auto f64 = DecodeConfigWord(0x3FAF, Device("16C64"));
  EXPECT_EQ(f64.back().value, "1/2");
  EXPECT_EQ(f64.back().bits, "bits 5:4 = 10");
  const testjson::Value j = testjson::Parse(ConfigJson(0x3FAF, f64).Dump());
  EXPECT_EQ(j["word"].text, "3FAF");
  EXPECT_EQ(j["oscillator"].text, "RC");
  EXPECT_TRUE(j["watchdog_timer"].boolean);
  EXPECT_EQ(j["code_protection"].text, "1/2");
  // A brown-out device gets its field; the 16C71 offers only OFF and ALL.
  const auto f622 = DecodeConfigWord(0x3FFF, Device("16C622"));
  EXPECT_TRUE(std::any_of(f622.begin(), f622.end(), [](const ConfigField& f) { return f.name == "brown-out reset"; }));
  EXPECT_EQ(OfferedProtectChoices(Device("16C71")), (std::vector<ProtectChoice>{ProtectChoice::Off, ProtectChoice::All}));
  EXPECT_EQ(OfferedProtectChoices(Device("16C74")).size(), 4u);
}

TEST(HexInput, ChecksumsUnderEachChoiceAndTheSerialId) {
  Session s;
  PrepareSession(s, Device("16C84"));
  // The erased 16C84: 3BFF with OFF; with ALL the word becomes 0x3FEF and the sum FC6F.
  EXPECT_EQ(SessionChecksum(s), 0x3BFF);
  EXPECT_EQ(ChecksumUnder(s, ProtectChoice::All), 0xFC6F);
  ApplySerialId(s, 0x12AF);
  EXPECT_EQ(JoinedIdText(s.buffer), "01020A0F");
  ApplyIdOption(s, "CHECKSUM");
  EXPECT_EQ(JoinedIdText(s.buffer), "030B0F0F");
  ApplyIdOption(s, "7F000102");
  EXPECT_EQ(JoinedIdText(s.buffer), "7F000102");
}

OperatorRecord WithMessage(std::string title, std::string text) {
  OperatorRecord r;
  r.messages.push_back({std::move(title), std::move(text)});
  return r;
}

TEST(Verdict, ProgramOutcomes) {
  OperationResults results;
  results.programStatus = 236;
  struct Case {
    OperatorRecord record;
    int code;
    std::string reason;
    bool wrote;
  };
  OperatorRecord refused;
  refused.patchAnswer = false;
  OperatorRecord patched = WithMessage("PROGRAM DEVICE", "     PIC16C64 programmed successfully.");
  patched.patchAnswer = true;
  OperatorRecord protectedPart;
  protectedPart.codeProtected = "  PIC16C74 IS CODE-PROTECTED";
  OperatorRecord verifyFailed;
  verifyFailed.verifyErrors = std::vector<std::string>{"Program Memory", "Config Word"};
  OperatorRecord lost = WithMessage("COMMUNICATION FAILURE", "The programmer stopped answering.");
  lost.communicationFailure = true;
  const Case cases[] = {
      {WithMessage("PROGRAM DEVICE", "     PIC16C84 programmed successfully."), 0, "", true},
      {patched, 0, "", true},
      {refused, 1, "not blank", false},
      {protectedPart, 1, "code-protected", false},
      {verifyFailed, 1, "verify error: Program Memory, Config Word", true},
      {WithMessage("  WARNING:  PROGRAMMING ERROR!  ", "       [PROGRAM MEMORY area]\r\n\r\n ADDRESS: ..."), 1,
       "programming error: program memory", true},
      {WithMessage("  WARNING:  PROGRAMMING ERROR!  ", "             [ID area]\r\n\r\n       Buffer ID = 01020304"), 1,
       "programming error: ID", true},
      {WithMessage("  WARNING:  PROGRAMMING ERROR!               ", "             [Configuration Bits]\r\n\r\nx"), 1,
       "programming error: configuration bits", true},
      {WithMessage("  WARNING:  PROGRAMMING ERROR!  ", "        [DATA EEPROM area]\r\n\r\n"), 1,
       "programming error: data EEPROM", true},
      {lost, 3, "communication failure", true},
      {OperatorRecord{}, 1, "not confirmed (programming status 236)", true},
  };
  for (const Case& c : cases) {
    const Verdict v = JudgeProgram(c.record, results);
    EXPECT_EQ(v.code, c.code) << c.reason;
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.wrote, c.wrote) << c.reason;
  }
}

TEST(Verdict, VerifyAndBlankCheck) {
  EXPECT_EQ(JudgeVerify(WithMessage("VERIFY", "PIC16C84 verified successfully.")).code, 0);
  OperatorRecord ve;
  ve.verifyErrors = std::vector<std::string>{"ID 2"};
  EXPECT_EQ(JudgeVerify(ve).code, 1);
  EXPECT_EQ(JudgeVerify(ve).reason, "verify error: ID 2");
  OperationResults results;
  results.blankStatus = 99;
  EXPECT_EQ(JudgeBlankCheck(WithMessage("BLANK CHECK", "PIC16C74 is fully erased."), results).code, 0);
  const Verdict odd = JudgeBlankCheck(OperatorRecord{}, results);
  EXPECT_EQ(odd.code, 1);
  EXPECT_EQ(odd.reason, "the programmer answered 99 to the blank check");
}

TEST(ProductionBookkeeping, SerialsOfFailedPartsGoToTheNextPart) {
  SerialPool pool(0x0100);
  EXPECT_EQ(pool.Take(), 0x0100);
  EXPECT_EQ(pool.Take(), 0x0101);
  EXPECT_EQ(pool.Take(), 0x0102);
  pool.Return(0x0101);
  pool.Return(0x0100);
  EXPECT_EQ(pool.Take(), 0x0100);  // the lowest number given back first
  EXPECT_EQ(pool.Take(), 0x0101);
  EXPECT_EQ(pool.Take(), 0x0103);

  ProductionJob job(2, std::nullopt);
  EXPECT_TRUE(job.StartPart());
  EXPECT_TRUE(job.StartPart());
  EXPECT_FALSE(job.StartPart());
  job.CancelPart();
  EXPECT_TRUE(job.StartPart());
  EXPECT_FALSE(job.TakeSerial());
}

TEST(ProductionBookkeeping, LogLines) {
  PartOutcome pass;
  pass.lpt = 2;
  pass.serial = 0x00AB;
  pass.checksum = "3BFF";
  pass.time = "2024-05-01T12:34:56";
  EXPECT_EQ(LogLine(pass), "2024-05-01T12:34:56,LPT2,00AB,3BFF,PASS");
  PartOutcome fail = pass;
  fail.serial.reset();
  fail.tried = 0x00AB;
  fail.code = 1;
  fail.reason = "verify error: Program Memory, Config Word";
  EXPECT_EQ(LogLine(fail),
            "2024-05-01T12:34:56,LPT2,,3BFF,\"FAIL: verify error: Program Memory, Config Word; serial 00AB not used\"");
  fail.reason = "say \"hi\"";
  fail.tried.reset();
  EXPECT_EQ(LogLine(fail), "2024-05-01T12:34:56,LPT2,,3BFF,\"FAIL: say \"\"hi\"\"\"");
}

TEST(ProductionBookkeeping, LogTimesAreIsoWithTheOffsetFromUtc) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved != nullptr ? saved : "";
  struct Case {
    const char* tz;
    const char* text;
  };
  for (const Case& c : {Case{"UTC0", "1970-01-01T00:00:00+00:00"}, Case{"<+0530>-5:30", "1970-01-01T05:30:00+05:30"},
                        Case{"<-03>3", "1969-12-31T21:00:00-03:00"}}) {
    ::setenv("TZ", c.tz, 1);
    ::tzset();
    EXPECT_EQ(IsoLocalTime(0), c.text) << c.tz;
  }
  if (saved != nullptr) ::setenv("TZ", before.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace vornix::cli

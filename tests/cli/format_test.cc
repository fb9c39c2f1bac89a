// The pure parts of the front end: message lines, progress lines, JSON text,
// the difference report, the configuration word's fields, the verdicts and
// the production log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <fmt/format.h>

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
#include "operations/texts.h"

namespace vornix::cli {
namespace {

using namespace std::chrono_literals;
using vornix::testing::Device;

// The title is trimmed only at its ends, so the double space after "WARNING:" survives. The body
// loses its blank line, and the lines that remain are trimmed the same way while their column
// spacing stays.
TEST(MessageLines, EveryLineCarriesTheTrimmedTitle) {
  EXPECT_EQ(
      FormatMessage(
          "  WARNING:  PROGRAMMING ERROR!  ",
          "       [PROGRAM MEMORY area]\r\n\r\n ADDRESS:     BUFFER:     DEVICE:\r\n   0004        1683        3FFF"),
      (std::vector<std::string>{"WARNING:  PROGRAMMING ERROR!: [PROGRAM MEMORY area]",
                                "WARNING:  PROGRAMMING ERROR!: ADDRESS:     BUFFER:     DEVICE:",
                                "WARNING:  PROGRAMMING ERROR!: 0004        1683        3FFF"}));
  EXPECT_EQ(FormatMessage("VERIFY", "PIC16C84 verified successfully."),
            std::vector<std::string>{"VERIFY: PIC16C84 verified successfully."});
  // A bare line feed splits lines just as the carriage return and line feed pair does above.
  EXPECT_EQ(FormatMessage(" NOTE ", "line one\nline two"),
            (std::vector<std::string>{"NOTE: line one", "NOTE: line two"}));
  // A body of nothing but white space leaves no line to prefix, so the title stands alone, without
  // a colon.
  EXPECT_EQ(FormatMessage("EMPTY", "  \r\n"), std::vector<std::string>{"EMPTY"});
}

TEST(Progress, BarsAndStageLines) {
  EXPECT_EQ(ElapsedText(0ms), "0:00.0");
  // 61,234 ms is one minute, one second and 234 ms, of which only the tenths are shown. Below,
  // 1,250 ms reads 0:01.2, so the odd half tenth is not rounded up.
  EXPECT_EQ(ElapsedText(61'234ms), "1:01.2");
  EXPECT_EQ(StageLabel("BLANK"), "blank check");
  EXPECT_EQ(StageLabel("PROGRAM"), "program");

  // The arguments are port, stage, words done, words in total, time elapsed and the width in
  // columns. 512 of 1024 gives the 50% looked for below.
  const std::string half = FormatProgressBar("LPT2", "PROGRAM", 512, 1024, 1'250ms, 60);
  EXPECT_EQ(half.size(), 60u);
  // rfind with position 0 can match only at the start, which makes it a prefix test; the same
  // idiom recurs in the tests below.
  EXPECT_EQ(half.rfind("LPT2 program     [", 0), 0u) << half;
  EXPECT_NE(half.find("]  50%  0:01.2"), std::string::npos) << half;
  // Cuts out the text between the brackets. Half of its cells must be '#', and the integer
  // division lets a bar of odd length round down.
  const auto bar = half.substr(half.find('[') + 1, half.find(']') - half.find('[') - 1);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), '#'), static_cast<long>(bar.size() / 2));

  const std::string done = FormatProgressBar("", "VERIFY", 4096, 4096, 0ms, 80);
  // A full bar has no '-' cell left. The empty port name matters too, since nothing else in the
  // line may bring a dash in.
  EXPECT_EQ(done.find('-'), std::string::npos) << done;
  EXPECT_NE(done.find("100%"), std::string::npos);
  // Never wider than asked, even on a narrow terminal.
  EXPECT_LE(FormatProgressBar("LPT1", "BLANK", 0, 1, 0ms, 30).size(), 30u);

  EXPECT_EQ(FormatStageLine("", "PROGRAM", 1024, 800ms), "program: 1024 words in 0:00.8");
  // A stage with a total of 1 has no word count worth telling, so the line says "done" instead of
  // "1 words".
  EXPECT_EQ(FormatStageLine("LPT3", "BLANK", 1, 100ms), "LPT3 blank check: done in 0:00.1");
}

TEST(Json, TextParsesBackWithEscapesAndOrder) {
  Json j = Json::MakeObject();
  // Set returns the object, so calls can be chained. The string mixes quotes, a backslash, a line
  // break and a control byte, which need escaping in JSON.
  j.Set("b", true).Set("n", -5).Set("s", "a \"quoted\"\\ line\r\n\x01").Set("null", Json());
  Json list = Json::MakeArray();
  list.Push(1).Push("two");
  j.Set("list", std::move(list));
  j.Set("n", 7);  // replaces, keeps the place
  const std::string text = j.Dump();
  // Order is checked on the raw text: "n" must still follow "b" and carry 7, although it was set
  // again after "list" had been added.
  EXPECT_EQ(text.rfind("{\"b\":true,\"n\":7,", 0), 0u) << text;
  const testjson::Value v = testjson::Parse(text);
  EXPECT_TRUE(v["b"].boolean);
  EXPECT_EQ(v["n"].number, 7);
  EXPECT_EQ(v["s"].text, "a \"quoted\"\\ line\r\n\x01");
  EXPECT_TRUE(v["null"].isNull());
  // An ASSERT, because the next line indexes the second item and must not run on a shorter list.
  ASSERT_EQ(v["list"].items.size(), 2u);
  EXPECT_EQ(v["list"].items[1].text, "two");
}

TEST(Json, StringsAreValidUtf8WhateverBytesTheyHold) {
  // A Linux file name may hold any byte but "/" and NUL.
  struct Case {
    // `bytes` goes into the document; `reads` is what a JSON parser must give back, which differs
    // only where the bytes are not valid UTF-8.
    std::string bytes, reads;
  };
  // The C1 literals are split before "31m" because a hex escape takes in as many hex digits as
  // follow it: unsplit, \x9B would swallow the 3 and the 1.
  const Case cases[] = {
      // clang-format off
      {"caf\xC3\xA9.hex", "caf\xC3\xA9.hex"},         // UTF-8 stays
      {"x\xFF.hex", "x\\xFF.hex"},                    // not UTF-8: \xFF as four characters
      {"\xC3(", "\\xC3("},                            // a lead byte without its continuation
      {"\xC0\xAF", "\\xC0\\xAF"},                      // an overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},              // a surrogate
      {"\xC2\x9B" "31m", "\xC2\x9B" "31m"},              // a C1 control: escaped as \u009b, reads back
      {"\x1B[2J\x7F", "\x1B[2J\x7F"},                  // C0 and DEL escaped, read back
      // clang-format on
  };
  for (const Case& c : cases) {
    Json j = Json::MakeObject();
    j.Set("file", c.bytes);
    const std::string text = j.Dump();
    for (char ch : text) {
      // Plain char may be signed; without the cast a byte such as 0xC3 would be negative and count
      // as below 0x20.
      const auto u = static_cast<unsigned char>(ch);
      EXPECT_FALSE(u < 0x20 || u == 0x7F) << text;
    }
    EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << "a raw C1 control: " << text;
    // Parsing is a check of its own: the parser throws on invalid UTF-8, so a stray byte left in
    // the text fails here even before the comparison.
    EXPECT_EQ(testjson::Parse(text)["file"].text, c.reads) << text;
  }
}

// Returns a copy, as the session ends with the function. The tests below change single words and
// count on the other program words reading 3FFF.
Buffer BufferFor(const DeviceInfo& device) {
  Session s;
  PrepareSession(s, device);
  return s.buffer;
}

// The outcome of a verify that found these areas failing, as the compares saw them.
Outcome VerifyFailed(std::vector<AreaDifference> areas) {
  // The ending is Failed even if no area differs. Areas without differing words are dropped, so
  // positions in `failed` count only the areas that differ, in the order given.
  Outcome o{.ending = Ending::Failed};
  for (AreaDifference& a : areas)
    if (!a.words.empty()) o.failed.push_back(std::move(a));
  return o;
}

TEST(Differences, CountsWordsAndBitsByTheVerifyRules) {
  const DeviceInfo& d74 = Device("16C74");
  Buffer b = BufferFor(d74);
  b.program[4] = 0x1683;
  b.program[5] = 0x0000;
  b.id = {0x01, 0x02, 0x03, 0x04};
  b.config = 0x3FB9;  // XT, WDT off, CP off
  std::vector<std::uint16_t> program(4096, 0x3FFF);
  program[4] = 0x1683;  // equal
  program[5] = 0x0003;  // 2 bits to fall
  program[6] = 0x3FFE;  // 1 bit to rise (the buffer holds 3FFF)
  // The image holds eight words from address 0x2000: four ID words, three reserved ones and the
  // configuration word at 0x2007. ID 2 is 3FB3, reserved word 1 is 3F80 and the last is 3FBB.
  const DeviceConfigImage config{{0x3F81, 0x3F82, 0x3FB3, 0x3F04, 0x3FFF, 0x3F80, 0x3FFF, 0x3FBB}};
  const Outcome outcome = VerifyFailed({ProgramDifferences(b, program), IdDifferences(b, config),
                                        ReservedDifferences(b, config), ConfigDifferences(b, config, d74)});
  const auto& areas = outcome.failed;
  ASSERT_EQ(areas.size(), 4u);

  EXPECT_EQ(areas[0].area, Area::ProgramMemory);
  EXPECT_EQ(areas[0].compared, 4096);
  // A difference lists address, buffer value and part value. Word 4 is equal and is left out.
  EXPECT_EQ(areas[0].words, (std::vector<WordDifference>{{5, 0x0000, 0x0003}, {6, 0x3FFF, 0x3FFE}}));
  // Rise and fall are seen from the part towards the buffer: 3FFE has to gain bit 0 to become
  // 3FFF, while 0003 has to lose two bits to become 0000.
  EXPECT_EQ(areas[0].bitsToRise, 1);
  EXPECT_EQ(areas[0].bitsToFall, 2);
  // Only the low seven bits of an ID count: bit 7 of ID0 and ID1 is no difference.
  EXPECT_EQ(areas[1].area, Area::Id);
  // The mask decides whether a word differs but does not trim what is reported: the part's value
  // is the whole word 3FB3.
  EXPECT_EQ(areas[1].words, (std::vector<WordDifference>{{0x2002, 0x03, 0x3FB3}}));
  EXPECT_EQ(areas[1].bitsToRise, 0);
  EXPECT_EQ(areas[1].bitsToFall, 2);  // 0x33 against 0x03
  EXPECT_EQ(areas[2].area, Area::Reserved);
  EXPECT_EQ(areas[2].words.size(), 1u);  // RSV1 reads 0x00 in its low seven bits
  // The configuration word under the 16C74's mask 0x3F: bit 1 differs.
  EXPECT_EQ(areas[3].area, Area::ConfigWord);
  // 3FB9 and 3FBB differ by 0x02, which lies inside the mask; the part holds the 1, so the bit has
  // to fall.
  EXPECT_EQ(areas[3].words, (std::vector<WordDifference>{{0x2007, 0x3FB9, 0x3FBB}}));
  EXPECT_EQ(areas[3].bitsToFall, 1);
  // ID and reserved words are named by their place within the area, so address 0x2002 becomes "ID
  // 2"; the other two areas are named as a whole.
  EXPECT_EQ(FailedAreaNames(outcome), (std::vector<std::string>{"Program Memory", "ID 2", "Rsv 1", "Config Word"}));

  // The last argument asks for word lines. An area yields its summary, then the note if one
  // applies, then its differing words, before the next area begins.
  const auto lines = DifferenceLines("VERIFY", outcome, d74, true);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "VERIFY: Program Memory: 2 of 4096 words differ; 1 bit would have to rise from 0 to 1, "
            "2 bits to fall from 1 to 0");
  // The 16C74 is an EPROM part: a bit that has to rise gets the note.
  EXPECT_EQ(lines[1],
            "VERIFY: Program Memory: an EPROM part cannot raise a bit from 0 to 1 without ultraviolet "
            "erasing: the part was not blank or the areas overlap");
  EXPECT_EQ(lines[2], "VERIFY: Program Memory 0005: buffer 0000, part 0003");
  EXPECT_EQ(lines[3], "VERIFY: Program Memory 0006: buffer 3FFF, part 3FFE");
  EXPECT_EQ(lines[4],
            "VERIFY: ID: 1 of 4 words differs; 0 bits would have to rise from 0 to 1, 2 bits to fall from 1 to 0");
  // Without --verbose, no word lines; no EPROM note where nothing must rise
  // (the ID), one where a reserved word would have to gain seven bits.
  const auto brief = DifferenceLines("VERIFY", outcome, d74, false);
  // Six lines are four summaries plus two EPROM notes, for program memory and the reserved words.
  // The ID and configuration areas only have bits to fall.
  ASSERT_EQ(brief.size(), 6u);
  EXPECT_EQ(brief[2].rfind("VERIFY: ID:", 0), 0u);
  EXPECT_EQ(
      brief[3],
      "VERIFY: Reserved: 1 of 3 words differs; 7 bits would have to rise from 0 to 1, 0 bits to fall from 1 to 0");
  EXPECT_EQ(brief[4].rfind("VERIFY: Reserved: an EPROM part", 0), 0u);
}

TEST(Differences, EepromPartsHaveNoUltravioletNoteAndTheirDataEepromIsCompared) {
  const DeviceInfo& d84 = Device("16C84");
  Buffer b = BufferFor(d84);
  // The part reads FF at this place. 0x55 has four of its eight bits clear, hence four bits to
  // fall, and index 3 is reported as address 0x2103.
  b.eeprom[3] = 0x55;
  std::vector<std::uint16_t> program(1024, 0x3FFF);
  program[0] = 0x0000;  // 14 bits to rise
  const std::vector<std::uint8_t> eeprom(64, 0xFF);
  const Outcome outcome = VerifyFailed({ProgramDifferences(b, program), EepromDifferences(b, eeprom)});
  const auto& areas = outcome.failed;
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].bitsToRise, 14);
  EXPECT_EQ(areas[1].area, Area::DataEeprom);
  EXPECT_EQ(areas[1].words, (std::vector<WordDifference>{{0x2103, 0x55, 0xFF}}));
  EXPECT_EQ(areas[1].bitsToFall, 4);
  // Word 0 has 14 bits to rise, which would earn the note on an EPROM part, so its absence here
  // depends on the device alone.
  for (const std::string& line : DifferenceLines("VERIFY", outcome, d84, true))
    EXPECT_EQ(line.find("ultraviolet"), std::string::npos) << line;
  // Data EEPROM holds bytes, so a value prints as two hex digits, not the four of a program word.
  EXPECT_EQ(WordText(areas[1], 0x55), "55");
  // A part that matches differs nowhere.
  EXPECT_TRUE(ProgramDifferences(b, std::vector<std::uint16_t>(1024, 0x3FFF)).words.empty());
  // An empty read counts as nothing compared: byte 3 of the buffer still holds 55, yet no
  // difference is reported.
  EXPECT_TRUE(EepromDifferences(b, std::vector<std::uint8_t>{}).words.empty());
}

TEST(Differences, ACodeProtectedPartIsSaidToBeSoInsteadOfTheEpromAdvice) {
  const DeviceInfo& d74 = Device("16C74");
  Buffer b = BufferFor(d74);
  b.program[0] = 0x2800;
  std::vector<std::uint16_t> program(4096, 0x3FFF);
  // 2800 has bits 13 and 11 set and 0050 has neither, so two bits would have to rise and the EPROM
  // note would be due without the flag set below.
  program[0] = 0x0050;  // scrambled: bits would have to rise
  Outcome outcome = VerifyFailed({ProgramDifferences(b, program)});
  outcome.protectedRead = true;
  const auto lines = DifferenceLines("VERIFY", outcome, d74, false);
  // The protection note takes the place of the EPROM note and does not join it: one summary, one
  // note.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            "VERIFY: Program Memory: the part is code-protected: its program words read scrambled and "
            "cannot be compared");
}

TEST(Verdict, ProgramOutcomes) {
  struct Case {
    Outcome outcome;
    int code;
    std::string reason;
  };
  // Builds a failure of one area with one differing word. ID words begin at 0x2000, so that area
  // gets an address from its own range.
  auto failed = [](Area area, AreaFailure how) {
    Outcome o{.ending = Ending::Failed, .wrote = true};
    o.failed.push_back({.area = area, .failure = how, .words = {{area == Area::Id ? 0x2000 : 0, 1, 2}}});
    return o;
  };
  // The second area carries no words at all. The verdict must still name it, so the reason may not
  // depend on a word list for the configuration word.
  Outcome verifyFailed = failed(Area::ProgramMemory, AreaFailure::Verify);
  verifyFailed.failed.push_back({.area = Area::ConfigWord, .failure = AreaFailure::Verify});
  // The kind of failure picks the wording: a verify error uses the area names, a programming error
  // its own phrases such as "configuration bits". A failure without any area falls back to the
  // programming status, here 236. Lost communication is the one case with code 3.
  const Case cases[] = {
      {Outcome{.ending = Ending::Success, .wrote = true}, 0, ""},
      {Outcome{.ending = Ending::DeclinedPatch}, 1, "not blank"},
      {Outcome{.ending = Ending::CodeProtected}, 1, "code-protected"},
      {verifyFailed, 1, "verify error: Program Memory, Config Word"},
      {failed(Area::ProgramMemory, AreaFailure::Programming), 1, "programming error: program memory"},
      {failed(Area::Id, AreaFailure::Programming), 1, "programming error: ID"},
      {failed(Area::ConfigWord, AreaFailure::Programming), 1, "programming error: configuration bits"},
      {failed(Area::DataEeprom, AreaFailure::Programming), 1, "programming error: data EEPROM"},
      {Outcome{.ending = Ending::CommunicationFailure, .stage = Stage::ProgrammingProgram, .wrote = true}, 3,
       "communication failure"},
      {Outcome{.ending = Ending::Failed, .wrote = true, .programStatus = 236}, 1,
       "not confirmed (programming status 236)"},
      {Outcome{.ending = Ending::DemoMode}, 1, "demo mode"},
  };
  for (const Case& c : cases) {
    const Verdict v = JudgeProgram(c.outcome);
    EXPECT_EQ(v.code, c.code) << c.reason;
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.wrote, c.outcome.wrote) << c.reason;
  }
}

TEST(Verdict, VerifyAndBlankCheck) {
  // A default Outcome counts as success, and the blank check below relies on the same default.
  EXPECT_EQ(JudgeVerify(Outcome{}).code, 0);
  Outcome ve{.ending = Ending::Failed};
  ve.failed.push_back({.area = Area::Id, .words = {{0x2002, 3, 4}}});
  EXPECT_EQ(JudgeVerify(ve).code, 1);
  EXPECT_EQ(JudgeVerify(ve).reason, "verify error: ID 2");
  EXPECT_EQ(JudgeVerify(Outcome{.ending = Ending::CommunicationFailure}).code, 3);
  EXPECT_EQ(JudgeBlankCheck(Outcome{}).code, 0);
  // With no failed area to name, the reason quotes the programmer's own answer.
  const Verdict odd = JudgeBlankCheck(Outcome{.ending = Ending::Failed, .blankStatus = 99});
  EXPECT_EQ(odd.code, 1);
  EXPECT_EQ(odd.reason, "the programmer answered 99 to the blank check");
  Outcome notBlank{.ending = Ending::Failed};
  notBlank.failed.push_back({.area = Area::ProgramMemory, .failure = AreaFailure::NotBlank});
  EXPECT_EQ(JudgeBlankCheck(notBlank).reason, "not blank: Program Memory");
}

TEST(ProductionBookkeeping, SerialsOfFailedPartsGoToTheNextPart) {
  SerialPool pool(0x0100);
  EXPECT_EQ(pool.Take(), 0x0100);
  EXPECT_EQ(pool.Take(), 0x0101);
  EXPECT_EQ(pool.Take(), 0x0102);
  // The numbers go back in descending order, so the next Take tells lowest first apart from first
  // returned. Once both are used up, counting resumes at 0103, since 0102 was never returned.
  pool.Return(0x0101);
  pool.Return(0x0100);
  EXPECT_EQ(pool.Take(), 0x0100);  // the lowest number given back first
  EXPECT_EQ(pool.Take(), 0x0101);
  EXPECT_EQ(pool.Take(), 0x0103);

  // A job of two parts without a first serial number. StartPart claims a place and refuses the
  // third; CancelPart frees one place, so a further start succeeds.
  ProductionJob job(2, std::nullopt);
  EXPECT_TRUE(job.StartPart());
  EXPECT_TRUE(job.StartPart());
  EXPECT_FALSE(job.StartPart());
  job.CancelPart();
  EXPECT_TRUE(job.StartPart());
  // Without a first serial number there is none to take, and the optional comes back empty.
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
  // A failed part leaves the serial field empty but keeps its comma, so the columns stay aligned.
  // The number it gave back is told in the reason, through `tried`.
  fail.serial.reset();
  fail.tried = 0x00AB;
  fail.code = 1;
  fail.reason = "verify error: Program Memory, Config Word";
  // The reason holds commas, so the field is quoted; PASS above is not.
  EXPECT_EQ(LogLine(fail),
            "2024-05-01T12:34:56,LPT2,,3BFF,\"FAIL: verify error: Program Memory, Config Word; serial 00AB not used\"");
  // Quotes inside a quoted field are doubled. With `tried` empty, the part about the unused serial
  // number disappears.
  fail.reason = "say \"hi\"";
  fail.tried.reset();
  EXPECT_EQ(LogLine(fail), "2024-05-01T12:34:56,LPT2,,3BFF,\"FAIL: say \"\"hi\"\"\"");
}

TEST(ProductionBookkeeping, LogTimesAreIsoWithTheOffsetFromUtc) {
  const char* saved = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards `saved`
  // is only compared with null, never read through.
  const std::string before = saved != nullptr ? saved : "";
  struct Case {
    const char* tz;
    const char* text;
  };
  // POSIX TZ offsets count westwards, so "-5:30" means 5:30 ahead of UTC and "3" three hours
  // behind, which puts time 0 on the evening before.
  for (const Case& c : {Case{"UTC0", "1970-01-01T00:00:00+00:00"}, Case{"<+0530>-5:30", "1970-01-01T05:30:00+05:30"},
                        Case{"<-03>3", "1969-12-31T21:00:00-03:00"}}) {
    ::setenv("TZ", c.tz, 1);
    ::tzset();
    // EXPECT and not ASSERT: the loop must run on to the restore below, or a failure would leave
    // later tests in a foreign time zone.
    EXPECT_EQ(IsoLocalTime(0), c.text) << c.tz;
  }
  // An unset TZ and an empty one are different settings, so the pointer decides which of the two
  // is put back.
  if (saved != nullptr)
    ::setenv("TZ", before.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(ProductionBookkeeping, TheSummaryNamesExactlyTheSerialNumbersThatWentIntoParts) {
  // The sign tells the outcome: 0x100 is a passed part holding that number, -0x101 a failed part
  // that tried 0101. Zero counts as passed, so a failed part with number 0 cannot be written this
  // way.
  auto parts = [](std::initializer_list<int> serials) {
    std::vector<PartOutcome> out;
    for (int s : serials) {
      PartOutcome p;
      if (s >= 0) {
        p.serial = static_cast<std::uint16_t>(s);
      } else {
        p.code = 1;  // failed: it gave its number back
        p.tried = static_cast<std::uint16_t>(-s);
      }
      out.push_back(p);
    }
    return out;
  };
  // Neighbouring numbers fold into "a to b", a lone one stands by itself, and a number only tried
  // leaves a gap. With no number used, the text is empty.
  const struct {
    std::vector<PartOutcome> parts;
    std::string text;
  } cases[] = {
      {parts({0x100, 0x101, 0x102}), "; serial numbers 0100 to 0102"},
      // Two programmers: the last part on one failed with 0105 after the
      // other had taken 0106; nobody came back for 0105.
      {parts({0x100, 0x101, 0x102, 0x103, 0x104, 0x106, -0x105}), "; serial numbers 0100 to 0104, 0106"},
      {parts({0x2F0, -0x2F1, 0x2F2, 0x2F3, 0x2F5}), "; serial numbers 02F0, 02F2 to 02F3, 02F5"},
      {parts({0x100}), "; serial number 0100"},
      {parts({-0x100}), ""},
      {parts({}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SerialNumbersText(c.parts), c.text);
}

}  // namespace
}  // namespace vornix::cli

namespace vornix::cli {
namespace {

TEST(ProductionBookkeeping, TheTallyStaysTheSameSizeWhateverTheCount) {
  // Without --json nothing is kept per part: a count of 20,000 leaves the
  // counters and one run of serial numbers.
  ProductionJob job(20000, std::uint16_t{0x0100}, /*keepParts=*/false);
  for (int n = 1; job.StartPart(); ++n) {
    PartOutcome p;
    // The optional can be dereferenced unchecked because the job was given a first serial number.
    const std::uint16_t serial = *job.TakeSerial();
    p.checksum = "3BFF";
    p.time = "2024-05-01T12:34:56+02:00";
    // Hits parts 7, 1007 and so on to 19007, which makes 20 failures. Part 20000 passes, so no
    // returned number is left over at the end.
    if (n % 1000 == 7) {
      p.code = 1;
      p.tried = serial;
      job.ReturnSerial(serial);  // the next part takes it
    } else {
      p.serial = serial;
    }
    job.Finish(p);
  }
  const ProductionTally t = job.tally();
  EXPECT_TRUE(job.outcomes().empty());
  EXPECT_EQ(t.finished, 20000);
  EXPECT_EQ(t.passed, 20000 - 20);
  EXPECT_EQ(t.worstCode, 1);
  // A returned number goes to the next part, which passes, so the failures leave no gap: 19,980
  // numbers from 0100 end at 4F0B.
  EXPECT_EQ(t.serials.runs(), 1u);
  EXPECT_EQ(t.serials.Text(), fmt::format("; serial numbers 0100 to {:04X}", 0x100 + 20000 - 20 - 1));
}

TEST(ProductionBookkeeping, UsedSerialNumbersMergeIntoRunsInAnyOrder) {
  UsedSerials used;
  // 5, 7 and 9 start three runs; 6 joins the first two; 3 stands apart until 4 ties it to 5 to 7;
  // the second 7 changes nothing. That leaves 3 to 7 and 9.
  for (std::uint16_t s : {5, 7, 9, 6, 3, 4, 7}) used.Add(s);
  EXPECT_EQ(used.runs(), 2u);
  EXPECT_EQ(used.Text(), "; serial numbers 0003 to 0007, 0009");
  // 8 touches a run on both sides, so the two must become one.
  used.Add(8);
  EXPECT_EQ(used.Text(), "; serial numbers 0003 to 0009");
  UsedSerials edges;
  // The ends of the 16-bit range are not neighbours: FFFF must not join 0000 by wrapping round.
  for (std::uint16_t s : {0xFFFF, 0x0000, 0xFFFE}) edges.Add(s);
  EXPECT_EQ(edges.Text(), "; serial numbers 0000, FFFE to FFFF");
}

}  // namespace
}  // namespace vornix::cli

// vornix-cli as a whole process against the simulated programmer: every
// command, its failure paths and exit codes, and --json read back.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/version.h"
#include "buffer/buffer_ops.h"
#include "cli_process.h"
#include "device/device_lookup.h"

namespace vornix::cli::testing {
namespace {

using vornix::testing::Device;

// A small 16C84 program with an ID, a configuration word and data EEPROM bytes.
Buffer Program84() {
  Buffer b = Erased(Device("16C84"));
  for (int a = 0; a < 16; ++a) b.program[a] = static_cast<std::int16_t>(0x2800 + a);
  b.program[0x3FF] = 0x0063;
  SetId(b, {1, 2, 3, 4});
  b.config = 0x3FF9;  // XT, watchdog off, power-up timer on, no protection
  for (int a = 0; a < 10; ++a) b.eeprom[a] = static_cast<std::int16_t>(0x10 * a);
  return b;
}

// A 16C74 program over its whole memory, code protection 1/2.
Buffer Program74(std::uint32_t config = 0x3FA9) {
  Buffer b = Erased(Device("16C74"));
  b.program[0] = 0x018A;
  b.program[0x800] = 0x303C;
  b.program[0xFFF] = 0x0063;
  SetId(b, {0, 0xA, 5, 0xF});
  b.config = config;
  return b;
}

class Commands : public CliTest {};

TEST_F(Commands, InfoGivesChecksumsIdAndConfigurationWithoutAProgrammer) {
  const std::string file = Hex("fw74.hex", Program74(), Device("16C74"));
  const Ran r = Cli({"--device=16C74", "info", file});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(r.says("File: fw74.hex\n")) << "the path as it is on disk" << r.out;
  EXPECT_TRUE(r.says("Device: PIC16C74\n"));
  EXPECT_TRUE(r.says("Program memory: 4096 words, 3 not erased\n"));
  EXPECT_TRUE(r.says("ID: 000A050F\n"));
  EXPECT_TRUE(r.says("Configuration word: 3FA9\n"));
  EXPECT_TRUE(r.says("  oscillator        XT   (bits 1:0 = 01)\n"));
  EXPECT_TRUE(r.says("  code protection   1/2  (bits 5:4 = 10)\n"));
  // One checksum per choice the 16C74 offers; the file's own marked.
  for (const char* choice : {"OFF)", "3/4)", "1/2, as the file has it)", "ALL)"})
    EXPECT_TRUE(r.says(std::string("(code protection ") + choice)) << choice << "\n" << r.out;

  const Ran j = Cli({"--device=16C74", "--json", "info", file});
  ASSERT_EQ(j.code, 0);
  const testjson::Value v = j.json();
  EXPECT_EQ(v["command"].text, "info");
  EXPECT_EQ(v["outcome"].text, "success");
  EXPECT_EQ(v["exit_code"].number, 0);
  EXPECT_EQ(v["protection"].text, "1/2");
  EXPECT_EQ(v["checksum"].text, v["checksums"]["1/2"].text);
  EXPECT_EQ(v["checksums"].keys, (std::vector<std::string>{"OFF", "3/4", "1/2", "ALL"}));
  EXPECT_EQ(v["config"]["word"].text, "3FA9");
  EXPECT_EQ(v["id"].text, "000A050F");
  // The text says the same checksums.
  EXPECT_TRUE(r.says("Checksum: " + v["checksums"]["ALL"].text + " (code protection ALL)"));
}

TEST_F(Commands, BadFilesEndWithExitTwoBeforeAnyProgrammerIsAsked) {
  Buffer big = Erased(Device("16C74"));
  big.program[0x500] = 0x1234;  // beyond the 16C84's 1024 words
  Hex("big.hex", big, Device("16C74"));
  WriteFile(dir / "fw.txt", ":00000001FF\r\n");
  WriteFile(dir / "damaged.hex", ":020000000128D6\r\n:00000001FF\r\n");  // checksum D5 is right
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--device=16C84", "info", "big.hex"}, "WARNING: File size exceeds the PIC16C84's memory limits."},
      {{"--device=16C84", "info", "damaged.hex"}, "WARNING: "},
      // no-power: a programmer that would not answer is never reached.
      {{"--simulate=no-power", "--device=16C84", "program", "big.hex"}, "File will be truncated"},
      {{"--simulate=no-power", "--device=16C84", "verify", "damaged.hex"}, "Line 1 is not a valid HEX record"},
  };
  for (const Case& c : cases) {
    const Ran r = Cli(c.args);
    EXPECT_EQ(r.code, 2) << c.args.back() << "\n" << r.out << r.err;
    EXPECT_TRUE(r.says(c.says)) << c.says << "\n" << r.out;
  }
  // A file that cannot be read is named on standard error, in the system's
  // words; the classic error number stays in the JSON.
  fs::create_directory(dir / "adir.hex");
  for (const auto& [name, why] :
       {std::pair{"missing.hex", "No such file or directory"}, std::pair{"adir.hex", "Is a directory"}}) {
    const Ran r = Cli({"--device=16C84", "info", name});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, fmt::format("vornix-cli: {}: {}\n", name, why));
  }
  const testjson::Value missing = Cli({"--device=16C84", "--json", "info", "missing.hex"}).json();
  EXPECT_EQ(missing["error"].text, "missing.hex: No such file or directory");
  EXPECT_EQ(missing["error_number"].number, 53);
  // Any name is a HEX file to the CLI, so that it reads back what it wrote.
  EXPECT_EQ(Cli({"--device=16C84", "info", "fw.txt"}).code, 0);
  // A damaged record still reads: info shows what it read, and says so.
  const Ran damaged = Cli({"--device=16C84", "info", "damaged.hex"});
  EXPECT_TRUE(damaged.says("Program memory: 1024 words, 1 not erased"));
  EXPECT_EQ(missing["outcome"].text, "bad_input");
}

TEST_F(Commands, ProgramVerifyReadRoundTripThroughAStateFile) {
  const Buffer b = Program84();
  const std::string file = Hex("fw84.hex", b, Device("16C84"));
  const std::string sim = "--simulate=state=part.state,erased";
  const Ran p = Cli({sim, "--device=16C84", "--eeprom", "program", file});
  ASSERT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_EQ(p.out, "PROGRAM DEVICE: PIC16C84 programmed successfully.\n");
  // Progress goes to standard error, one line per stage, when that is no terminal.
  EXPECT_NE(p.err.find("program: 1024 words in "), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("verify: 1024 words in "), std::string::npos) << p.err;

  const Ran v = Cli({"--simulate=state=part.state", "--device=16C84", "verify", file});
  EXPECT_EQ(v.code, 0) << v.out;
  EXPECT_EQ(v.out, "VERIFY: PIC16C84 verified successfully.\n");

  const Ran rd = Cli({"--simulate=state=part.state", "--device=16C84", "--json", "read", "back.hex"});
  ASSERT_EQ(rd.code, 0) << rd.out << rd.err;
  // What comes back is what the writer makes of the original buffer, byte for byte.
  EXPECT_EQ(ReadFile(dir / "back.hex"), ReadFile(dir / file));
  const testjson::Value j = rd.json();
  EXPECT_EQ(j["file"].text, "back.hex");  // the path as given
  EXPECT_EQ(j["id"].text, "01020304");
  EXPECT_EQ(j["port"].text, "LPT1");
  EXPECT_EQ(j["port_type"].text, "BIDIRECTIONAL");
  // The checksum of the part is the checksum of the file.
  EXPECT_EQ(j["checksum"].text, Cli({"--device=16C84", "--json", "info", file}).json()["checksum"].text);
}

TEST_F(Commands, AFailedVerifySaysHowManyWordsAndBitsDifferInEachArea) {
  Buffer first = Program74(0x3FB9);
  Hex("first.hex", first, Device("16C74"));
  Buffer second = first;
  second.program[0] = 0x018B;      // one bit would have to rise
  second.program[0x801] = 0x0000;  // fourteen bits would have to fall
  SetId(second, {0, 0xA, 5, 0xE});
  Hex("second.hex", second, Device("16C74"));
  const std::string sim = "--simulate=part=16C74,state=part.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C74", "program", "first.hex"}).code, 0);

  const Ran v = Cli({sim, "--device=16C74", "verify", "second.hex"});
  EXPECT_EQ(v.code, 1);
  EXPECT_EQ(v.lines(), (std::vector<std::string>{
                           "VERIFY ERROR: The following areas failed verification: Program Memory, ID 3",
                           "VERIFY: Program Memory: 2 of 4096 words differ; 1 bit would have to rise from 0 to 1, "
                           "14 bits to fall from 1 to 0",
                           "VERIFY: Program Memory: an EPROM part cannot raise a bit from 0 to 1 without ultraviolet "
                           "erasing: the part was not blank or the areas overlap",
                           "VERIFY: ID: 1 of 4 words differs; 0 bits would have to rise from 0 to 1, 1 bit to fall "
                           "from 1 to 0"}));

  const Ran verbose = Cli({sim, "--device=16C74", "--verbose", "verify", "second.hex"});
  EXPECT_TRUE(verbose.says("VERIFY: Program Memory 0000: buffer 018B, part 018A\n"));
  EXPECT_TRUE(verbose.says("VERIFY: Program Memory 0801: buffer 0000, part 3FFF\n"));
  EXPECT_TRUE(verbose.says("VERIFY: ID 2003: buffer 3F8E, part 3F8F\n")) << verbose.out;

  const Ran j = Cli({sim, "--device=16C74", "--json", "verify", "second.hex"});
  EXPECT_EQ(j.code, 1);
  const testjson::Value o = j.json();
  EXPECT_EQ(o["outcome"].text, "failed");
  EXPECT_EQ(o["exit_code"].number, 1);
  ASSERT_EQ(o["failing_areas"].items.size(), 2u);
  EXPECT_EQ(o["failing_areas"].items[1].text, "ID 3");
  EXPECT_EQ(o["first_difference"]["area"].text, "Program Memory");
  EXPECT_EQ(o["first_difference"]["address"].text, "0000");
  EXPECT_EQ(o["first_difference"]["buffer"].text, "018B");
  EXPECT_EQ(o["first_difference"]["part"].text, "018A");
  ASSERT_EQ(o["areas"].items.size(), 2u);
  EXPECT_EQ(o["areas"].items[0]["words"].number, 2);
  EXPECT_EQ(o["areas"].items[0]["bits_to_rise"].number, 1);
  EXPECT_EQ(o["areas"].items[0]["bits_to_fall"].number, 14);
  EXPECT_FALSE(o["areas"].items[0].has("differences"));  // only with --verbose
  EXPECT_EQ(o["checksum"].text.size(), 4u);
}

TEST_F(Commands, AnEpromPartThatIsNotBlankIsProgrammedOnlyWithPatch) {
  Hex("fw.hex", Program74(0x3FB9), Device("16C74"));  // unprotected, so that it can be read again
  const std::string sim = "--simulate=part=16C74,state=part.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C74", "program", "fw.hex"}).code, 0);

  const Ran again = Cli({sim, "--device=16C74", "--json", "program", "fw.hex"});
  EXPECT_EQ(again.code, 1);
  const testjson::Value j = again.json();
  EXPECT_EQ(j["reason"].text, "not blank");
  EXPECT_EQ(j["failing_areas"].items.size(), 6u);  // program memory, four IDs, configuration word
  EXPECT_EQ(j["failing_areas"].items[0].text, "Program Memory");
  bool said = false;
  for (const auto& m : j["messages"].items)
    said |= m.text == "PROGRAM DEVICE: not programmed: the part is not blank (--patch programs it anyway)";
  EXPECT_TRUE(said) << again.out;

  const Ran patched = Cli({sim, "--device=16C74", "--patch", "program", "fw.hex"});
  EXPECT_EQ(patched.code, 0) << patched.out;
  EXPECT_TRUE(patched.says("BLANK CHECK ERROR: the part is not blank; programming it anyway (--patch)"));
  EXPECT_TRUE(patched.says("PROGRAM DEVICE: PIC16C74 programmed successfully."));
}

TEST_F(Commands, ProtectedParts) {
  Hex("fw74.hex", Program74(), Device("16C74"));
  const Ran eprom = Cli({"--simulate=part=16C74,protected", "--device=16C74", "program", "fw74.hex"});
  EXPECT_EQ(eprom.code, 1);
  EXPECT_EQ(eprom.lines(),
            (std::vector<std::string>{"WARNING: PIC16C74 IS CODE-PROTECTED", "WARNING: Device needs to be erased."}));
  // An EEPROM part is unprotected without a question and programmed.
  Hex("fw84.hex", Program84(), Device("16C84"));
  EXPECT_EQ(Cli({"--simulate=protected", "--device=16C84", "program", "fw84.hex"}).code, 0);
}

TEST_F(Commands, AStuckCellFailsProgrammingWithItsWordAndTheReport) {
  Hex("fw84.hex", Program84(), Device("16C84"));
  const Ran r = Cli({"--simulate=stuck=5", "--device=16C84", "program", "fw84.hex"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.lines(), (std::vector<std::string>{
                           "WARNING:  PROGRAMMING ERROR!: [PROGRAM MEMORY area]",
                           "WARNING:  PROGRAMMING ERROR!: ADDRESS:     BUFFER:     DEVICE:",
                           "WARNING:  PROGRAMMING ERROR!: 0005        2805        3FFF",
                           // The read-back that decided; programming stopped there,
                           // so the ID and configuration word are not reported.
                           "PROGRAM DEVICE: Program Memory: 1 of 1024 words differs; 0 bits would have to rise "
                           "from 0 to 1, 10 bits to fall from 1 to 0"}));
  const testjson::Value j = Cli({"--simulate=stuck=5", "--device=16C84", "--json", "program", "fw84.hex"}).json();
  EXPECT_EQ(j["reason"].text, "programming error: program memory");
  EXPECT_EQ(j["first_difference"]["address"].text, "0005");
}

// The report describes the compare that decided. Here the IDs cannot take
// (an EPROM part cannot raise their bits) and the file turns code protection
// on: a read of the part after that would find program memory scrambled.
TEST_F(Commands, TheReportOfAFailedProgrammingIsTheCompareThatDecided) {
  Buffer first = Program74(0x3FB9);
  SetId(first, {0, 0, 0, 0});
  Hex("first.hex", first, Device("16C74"));
  Buffer second = Program74();  // protection 1/2
  SetId(second, {1, 2, 3, 4});
  Hex("second.hex", second, Device("16C74"));
  const std::string sim = "--simulate=part=16C74,state=part.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C74", "program", "first.hex"}).code, 0);

  const Ran r = Cli({sim, "--device=16C74", "--patch", "--json", "-v", "program", "second.hex"});
  EXPECT_EQ(r.code, 1);
  const testjson::Value j = r.json();
  EXPECT_EQ(j["reason"].text, "programming error: ID");
  ASSERT_EQ(j["areas"].items.size(), 1u) << r.out;
  EXPECT_EQ(j["areas"].items[0]["area"].text, "ID");
  EXPECT_EQ(j["areas"].items[0]["words"].number, 4);
  EXPECT_EQ(j["areas"].items[0]["bits_to_rise"].number, 5);
  for (const auto& m : j["messages"].items) EXPECT_EQ(m.text.find("Program Memory"), std::string::npos) << m.text;
}

// A code-protected part reads its protected words scrambled: its verify
// fails, and the advice says why instead of blaming an overlap.
TEST_F(Commands, AVerifyOfACodeProtectedPartSaysItIsProtected) {
  Hex("fw.hex", Program74(), Device("16C74"));
  const std::string sim = "--simulate=part=16C74,state=part.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C74", "program", "fw.hex"}).code, 0);
  const Ran v = Cli({sim, "--device=16C74", "verify", "fw.hex"});
  EXPECT_EQ(v.code, 1);
  EXPECT_TRUE(
      v.says("VERIFY: Program Memory: the part is code-protected: its program words read scrambled and "
             "cannot be compared\n"))
      << v.out;
  EXPECT_FALSE(v.says("ultraviolet")) << v.out;
}

TEST_F(Commands, BlankCheck) {
  const Ran erased = Cli({"--simulate=part=16C74", "--device=16C74", "blank"});
  EXPECT_EQ(erased.code, 0);
  EXPECT_EQ(erased.out, "BLANK CHECK: PIC16C74 is fully erased.\n");
  EXPECT_NE(erased.err.find("blank check: done in"), std::string::npos) << erased.err;

  Hex("fw84.hex", Program84(), Device("16C84"));
  ASSERT_EQ(Cli({"--simulate=state=p.state,erased", "--device=16C84", "program", "fw84.hex", "--eeprom"}).code, 0);
  const Ran used = Cli({"--simulate=state=p.state", "--device=16C84", "--json", "blank"});
  EXPECT_EQ(used.code, 1);
  const testjson::Value j = used.json();
  std::vector<std::string> areas;
  for (const auto& a : j["failing_areas"].items) areas.push_back(a.text);
  EXPECT_EQ(areas,
            (std::vector<std::string>{"Program Memory", "ID 0", "ID 1", "ID 2", "ID 3", "Config Word", "Data EE"}));
  EXPECT_EQ(j["messages"].items[0].text,
            "BLANK CHECK ERROR: The following areas are not erased: Program Memory, ID 0, ID 1, ID 2, ID 3, Config "
            "Word, Data EE");
}

// Every area counts: a part whose data EEPROM alone holds something is not
// blank.
TEST_F(Commands, APartNotBlankOnlyInItsDataEepromFailsTheBlankCheck) {
  Buffer b = Erased(Device("16C84"));
  b.eeprom[63] = 0x7E;
  Hex("ee.hex", b, Device("16C84"));
  const Ran r = Cli({"--simulate=image=ee.hex", "--device=16C84", "--json", "blank"});
  EXPECT_EQ(r.code, 1) << r.out;
  const testjson::Value j = r.json();
  ASSERT_EQ(j["failing_areas"].items.size(), 1u) << r.out;
  EXPECT_EQ(j["failing_areas"].items[0].text, "Data EE");
  EXPECT_EQ(Cli({"--simulate", "--device=16C84", "blank"}).code, 0) << "the same part erased";
}

TEST_F(Commands, BulkErase) {
  Hex("fw84.hex", Program84(), Device("16C84"));
  const std::string sim = "--simulate=state=p.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C84", "--eeprom", "program", "fw84.hex"}).code, 0);

  // Program memory alone: the data EEPROM and the configuration memory stay.
  const Ran program = Cli({sim, "--device=16C84", "erase", "program"});
  EXPECT_EQ(program.code, 0) << program.out;
  EXPECT_TRUE(program.says("BULK ERASE: sent the erase sequence for program memory"));
  const testjson::Value after = Cli({sim, "--device=16C84", "--json", "blank"}).json();
  ASSERT_FALSE(after["failing_areas"].items.empty());
  EXPECT_NE(after["failing_areas"].items[0].text, "Program Memory");
  EXPECT_EQ(after["failing_areas"].items.back().text, "Data EE");

  EXPECT_EQ(Cli({sim, "--device=16C84", "erase", "data"}).code, 0);
  EXPECT_EQ(Cli({sim, "--device=16C84", "--json", "blank"}).json()["failing_areas"].items.back().text, "Config Word");
  EXPECT_EQ(Cli({sim, "--device=16C84", "erase", "all"}).code, 0);
  EXPECT_EQ(Cli({sim, "--device=16C84", "blank"}).code, 0);

  // A protected part: erasing one area would need its protection disabled,
  // which clears everything: only erase all does that.
  const Ran refused = Cli({"--simulate=protected,state=q.state", "--device=16C84", "erase", "program"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.lines(),
            (std::vector<std::string>{
                "DEVICE IS CODE-PROTECTED: Unlocking part will clear all EEPROM memory areas.",
                "DEVICE IS CODE-PROTECTED: code protection left on",
                "BULK ERASE: not erased: the part is code-protected; erase all disables the protection"}));
  EXPECT_EQ(Cli({"--simulate=state=q.state", "--device=16C84", "erase", "all"}).code, 0);
  EXPECT_EQ(Cli({"--simulate=state=q.state", "--device=16C84", "blank"}).code, 0);
}

TEST_F(Commands, VerifyCoversWhatProgramWritesWithTheSameOptions) {
  // A file with data EEPROM records, and one without any on a part whose
  // data EEPROM holds data.
  const Buffer withEeprom = Program84();
  Hex("ee.hex", withEeprom, Device("16C84"));
  Buffer without = withEeprom;
  for (auto& cell : without.eeprom) cell = 0xFF;
  Hex("noee.hex", without, Device("16C84"));
  const auto run = [&](std::vector<std::string> args, bool fresh = false) {
    args.insert(args.begin(),
                {fresh ? "--simulate=state=p.state,erased" : "--simulate=state=p.state", "-d", "16C84", "-q"});
    return Cli(args);
  };
  struct Case {
    std::vector<std::string> options;  // of both program and verify
  };
  for (const Case& c : {Case{{}}, Case{{"--eeprom"}}, Case{{"--area=program,id,config,eeprom"}},
                        Case{{"--area=eeprom"}}, Case{{"--area=id"}}, Case{{"--area=config,id"}}}) {
    SCOPED_TRACE(fmt::format("{}", fmt::join(c.options, " ")));
    std::vector<std::string> program{"program", "ee.hex"}, verify{"verify", "ee.hex"};
    program.insert(program.end(), c.options.begin(), c.options.end());
    verify.insert(verify.end(), c.options.begin(), c.options.end());
    const Ran p = run(program, true);
    ASSERT_EQ(p.code, 0) << p.out << p.err;
    const Ran v = run(verify);
    EXPECT_EQ(v.code, 0) << v.out << v.err;
  }
  // Programmed with its data EEPROM, the part verifies against a file
  // without one unless the data EEPROM is asked for.
  ASSERT_EQ(run({"program", "ee.hex", "--eeprom"}, true).code, 0);
  EXPECT_EQ(run({"verify", "noee.hex"}).code, 0);
  const Ran eeprom = run({"verify", "noee.hex", "--eeprom"});
  EXPECT_EQ(eeprom.code, 1);
  EXPECT_TRUE(eeprom.says("Data EE")) << eeprom.out;
  // read: everything by default, the areas asked for with --area.
  ASSERT_EQ(run({"read", "all.hex"}).code, 0);
  EXPECT_EQ(ReadFile(dir / "all.hex"), ReadFile(dir / "ee.hex"));
  ASSERT_EQ(run({"read", "ee-only.hex", "--area=eeprom"}).code, 0);
  Buffer eeOnly = Erased(Device("16C84"));
  eeOnly.eeprom = withEeprom.eeprom;
  EXPECT_EQ(ReadFile(dir / "ee-only.hex"), FormatHexRecords(eeOnly, Device("16C84"), false));
  // What the operations cannot do alone is refused before a programmer is asked.
  for (const char* areas : {"--area=program", "--area=program,eeprom", "--area=id,eeprom", "--area=flash"}) {
    const Ran r = Cli({"--simulate=no-power", "-d", "16C84", "verify", "ee.hex", areas});
    EXPECT_EQ(r.code, 2) << areas << "\n" << r.err;
  }
  EXPECT_EQ(Cli({"--simulate", "-d", "16C74", "verify", "ee.hex", "--area=eeprom"}).code, 2);
}

TEST_F(Commands, ConfigAndSerial) {
  Hex("fw74.hex", Program74(), Device("16C74"));
  const std::string sim = "--simulate=part=16C74,state=p.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C74", "program", "fw74.hex"}).code, 0);
  const Ran c = Cli({sim, "--device=16C74", "config"});
  EXPECT_EQ(c.code, 0);
  const auto lines = c.lines();
  ASSERT_GE(lines.size(), 9u) << c.out;
  EXPECT_EQ(lines[0], "User ID Location     (ID0): 3F80  (0x2000)");
  EXPECT_EQ(lines[3], "User ID Location     (ID3): 3F8F  (0x2003)");
  EXPECT_EQ(lines[4], "Reserved Location   (RSV0): 3FFF  (0x2004)");
  EXPECT_EQ(lines[7], "Configuration Word (Fuses): 3FA9  (0x2007)");
  EXPECT_EQ(lines[8], "Configuration word 3FA9 on the PIC16C74:");
  EXPECT_TRUE(c.says("  code protection   1/2  (bits 5:4 = 10)\n"));
  const testjson::Value j = Cli({sim, "--device=16C74", "--json", "config"}).json();
  EXPECT_EQ(j["words"]["2007"].text, "3FA9");
  EXPECT_EQ(j["config"]["code_protection"].text, "1/2");
  EXPECT_FALSE(j["config"]["watchdog_timer"].boolean);

  const Ran s = Cli({"--simulate=serial=4711", "serial"});
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.out, "Software serial #: 1001\nFirmware serial #: 4711\n");
  EXPECT_EQ(Cli({"--simulate=serial=4711", "--json", "serial"}).json()["firmware_serial"].number, 4711);
}

TEST_F(Commands, NoProgrammerOrALostOneEndsWithExitThree) {
  Hex("fw84.hex", Program84(), Device("16C84"));
  const Ran nothing = Cli({"--simulate=no-power", "--device=16C84", "blank"});
  EXPECT_EQ(nothing.code, 3);
  EXPECT_EQ(nothing.out, "");
  EXPECT_NE(nothing.err.find("did not answer"), std::string::npos) << nothing.err;

  const Ran wrongPort = Cli({"--simulate=lpt=2", "--lpt=1", "--device=16C84", "--json", "blank"});
  EXPECT_EQ(wrongPort.code, 3);
  EXPECT_EQ(wrongPort.json()["outcome"].text, "no_programmer");
  EXPECT_NE(wrongPort.json()["error"].text.find("LPT1 does not exist"), std::string::npos);
  // Found where it is.
  EXPECT_EQ(Cli({"--simulate=lpt=2", "--lpt=2", "--device=16C84", "blank"}).code, 0);
  EXPECT_EQ(Cli({"--simulate=lpt=3", "--device=16C84", "--json", "blank"}).json()["port"].text, "LPT3");

  // The cable comes out half-way through programming.
  const Ran pulled = Cli({"--simulate=pull-after=300", "--device=16C84", "program", "fw84.hex"});
  EXPECT_EQ(pulled.code, 3) << pulled.out << pulled.err;
  EXPECT_TRUE(pulled.says("COMMUNICATION FAILURE: ")) << pulled.out;
  EXPECT_NE(pulled.err.find("NON-CRITICAL COMMUNICATION FAILURE: UNABLE TO FORCE THE VORNIX INTO POWER-DOWN MODE."),
            std::string::npos)
      << pulled.err;

  // A 16C74 that stops answering half-way through a verify: no programmer,
  // not a part that failed.
  Hex("fw74.hex", Program74(), Device("16C74"));
  const Ran lost = Cli({"--simulate=part=16C74,pull-after=1000", "--device=16C74", "--json", "verify", "fw74.hex"});
  EXPECT_EQ(lost.code, 3) << lost.out << lost.err;
  EXPECT_EQ(lost.json()["outcome"].text, "no_programmer");
  EXPECT_TRUE(lost.json()["areas"].isNull()) << "nothing was compared";
}

TEST_F(Commands, UsageErrorsHelpAndVersion) {
  const Ran bad = Cli({"--device=16C84", "frob"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "vornix-cli: unknown command 'frob' (try --help)\n");
  EXPECT_EQ(Cli({"--simulate=part=nonsense", "--device=16C84", "blank"}).code, 2);
  // Two simulated programmers on one port.
  EXPECT_EQ(Cli({"--simulate", "--simulate", "--device=16C84", "blank"}).code, 2);

  const Ran help = Cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("Usage: vornix-cli", 0), 0u);
  EXPECT_EQ(Cli({"--version"}).out, std::string("vornix-cli ") + kVersion + "\n");
}

TEST_F(Commands, QuietSaysNothingOnSuccessAndEverythingOnFailure) {
  Hex("fw84.hex", Program84(), Device("16C84"));
  const Ran ok = Cli({"--simulate", "--device=16C84", "-q", "program", "fw84.hex"});
  EXPECT_EQ(ok.code, 0);
  EXPECT_EQ(ok.out, "");
  EXPECT_EQ(ok.err, "");
  // With --json the object still says everything, and nothing else is printed.
  const Ran json = Cli({"--simulate", "--device=16C84", "-q", "--json", "program", "fw84.hex"});
  EXPECT_EQ(json.err, "");
  EXPECT_EQ(json.json()["messages"].items.at(0).text, "PROGRAM DEVICE: PIC16C84 programmed successfully.");
  const Ran failed = Cli({"--simulate=stuck=3", "--device=16C84", "-q", "program", "fw84.hex"});
  EXPECT_EQ(failed.code, 1);
  EXPECT_TRUE(failed.says("[PROGRAM MEMORY area]"));
  EXPECT_EQ(failed.err, "");
}

TEST_F(Commands, SmartIdAndStandardPort) {
  Hex("fw84.hex", Program84(), Device("16C84"));
  const std::string sim = "--simulate=state=p.state";
  ASSERT_EQ(Cli({sim + ",erased", "--device=16C84", "--id=checksum", "program", "fw84.hex"}).code, 0);
  const testjson::Value info = Cli({"--device=16C84", "--json", "info", "fw84.hex"}).json();
  // The ID carries the checksum's four digits, one per location.
  std::string digits;
  for (char c : info["checksum"].text) digits += std::string("0") + c;
  EXPECT_EQ(Cli({sim, "--device=16C84", "--json", "read", "back.hex"}).json()["id"].text, digits);

  // The part already holds the program: the Smart-Vornix algorithm writes no program memory.
  const Ran smart = Cli({sim, "--device=16C84", "--smart", "--id=checksum", "program", "fw84.hex"});
  EXPECT_EQ(smart.code, 0);
  EXPECT_EQ(smart.err.find("program: "), std::string::npos) << smart.err;
  EXPECT_TRUE(smart.says("programmed successfully."));

  const Ran standard = Cli({"--simulate=port=standard", "--device=16C84", "--json", "blank"});
  EXPECT_EQ(standard.json()["port_type"].text, "STANDARD");
  EXPECT_EQ(Cli({"--simulate", "--standard", "--device=16C84", "--json", "blank"}).json()["port_type"].text,
            "STANDARD");
}

TEST_F(Commands, AForcedDeviceWorksWithTheCatalogueSizes) {
  Buffer b = Erased(Device("16C61"));
  b.program[0x3FF] = 0x1234;
  Hex("fw61.hex", b, Device("16C61"));
  EXPECT_EQ(Cli({"--simulate=part=16C61", "--device=16C61", "program", "fw61.hex"}).code, 2);
  const Ran r = Cli({"--simulate=part=16C61", "--device=16C61", "--force-device", "program", "fw61.hex"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(r.says("PIC16C61 programmed successfully."));
}

}  // namespace
}  // namespace vornix::cli::testing

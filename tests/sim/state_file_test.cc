// The part kept between runs, and starting contents from a HEX file.
#include "sim/state_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "sim/image.h"
#include "sim_rig.h"
#include "support/temp_dir.h"

namespace vornix::sim::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in a temporary directory from the base class, which also supplies Path, Read and
// tempDir.
class StateFileTest : public vornix::testing::TempDirTest {
 protected:
  StateFileTest() : TempDirTest("sim") {}
  static void Write(const std::string& path, const std::string& text) { vornix::testing::WriteFile(path, text); }
};

const DeviceInfo& Dev(std::string_view n) { return *FindDeviceByName(n); }

// Fills a part with recognisable contents. Two of every three program words stay erased, so a
// saved state has to carry gaps as well as values. The program pattern stays within fourteen bits,
// and the data bytes wrap at 256: byte 51 is 0xFF and byte 52 is 0x04. A part without data EEPROM
// skips that loop.
PartModel Scribbled(std::string_view name) {
  PartModel p(Dev(name));
  for (int a = 0; a < p.programWords(); a += 3) p.SetRawProgram(a, static_cast<std::uint16_t>(a ^ 0x2A5A));
  for (int a = 0; a < p.eepromBytes(); ++a) p.SetRawEeprom(a, static_cast<std::uint8_t>(a * 5));
  p.SetRawId(2, 0x3F85);
  p.SetRawReserved(1, 0x1234);
  p.SetRawConfig(0x3FF1);
  return p;
}

TEST_F(StateFileTest, FormatAndParseRoundTrip) {
  // Sizes of 512, 1024 and 4096 words are covered, with and without data EEPROM.
  for (const char* name : {"16C84", "16C74", "16C620", "16C83"}) {
    SCOPED_TRACE(name);
    const PartModel p = Scribbled(name);
    auto back = ParseState(FormatState(p), Dev(name));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, p);
    // A part read from text starts with no change outstanding.
    EXPECT_FALSE(back->changed());
  }
}

TEST_F(StateFileTest, ParseAcceptsCommentsCrLfAndMissingLines) {
  auto r = ParseState("VORNIX SIMULATED PART 1\r\n# by hand\r\npart 16C84\r\nprogram 03FE 1234 0000\r\nend\r\n",
                      Dev("16C84"));
  ASSERT_TRUE(r.ok()) << r.error();
  const PartModel& p = *r;
  // A program line gives a start address and then consecutive words, so 1234 lands at 0x3FE and
  // 0000 at 0x3FF. What no line mentions stays erased, the configuration word included.
  EXPECT_EQ(p.RawProgram(0x3FE), 0x1234);
  EXPECT_EQ(p.RawProgram(0x3FF), 0x0000);
  EXPECT_EQ(p.RawProgram(0), 0x3FFF);
  EXPECT_EQ(p.ReadConfig(), 0x3FFF);
}

TEST_F(StateFileTest, ParseNamesTheBadLine) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const std::string head = "VORNIX SIMULATED PART 1\npart 16C84\n";
  // The 'end' line is required, so a file cut short cannot pass for a whole part. Values are held
  // to their width: 4000 needs a fifteenth bit and 100 a ninth. In "program 03FF 1 2" the second
  // word would fall at 0x400, one past the last.
  const Case cases[] = {
      {"", "empty"},
      {"hello\n", "line 1: not a simulated-part state file"},
      {"VORNIX SIMULATED PART 1\npart 16C74\nend\n", "holds a 16C74, not a 16C84"},
      {"VORNIX SIMULATED PART 1\nend\n", "no 'part' line"},
      {"VORNIX SIMULATED PART 1\npart 16C84\n", "no 'end' line"},
      {"VORNIX SIMULATED PART 1\npart 16C84\nconfig 4000\nend\n", "line 3"},
      {"VORNIX SIMULATED PART 1\npart 16C84\nprogram 03FF 1 2\nend\n", "runs past"},
      {"VORNIX SIMULATED PART 1\npart 16C84\neeprom 0000 100\nend\n", "at most FF"},
      {"VORNIX SIMULATED PART 1\npart 16C84\nid 1 2 3\nend\n", "4 words"},
      {"VORNIX SIMULATED PART 1\npart 16C84\nfuses 1\nend\n", "unknown line 'fuses'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = ParseState(c.text, Dev("16C84"));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
  }
}

TEST_F(StateFileTest, SaveReplacesTheFileWholeAndLeavesNothingBehind) {
  const std::string path = Path("part.state");
  Write(path, "old contents\n");
  const PartModel p = Scribbled("16C84");
  EXPECT_TRUE(SaveStateFile(path, p).ok());
  EXPECT_EQ(Read(path), FormatState(p));
  // The one entry is the state file itself; a helper file left by the save would make it two.
  EXPECT_EQ(tempDir.Entries(), 1u);
  // A directory that does not exist is reported, not crashed on.
  const auto e = SaveStateFile(Path("missing/part.state"), p);
  ASSERT_FALSE(e.ok());
  EXPECT_NE(e.error().find("missing/part.state"), std::string::npos);
}

TEST_F(StateFileTest, StateFileKeepsThePartBetweenRuns) {
  const std::string state = Path("p.state");
  {
    // Each block is one run: the rig, and the machine in it, are gone at the closing brace before
    // the next one opens the same file.
    Rig rig("part=16C74,state=" + state);
    EXPECT_TRUE(fs::exists(state));  // created at once
    ASSERT_TRUE(rig.StartUp());
    std::vector<std::uint16_t> words(4096, 0x3FFF);
    words[7] = 0x0123;
    ProgramProgramMemory(rig.link, 16, false, words);
    // Saved as soon as the command ended, not only at the end of the run.
    auto saved = LoadStateFile(state, Dev("16C74"));
    ASSERT_TRUE(saved.ok()) << saved.error();
    // There are two layers: the result says whether loading worked, the optional inside whether
    // there was a file at all.
    ASSERT_TRUE(saved->has_value());
    EXPECT_EQ((*saved)->RawProgram(7), 0x0123);
  }
  {
    Rig rig("part=16C74,state=" + state);
    ASSERT_TRUE(rig.StartUp());
    EXPECT_EQ(ReadProgramMemory(rig.link, 4095)[7], 0x0123);
  }
  {
    Rig rig("part=16C74,erased,state=" + state);  // the ultraviolet eraser
    // With erased, the 0x0123 kept in the file is ignored.
    EXPECT_EQ(rig.part().RawProgram(7), 0x3FFF);
  }
  // The erased part has also replaced the old contents on disk, not just in memory.
  EXPECT_EQ(LoadStateFile(state, Dev("16C74")).value()->RawProgram(7), 0x3FFF);
  EXPECT_EQ(tempDir.Entries(), 1u);
}

TEST_F(StateFileTest, ChangesOfAnUnfinishedCommandAreSavedWhenTheMachineGoes) {
  const std::string state = Path("p.state");
  {
    // The count of 100 includes the start-up transfers and the write's header, so fewer than 100
    // words arrive before the cable goes.
    Rig rig("part=16C84,pull-after=100,state=" + state);
    ASSERT_TRUE(rig.StartUp());
    std::vector<std::uint16_t> words(1024, 0x0000);
    // The command never ends, so the save made at the end of a command does not happen here; the
    // changes must reach the file when the rig is destroyed.
    EXPECT_THROW(ProgramProgramMemory(rig.link, 4, true, words), CommunicationFailure);
  }
  const auto l = LoadStateFile(state, Dev("16C84"));
  ASSERT_TRUE(l.ok() && l->has_value());
  EXPECT_EQ((*l)->RawProgram(0), 0x0000);
  // Word 1000 lies far behind the cut and stays erased, while word 0 was programmed. Both survive
  // in the file as they were.
  EXPECT_EQ((*l)->RawProgram(1000), 0x3FFF);
}

TEST_F(StateFileTest, LoadTellsAMissingFileFromOneThatCannotBeUsed) {
  const auto missing = LoadStateFile(Path("none.state"), Dev("16C84"));
  ASSERT_TRUE(missing.ok()) << missing.error();
  // A missing file is no error, which is what lets a first run start without one.
  EXPECT_FALSE(missing->has_value());

  // A directory where the file should be, and a file of another kind.
  fs::create_directory(Path("dir.state"));
  Write(Path("notes.state"), "shopping list\n");
  for (const std::string& path : {Path("dir.state"), Path("notes.state")}) {
    SCOPED_TRACE(path);
    const auto bad = LoadStateFile(path, Dev("16C84"));
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().starts_with("state file " + path + ": ")) << bad.error();
  }
}

// Whatever the name turns out to be, the load neither waits nor reads without
// end, and it says what the file is and how to start afresh.
TEST_F(StateFileTest, ANameThatIsNoStateFileIsRefusedAtOnceWithTheWayOut) {
  // Opening a pipe for reading normally waits for a writer, so a load that simply opened it would
  // hang here.
  ASSERT_EQ(::mkfifo(Path("pipe.state").c_str(), 0600), 0);
  fs::create_directory(Path("dir.state"));
  // The link leads to a device that never reaches its end, so reading until end of file would not
  // stop.
  fs::create_symlink("/dev/zero", Path("zero.state"));
  {
    std::ofstream big(Path("big.state"));
    // Ten bytes over the limit are enough to be refused for size.
    big << std::string(kMaxStateFileBytes + 10, '#');
  }
  struct Case {
    std::string path, says;
  } cases[] = {
      {Path("pipe.state"), "is not a regular file"},
      {Path("zero.state"), "is not a regular file"},
      {Path("dir.state"), "is a directory"},
      {Path("big.state"), "larger than any state file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto bad = LoadStateFile(c.path, Dev("16C84"));
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find(c.says), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("add erased to --simulate to start afresh"), std::string::npos) << bad.error();
  }
  // The way out works: with erased the file is not read, and is replaced.
  Write(Path("broken.state"), "part=16C84\nnonsense\n");
  auto options = ParseSimOptions("part=16C84,erased,state=" + Path("broken.state"));
  ASSERT_TRUE(options.ok()) << options.error();
  auto machine = SimulatedMachine::Create(*options);
  // Creation succeeds although the file is nonsense, which shows that it was not parsed.
  ASSERT_TRUE(machine.ok()) << machine.error();
  ASSERT_TRUE((*machine)->SaveState().ok());
  const auto again = LoadStateFile(Path("broken.state"), Dev("16C84"));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_TRUE(again->has_value());
}

TEST_F(StateFileTest, StateOfAnotherPartIsAnError) {
  const std::string state = Path("p.state");
  ASSERT_TRUE(SaveStateFile(state, PartModel(Dev("16C74"))).ok());
  // The machine is created directly, since the Rig helper would record the expected error as a
  // test failure.
  auto made = SimulatedMachine::Create(Options("part=16C84,state=" + state));
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("holds a 16C74"), std::string::npos);
}

// Builds one Intel HEX data record. The checksum is the two's complement of the low byte of the
// sum of count, address and data; the record type 00 adds nothing. Two zero bytes at address 0 sum
// to 2 and give :020000000000FE. The address must fit in four hexadecimal digits.
std::string Record(unsigned address, const std::vector<std::uint8_t>& data) {
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF);
  std::string out = fmt::format(":{:02X}{:04X}00", data.size(), address);
  for (auto b : data) {
    out += fmt::format("{:02X}", b);
    sum += b;
  }
  // The outer mask matters when the sum's low byte is 0: 0x100 would otherwise print as three
  // digits.
  return out + fmt::format("{:02X}\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
}

TEST_F(StateFileTest, ImageGivesTheStartingContents) {
  const std::string hex = Path("BLINK.HEX");
  // Addresses count bytes, two for each word, low byte first: 01 28 is 0x2801 at word 0, and 34 12
  // is 0x1234 at word 2. So 0x4000 is word 0x2000, the IDs, and 0x400E is word 0x2007, the
  // configuration. Data EEPROM from 0x4200 takes one byte from each word, so 11 00 22 00 fills two
  // bytes.
  Write(hex, Record(0x0000, {0x01, 0x28, 0xFF, 0xFF, 0x34, 0x12}) +
                 Record(0x4000, {0x81, 0x3F, 0x82, 0x3F, 0x83, 0x3F, 0x84, 0x3F}) + Record(0x400E, {0xF1, 0x3F}) +
                 Record(0x4200, {0x11, 0x00, 0x22, 0x00}) + ":00000001FF\r\n");
  Rig rig("part=16C84,image=" + hex);
  EXPECT_EQ(rig.part().RawProgram(0), 0x2801);
  EXPECT_EQ(rig.part().RawProgram(2), 0x1234);
  EXPECT_EQ(rig.part().RawProgram(3), 0x3FFF);
  EXPECT_EQ(rig.part().ReadId(3), 0x3F84);
  EXPECT_EQ(rig.part().ReadConfig(), 0x3FF1);
  EXPECT_EQ(rig.part().ReadEeprom(1), 0x22);
  EXPECT_EQ(rig.part().ReadEeprom(2), 0xFF);

  // Without ID and configuration records those stay erased.
  Write(hex, Record(0x0000, {0x00, 0x00}) + ":00000001FF\r\n");
  Rig plain("part=16C74,image=" + hex);
  EXPECT_EQ(plain.part().ReadId(0), 0x3FFF);
  // This is the erased reading of the 16C74, whose bit 6 reads 0, not a value from the file.
  EXPECT_EQ(plain.part().ReadConfig(), 0x3FBF);
}

TEST_F(StateFileTest, ImageProblemsAreErrors) {
  const std::string big = Path("BIG.HEX");
  // Byte address 0x0800 is word 0x400, the first one beyond the 16C84's 1024 words.
  Write(big, Record(0x0800, {0x00, 0x00}) + ":00000001FF\r\n");
  const std::string bad = Path("BAD.HEX");
  // The count, address and data 01 28 call for the checksum D5, but 00 follows.
  Write(bad, ":0200000001280000\r\n:00000001FF\r\n");
  const std::string txt = Path("prog.txt");
  // The contents are a valid end record, so it is the file name's ending that gets it refused.
  Write(txt, ":00000001FF\r\n");
  struct Case {
    std::string file;
    const char* mentions;
  };
  for (const Case& c : {Case{big, "runs past the 16C84"}, Case{bad, "line 1 is damaged"}, Case{txt, ".HEX"},
                        Case{Path("NONE.HEX"), "NONE.HEX"}}) {
    SCOPED_TRACE(c.file);
    auto made = SimulatedMachine::Create(Options("part=16C84,image=" + c.file));
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().find(c.mentions), std::string::npos) << made.error();
  }
}

}  // namespace
}  // namespace vornix::sim::testing

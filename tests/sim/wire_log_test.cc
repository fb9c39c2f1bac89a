// The wire log: a bounded window in memory, everything in a file when asked.
#include "sim/wire_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim_rig.h"
#include "support/temp_dir.h"

namespace vornix::sim::testing {
namespace {

namespace fs = std::filesystem;

class WireLogTest : public vornix::testing::TempDirTest {
 protected:
  WireLogTest() : TempDirTest("wire") {}
  // Reads the file without its line ends; a file that cannot be opened yields an empty list, so
  // size checks must come before any indexing.
  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Formats each entry through its stream operator, so that memory can be compared with lines of
  // the file as text.
  static std::vector<std::string> Texts(const WireLog& log) {
    std::vector<std::string> out;
    for (const WireEntry& e : log) out.push_back((std::ostringstream() << e).str());
    return out;
  }
};

TEST_F(WireLogTest, MemoryKeepsTheLastWindowInOrderAndNeverGrows) {
  WireRecorder r(5);
  WireLog all;
  for (int i = 0; i < 53; ++i) {
    const WireEntry e = i % 7 == 6 ? WireEntry::Reset() : WireEntry::Sent(static_cast<std::uint8_t>(i), 0);
    r.Add(e);
    all.push_back(e);
    const std::size_t n = r.Entries().size();
    ASSERT_GE(n, std::min<std::size_t>(5, all.size())) << i;
    // A window of 5 lets the memory hold between 5 and 10 entries once five have been added: the
    // bound is twice the window, and the capacity stays at 10 from the first Add.
    ASSERT_LE(n, 10u) << i;
    ASSERT_EQ(r.Entries(), WireLog(all.end() - static_cast<std::ptrdiff_t>(n), all.end())) << i;
    ASSERT_EQ(r.capacity(), 10u);
  }
  EXPECT_EQ(r.recorded(), 53u);
  r.Clear();
  EXPECT_TRUE(r.Entries().empty());
  r.Add(WireEntry::Answered(0x3FFF));
  EXPECT_EQ(r.Entries(), (WireLog{WireEntry::Answered(0x3FFF)}));
  // Clear empties the memory but not the count: 53 before it and one after make 54.
  EXPECT_EQ(r.recorded(), 54u);
  EXPECT_EQ(r.capacity(), 10u);
}

TEST_F(WireLogTest, FileGetsEveryEntryWhateverTheWindowForgets) {
  const std::string path = Path("wire.log");
  {
    // The recorder lives in a block of its own and is gone before the file is read back.
    WireRecorder r(2);
    ASSERT_TRUE(r.WriteTo(path).ok());
    r.Add(WireEntry::Reset());
    r.Add(WireEntry::Sent(0x05, 0x3F));
    r.Note("VIOLATION something");
    r.Clear();
    r.Add(WireEntry::Answered(0x0ABC));
    r.Add(WireEntry::Sent(0xFF, 0x00));
    r.Flush();
    EXPECT_FALSE(r.fileError().has_value());
  }
  // Five lines from a window of 2: neither Clear nor the limit removes anything from the file, a
  // note stands among the entries, and bytes print as two hex digits, answers as four.
  EXPECT_EQ(Lines(path), (std::vector<std::string>{"RESET", "S(05,3F)", "VIOLATION something", "A(0ABC)", "S(FF,00)"}));

  WireRecorder bad;
  // The directory is never made, so the file cannot be opened, and the error has to name the path.
  const auto opened = bad.WriteTo(Path("missing/wire.log"));
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find("missing/wire.log"), std::string::npos) << opened.error();
}

// A long run through the program's own link: memory holds the window, the file
// the whole run, and the window is the file's tail.
TEST_F(WireLogTest, ALongRunKeepsItsWindowAndWritesEverything) {
  ProgrammerSettings s;
  s.wireWindow = 100;
  SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C74")), s);
  const std::string path = Path("run.log");
  ASSERT_TRUE(sim.wireRecorder().WriteTo(path).ok());
  LinkPort link(sim);
  SteppingClock clock;
  link.SetClock(clock);
  // Each round must add 2 + 4096 entries, for addresses 0 to 4095 inclusive; with the one RESET,
  // three rounds make 12295.
  for (int round = 0; round < 3; ++round) ReadProgramMemory(link, 4095);
  sim.wireRecorder().Flush();
  ExpectStrictHost(sim);

  const std::vector<std::string> file = Lines(path);
  // The link's first control write drops the select line the port powered up with.
  ASSERT_EQ(file.size(), 1u + 3u * (2u + 4096u));
  EXPECT_EQ(file[0], "RESET");
  EXPECT_EQ(file[1], "S(05,00)");
  EXPECT_EQ(file[2], "S(10,00)");
  EXPECT_EQ(file[3], "A(3FFF)");
  EXPECT_EQ(sim.wireRecorder().recorded(), file.size());
  EXPECT_EQ(sim.wireRecorder().capacity(), 200u);
  const std::size_t kept = sim.wireLog().size();
  EXPECT_GE(kept, 100u);
  EXPECT_LE(kept, 200u);
  // kept may be anywhere from 100 to 200, so the tail to compare is taken by the actual count.
  EXPECT_EQ(Texts(sim.wireLog()), std::vector<std::string>(file.end() - static_cast<std::ptrdiff_t>(kept), file.end()));
}

TEST_F(WireLogTest, LogOptionWritesTheFileAndABadOneStopsTheStart) {
  const std::string path = Path("opt.log");
  {
    Rig rig("part=16C84,log=" + path);
    ASSERT_TRUE(rig.StartUp());
    EXPECT_EQ(ReadFirmwareSerialNumber(rig.link), kDefaultSerialNumber);
  }
  const std::vector<std::string> lines = Lines(path);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "RESET");
  EXPECT_EQ((std::vector<std::string>(lines.end() - 2, lines.end())),
            (std::vector<std::string>{"S(DC,00)", "A(03E8)"}));

  const std::string state = Path("p.state");
  // The state path itself is usable; only the log's directory does not exist.
  auto made = SimulatedMachine::Create(Options("part=16C84,state=" + state + ",log=" + Path("no/such.log")));
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("no/such.log"), std::string::npos) << made.error();
  EXPECT_FALSE(fs::exists(state)) << "a start that fails leaves no state file behind";
}

}  // namespace
}  // namespace vornix::sim::testing

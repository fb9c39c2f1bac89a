// A command cut short by the cable or the power, then the next command: the
// link brings the firmware back into step first, so nothing of the next
// command reaches the part as data, and the command works.
#include <gtest/gtest.h>

#include <sstream>

#include <fmt/format.h>

#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

// The words a write sends: none of them erased, none of them a command code's
// pattern, so that a stray word in the part shows.
std::vector<std::uint16_t> Buffer() {
  std::vector<std::uint16_t> w(1024);
  for (std::size_t a = 0; a < w.size(); ++a) w[a] = static_cast<std::uint16_t>(0x1000 + a);
  return w;
}

enum class Cut { Pull, PowerOff };

struct Case {
  const char* name;
  Cut cut;
  // Transfers after start-up at which the cable comes out (the power goes).
  std::uint64_t after;
};

// Transfers of the exchanges below, after start-up: the write is 4 header
// pairs, 1024 data pairs and 2 answers; the EEPROM read 2 pairs and 64 answers.
const Case kCases[] = {
    {"cable pulled half-way through the program-memory write", Cut::Pull, 4 + 300},
    {"cable pulled after the write's header", Cut::Pull, 4},
    {"cable pulled between the write's two answers", Cut::Pull, 4 + 1024 + 1},
    {"cable pulled half-way through the EEPROM read", Cut::Pull, 4 + 1024 + 2 + 2 + 30},
    {"power lost half-way through the program-memory write", Cut::PowerOff, 4 + 700},
    {"power lost half-way through the EEPROM read", Cut::PowerOff, 4 + 1024 + 2 + 2 + 30},
};

class Resync : public ::testing::TestWithParam<PortType> {
 protected:
  bool bidirectional() const { return GetParam() == PortType::Bidirectional; }
  std::string Opts(const std::string& extra) const {
    return std::string("part=16C84,serial=321,") + PortOption(GetParam()) + "," + extra;
  }
  std::uint64_t StartUpTransfers() const {
    Rig rig(Opts("erased"));
    EXPECT_TRUE(rig.StartUp());
    return rig.sim().transfers();
  }
};

TEST_P(Resync, TheCommandAfterACutIsNotProgrammedAndWorks) {
  const std::uint64_t startUp = StartUpTransfers();
  const std::vector<std::uint16_t> words = Buffer();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string cut = c.cut == Cut::Pull ? "pull-after=" : "power-off-after=";
    Rig rig(Opts(cut + std::to_string(startUp + c.after) + ",replug=1"));
    ASSERT_TRUE(rig.StartUp());
    rig.ClearLog();
    EXPECT_THROW(
        {
          ProgramProgramMemory(rig.link, 4, true, words);
          ReadDataEeprom(rig.link, 64);
        },
        CommunicationFailure);
    EXPECT_TRUE(rig.link.outOfStep());
    EXPECT_TRUE(rig.sim().cableConnected()) << "back in as the program gave up";
    const std::size_t cutAt = rig.sim().wireLog().size();

    // The next command, with nothing done by hand in between.
    EXPECT_EQ(ReadFirmwareSerialNumber(rig.link), 321);
    EXPECT_FALSE(rig.link.outOfStep());
    // On the wire: the reset, the announcement on a bidirectional port, then
    // the command (each pair's second byte is whatever outHigh held).
    const WireLog& log = rig.sim().wireLog();
    std::vector<std::string> after;
    for (std::size_t i = cutAt; i < log.size(); ++i) {
      const WireEntry& e = log[i];
      after.push_back(e.kind == WireEntry::Kind::Sent ? fmt::format("S({:02X})", e.lo)
                                                      : (std::ostringstream() << e).str());
    }
    std::vector<std::string> want{"RESET"};
    if (bidirectional()) want.insert(want.end(), {"S(9A)", "S(5A)"});
    want.insert(want.end(), {"S(DC)", "A(0141)"});
    EXPECT_EQ(after, want);

    // Every cell holds what it held before or what the buffer holds there.
    for (int a = 0; a < 1024; ++a) {
      const std::uint16_t cell = rig.part().RawProgram(a);
      ASSERT_TRUE(cell == 0x3FFF || cell == words[static_cast<std::size_t>(a)])
          << "address " << a << " holds " << std::hex << cell;
    }
    // And the part still takes a whole write afterwards.
    EXPECT_EQ(ProgramProgramMemory(rig.link, 4, true, words).status, 0);
    EXPECT_EQ(ReadProgramMemory(rig.link, 1023), words);
  }
}

// Why it matters: a host that forgot the failure sends its next command into
// the write that is still waiting for data, and the part takes it as words.
TEST_P(Resync, WithoutItTheNextCommandLandsInThePartAsData) {
  const std::uint64_t startUp = StartUpTransfers();
  Rig rig(Opts("pull-after=" + std::to_string(startUp + 4 + 300) + ",replug=1"));
  ASSERT_TRUE(rig.StartUp());
  EXPECT_THROW(ProgramProgramMemory(rig.link, 4, true, Buffer()), CommunicationFailure);
  rig.link.MarkInStep();  // as if the link kept no memory of it
  EXPECT_THROW(ReadFirmwareSerialNumber(rig.link), CommunicationFailure) << "no answer comes";
  EXPECT_EQ(rig.part().RawProgram(300) & 0xFF, 0xDC) << "the command code was programmed";
}

// No power at first, the program gives up once, then the power comes: the
// communication-error form's AUTO-DETECT finds the programmer.
TEST_P(Resync, PowerThatComesOnLateIsFoundByTheNextAutoDetect) {
  Rig rig(Opts("no-power,replug=1"));
  EXPECT_FALSE(rig.StartUp());
  EXPECT_EQ(rig.sim().giveUps(), 1u);
  EXPECT_TRUE(rig.sim().cableConnected());
  ASSERT_TRUE(AutoDetectPort(rig.link, rig.machine->BiosPortTable(), *rig.machine));
  DetectPortType(rig.link, false, true);
  EXPECT_EQ(ReadFirmwareSerialNumber(rig.link), 321);
}

// replug=N: the cable stays out for N - 1 failed commands.
TEST_P(Resync, TheCableIsBackAfterTheNthFailedCommand) {
  const std::uint64_t startUp = StartUpTransfers();
  Rig rig(Opts("pull-after=" + std::to_string(startUp + 1) + ",replug=3"));
  ASSERT_TRUE(rig.StartUp());
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_THROW(ReadFirmwareSerialNumber(rig.link), CommunicationFailure);
    EXPECT_EQ(rig.sim().cableConnected(), attempt == 3);
  }
  EXPECT_EQ(ReadFirmwareSerialNumber(rig.link), 321);
}

INSTANTIATE_TEST_SUITE_P(Ports, Resync, ::testing::Values(PortType::Bidirectional, PortType::Standard), PortName);

}  // namespace
}  // namespace vornix::sim::testing

#include "link/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "link/handshake.h"
#include "link/recording_port.h"

namespace vornix {
namespace {

using testing::RecordingPort;
using Pairs = std::vector<std::pair<int, int>>;

// The second byte a <c> transfer repeats in these tests, left over from an
// earlier pair.
constexpr int H = 0x3F;

struct CommandsTest : ::testing::Test {
  RecordingPort port;
  LinkPort link{port, &port};
  CommandsTest() {
    link.controlShadow = 0xC4;
    link.portMode = PortMode::Bidirectional;
    link.outHigh = H;
  }
  // Words the programmer answers, in order.
  void Answer(std::initializer_list<std::uint16_t> words) { port.answers = words; }
  // Receive count: every answered word reads the data lines twice.
  std::uint64_t WordsReceived() const { return port.dataReads / 2; }
  void TearDown() override {
    if (!expectViolations) {
      EXPECT_TRUE(port.violations.empty()) << ::testing::PrintToString(port.violations);
    }
  }
  bool expectViolations = false;
};

TEST_F(CommandsTest, CommandCodeRepeatsTheLeftOverHighByte) {
  SendPair(link, 0xFF, 0x3F);  // a data word 0x3FFF
  SendCommand(link, Command::BlankCheckProgram);
  EXPECT_EQ(port.Pairs(), (Pairs{{0xFF, 0x3F}, {0x06, 0x3F}}));
  SendPair(link, 0x02, 0x07);
  SendByte(link, 0x12);
  EXPECT_EQ(port.Pairs().back(), (std::pair<int, int>{0x12, 0x07}));
}

TEST_F(CommandsTest, StatusOptionAndBlockCounts) {
  EXPECT_EQ(StatusOptionByte(true), 0x5A);
  EXPECT_EQ(StatusOptionByte(false), 0xA5);
  for (auto [top, blocks] : {std::pair{511, 2}, {1023, 4}, {2047, 8}, {4095, 16}}) {
    EXPECT_EQ(ProgramBlockCount(top), blocks) << top;
  }
  EXPECT_EQ(EepromBlockCount(64), 1);
}

// One exchange, its byte pairs on the wire and the number of words it takes.
struct ExchangeCase {
  const char* name;
  std::function<void(LinkPort&)> run;
  Pairs wire;
  int words;
};

TEST_F(CommandsTest, ExchangesSendTheirBytesAndTakeTheirAnswers) {
  const std::array<std::uint16_t, 4> ids{0x0001, 0x3F7F, 0x00AB, 0x1234};
  const ExchangeCase cases[] = {
      {"blank check, 1K", [](LinkPort& l) { BlankCheck(l, 1023); }, {{0x06, H}, {4, H}}, 1},
      {"read configuration memory", [](LinkPort& l) { ReadConfigurationMemory(l); }, {{0x08, H}}, 8},
      {"configuration word, EPROM class",
       [](LinkPort& l) { ProgramConfigurationWord(l, false, 0xB5, 0x3F); },
       {{0x0B, H}, {1, H}, {0, H}, {0xB5, 0x3F}},
       1},
      {"configuration word, EEPROM class",
       [](LinkPort& l) { ProgramConfigurationWord(l, true, 0xF9, 0xFF); },
       {{0x0B, H}, {100, H}, {1, H}, {0xF9, 0xFF}},
       1},
      {"ID locations",
       [&](LinkPort& l) { ProgramIdLocations(l, false, ids); },
       {{0x10, H},
        {1, H},
        {0, H},
        {0x81, 0xFF},
        {0xFF, 0xFF},
        {0xAB, 0xFF},
        {0xB4, 0xFF},
        {0xFF, 0xFF},
        {0xFF, 0xFF},
        {0xFF, 0xFF}},
       1},
      {"disable code protection", [](LinkPort& l) { DisableCodeProtection(l); }, {{0x0F, H}}, 0},
      {"erase program area", [](LinkPort& l) { EraseProgramArea(l); }, {{0x12, H}, {2, 1}, {0x12, 1}, {2, 7}}, 0},
      {"erase data area", [](LinkPort& l) { EraseDataArea(l); }, {{0x12, H}, {3, 1}, {0x12, 1}, {3, 7}}, 0},
      {"announce, status on", [](LinkPort& l) { AnnounceBidirectional(l, true); }, {{0x9A, H}, {0x5A, H}}, 0},
      {"announce, status off", [](LinkPort& l) { AnnounceBidirectional(l, false); }, {{0x9A, H}, {0xA5, H}}, 0},
      {"power down", [](LinkPort& l) { PowerDownProgrammer(l, true); }, {{0xAA, H}, {0x5A, H}}, 0},
      {"serial number", [](LinkPort& l) { ReadFirmwareSerialNumber(l); }, {{0xDC, H}}, 1},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    port.ClearLog();
    link.outHigh = H;
    port.answers.assign(20, 0x00AE);
    c.run(link);
    EXPECT_EQ(port.Pairs(), c.wire);
    EXPECT_EQ(port.dataWrites % 2, 0u);
    EXPECT_EQ(WordsReceived(), static_cast<std::uint64_t>(c.words));
  }
}

TEST_F(CommandsTest, AnswersAreTakenAsTheExchangeDefines) {
  Answer({0x12AE});
  EXPECT_EQ(BlankCheck(link, 511), StatusBlank) << "only the low byte is the status";
  Answer({0x00EC});
  EXPECT_EQ(ProgramConfigurationWord(link, false, 0, 0), StatusFailed);
  Answer({0x3FFF});
  EXPECT_EQ(ReadFirmwareSerialNumber(link), 16383);

  // Address order: IDs, then the reserved words, then the configuration word.
  Answer({0x3F01, 0x3F02, 0x3F03, 0x3F04, 0x2004, 0x2005, 0x2006, 0x3FB5});
  const DeviceConfigImage image = ReadConfigurationMemory(link);
  EXPECT_EQ(image.id(0), 0x3F01);
  EXPECT_EQ(image.id(3), 0x3F04);
  EXPECT_EQ(image.reserved(0), 0x2004);
  EXPECT_EQ(image.reserved(2), 0x2006);
  EXPECT_EQ(image.config(), 0x3FB5);
}

TEST_F(CommandsTest, ReadProgramMemoryTakesProgramTopPlusOneWords) {
  std::vector<std::uint16_t> device(512);
  std::iota(device.begin(), device.end(), std::uint16_t{0x3E00});
  port.answers.assign(device.begin(), device.end());
  port.answers.push_back(0x1111);  // never asked for
  EXPECT_EQ(ReadProgramMemory(link, 511), device);
  EXPECT_EQ(port.Pairs(), (Pairs{{0x05, H}, {2, H}}));
  EXPECT_EQ(port.answers.size(), 1u);
}

TEST_F(CommandsTest, ProgramProgramMemorySendsWholeBlocksFromAddressZero) {
  std::vector<std::uint16_t> words(4096);
  for (std::size_t a = 0; a < words.size(); ++a) words[a] = static_cast<std::uint16_t>(0x3000 + a);
  Answer({0x0000, 0x0003});
  const ProgramResult r = ProgramProgramMemory(link, 2, false, words);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.iteration, 3);
  const Pairs wire = port.Pairs();
  ASSERT_EQ(wire.size(), 4u + 512u);
  EXPECT_EQ((Pairs{wire.begin(), wire.begin() + 4}), (Pairs{{0x07, H}, {2, H}, {1, H}, {0, H}}));
  EXPECT_EQ(wire[4], (std::pair<int, int>{0x00, 0x30}));
  EXPECT_EQ(wire.back(), (std::pair<int, int>{0xFF, 0x31})) << "the last pair is address 511";
  EXPECT_EQ(WordsReceived(), 2u);

  // The last data word's high byte follows the next command code.
  port.ClearLog();
  Answer({StatusBlank});
  BlankCheck(link, 511);
  EXPECT_EQ(port.Pairs().front(), (std::pair<int, int>{0x06, 0x31}));
}

TEST_F(CommandsTest, ProgramProgramMemoryEepromClassAndShortBuffer) {
  std::vector<std::uint16_t> words(256, 0x3FFF);
  Answer({0, 1});
  ProgramProgramMemory(link, 1, true, words);
  const Pairs wire = port.Pairs();
  EXPECT_EQ((Pairs{wire.begin(), wire.begin() + 4}), (Pairs{{0x07, H}, {1, H}, {100, H}, {1, H}}));
  EXPECT_EQ(wire.size(), 4u + 256u);

  port.ClearLog();
  EXPECT_THROW(ProgramProgramMemory(link, 2, true, words), std::invalid_argument);
  EXPECT_EQ(port.dataWrites, 0u) << "nothing is sent for a buffer too short";
}

TEST_F(CommandsTest, DataEepromExchanges) {
  port.answers.clear();
  for (int a = 0; a < 64; ++a) port.answers.push_back(static_cast<std::uint16_t>(0x3F00 | a));
  const std::vector<std::uint8_t> bytes = ReadDataEeprom(link, 64);
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[63], 0x3F) << "the low byte of each answer";
  EXPECT_EQ(port.Pairs(), (Pairs{{0x09, H}, {1, H}}));

  port.ClearLog();
  std::vector<std::uint8_t> data(64);
  std::iota(data.begin(), data.end(), std::uint8_t{0xC0});
  Answer({0x0000});
  EXPECT_EQ(ProgramDataEeprom(link, data), 0);
  Pairs want{{0x0A, H}, {1, H}, {100, H}};
  for (std::uint8_t b : data) want.emplace_back(b, H);  // data bytes set only outLow
  EXPECT_EQ(port.Pairs(), want);
  EXPECT_EQ(want.size(), 1u + 1u + 1u + 64u) << "code, block count, 100, 64 data transfers";
  EXPECT_EQ(WordsReceived(), 1u);
}

// The listener of the link hears how far each long exchange has got: from 0
// up to the whole count in steps of 16 words, and a write's end only once the
// firmware has answered for it.
TEST_F(CommandsTest, LongExchangesTellTheirProgress) {
  std::vector<std::pair<int, int>> heard;
  std::uint64_t receivedAtEnd = 0;
  link.onProgress = [&](int done, int total) {
    heard.emplace_back(done, total);
    if (done == total) receivedAtEnd = WordsReceived();
  };
  auto steady = [&](int total) {
    std::vector<std::pair<int, int>> want{{0, total}};
    for (int d = 16; d < total; d += 16) want.emplace_back(d, total);
    want.emplace_back(total, total);
    EXPECT_EQ(heard, want);
    heard.clear();
  };

  port.answers.assign(512, 0x3FFF);
  ReadProgramMemory(link, 511);
  steady(512);

  std::vector<std::uint16_t> words(256, 0x3FFF);
  Answer({0, 1});
  ProgramProgramMemory(link, 1, false, words);
  steady(256);
  EXPECT_EQ(receivedAtEnd, 2u + 512u) << "both answers taken before the end is told";

  port.answers.assign(64, 0x00FF);
  ReadDataEeprom(link, 64);
  steady(64);

  Answer({0});
  ProgramDataEeprom(link, std::vector<std::uint8_t>(64, 0xFF));
  steady(64);

  Answer({StatusBlank});
  BlankCheck(link, 511);
  steady(1);

  // Short exchanges say nothing.
  Answer({0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF});
  ReadConfigurationMemory(link);
  EXPECT_TRUE(heard.empty());
}

TEST_F(CommandsTest, ExchangeOnAStandardPort) {
  link.portMode = PortMode::Standard;
  // Serial number 0x0155 in six groups (see the handshake tests for the form).
  port.statusScript = {0x00, 0x20, 0x10, 0x00, 0xC0, 0x10, 0x00, 0xA0, 0x10,
                       0x00, 0xA0, 0x10, 0x00, 0x80, 0x10, 0x00, 0x80, 0x10};
  // SendWord's own readings come first.
  port.statusScript.insert(port.statusScript.begin(), {0x80, 0x88, 0x80, 0x88});
  EXPECT_EQ(ReadFirmwareSerialNumber(link), 0x0155);
  EXPECT_EQ(port.controlWrites, 4u + 13u);
}

TEST_F(CommandsTest, ShellReturnReannouncesOnlyABidirectionalPort) {
  ShellReturn(link, true);
  EXPECT_EQ(port.log[0], "wc CC");
  EXPECT_EQ(port.log[2], "wc C4");
  EXPECT_EQ(port.Pairs(), (Pairs{{0x9A, H}, {0x5A, H}}));

  port.ClearLog();
  link.portMode = PortMode::Standard;
  ShellReturn(link, false);
  EXPECT_EQ(port.log, (std::vector<std::string>{"wc CC", "settle", "wc C4", "settle"}));
}

TEST_F(CommandsTest, ExitPowerDownSendsBothPairs) {
  EXPECT_TRUE(ExitPowerDown(link, false));
  EXPECT_EQ(port.Pairs(), (Pairs{{0xAA, H}, {0xA5, H}}));
  EXPECT_EQ(port.log.back(), "wc C4") << "no pulse after a power-down that went through";
}

TEST_F(CommandsTest, ExitPowerDownWithTheProgrammerUnpluggedGivesUpOnce) {
  port.logStatus = false;
  port.statusFn = [] { return std::uint8_t{0x88}; };
  EXPECT_FALSE(ExitPowerDown(link, true));
  EXPECT_EQ(port.statusReads, 32000u);
  EXPECT_EQ(port.dataWrites, 0u) << "the second pair is not attempted";
  EXPECT_EQ(port.log, (std::vector<std::string>{"wc CC", "settle", "wc C4", "settle"}));
  EXPECT_EQ(port.clockReads, 0u);
}

TEST_F(CommandsTest, ExitPowerDownOnALostPortReportsFailure) {
  int reads = 0;
  port.statusFn = [&]() -> std::uint8_t {
    if (++reads > 4) throw CommunicationFailure("port gone");
    return port.Responsive();
  };
  EXPECT_FALSE(ExitPowerDown(link, true));
  EXPECT_EQ(port.Pairs(), (Pairs{{0xAA, H}}));
  EXPECT_EQ(port.log.back(), "settle");
}

TEST_F(CommandsTest, ExitPowerDownBudgetRunsOnIntoTheSecondPair) {
  port.logStatus = false;
  // First pair: its acknowledge and second byte spend 31000 of the budget;
  // the second pair's first wait then runs out after 1000 more.
  std::deque<std::uint8_t> s{0x80};
  s.insert(s.end(), 20000, 0x80);
  s.push_back(0x88);
  s.insert(s.end(), 11000, 0x88);
  s.push_back(0x80);
  s.push_back(0x88);
  port.statusScript = s;
  int later = 0;
  port.statusFn = [&] {
    ++later;
    return std::uint8_t{0x88};
  };
  EXPECT_FALSE(ExitPowerDown(link, true));
  EXPECT_EQ(later, 1000);
  EXPECT_EQ(port.Pairs(), (Pairs{{0xAA, H}}));
  EXPECT_EQ(port.log.back(), "settle");
}

// The long exchanges report as the words move: at every call exactly `done`
// data words have crossed the wire.
TEST_F(CommandsTest, LongExchangesReportProgressAsTheWordsMove) {
  struct Case {
    const char* name;
    std::function<void(LinkPort&)> run;
    int headerPairs;  // pairs before the first data word
    bool receives;    // data words are answers (else pairs sent)
    std::vector<int> calls;
  };
  const std::vector<std::uint16_t> words(512, 0x3FFF);
  const std::vector<std::uint8_t> bytes(64, 0x5A);
  auto every16 = [](int total) {
    std::vector<int> v{0};
    for (int d = 16; d < total; d += 16) v.push_back(d);
    v.push_back(total);
    return v;
  };
  const Case cases[] = {
      {"read program memory", [](LinkPort& l) { ReadProgramMemory(l, 511); }, 2, true, every16(512)},
      {"read program memory, total not a multiple of 16", [](LinkPort& l) { ReadProgramMemory(l, 99); }, 2, true,
       every16(100)},
      {"program program memory", [&](LinkPort& l) { ProgramProgramMemory(l, 2, false, words); }, 4, false,
       every16(512)},
      {"read data EEPROM", [](LinkPort& l) { ReadDataEeprom(l, 64); }, 2, true, every16(64)},
      {"program data EEPROM", [&](LinkPort& l) { ProgramDataEeprom(l, bytes); }, 3, false, every16(64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.ClearLog();
    port.logStatus = false;
    port.answers.assign(600, 0x0000);
    std::vector<int> seen;
    link.onProgress = [&](int done, int total) {
      EXPECT_EQ(total, c.calls.back());
      const std::uint64_t moved = c.receives ? WordsReceived() : port.Pairs().size() - c.headerPairs;
      EXPECT_EQ(moved, static_cast<std::uint64_t>(done)) << "at " << done;
      seen.push_back(done);
    };
    c.run(link);
    EXPECT_EQ(seen, c.calls);
  }

  // The short exchanges say nothing.
  int calls = 0;
  link.onProgress = [&](int, int) { ++calls; };
  port.answers.assign(20, 0x0000);
  ReadConfigurationMemory(link);
  ProgramIdLocations(link, false, {1, 2, 3, 4});
  EXPECT_EQ(calls, 0);
}

// After a failed exchange the next one begins as the shell's return does: the
// select-line pulse, and on a bidirectional port the announcement with the
// link's status option; then the command, and only once.
TEST_F(CommandsTest, TheExchangeAfterAFailureBringsTheProgrammerBackIntoStepFirst) {
  struct Case {
    const char* name;
    std::uint16_t mode;
    bool statusEnabled;
    bool portLost;  // the backend throws instead of the programmer going silent
    Pairs resync;
  };
  const Case cases[] = {
      {"bidirectional, status on", PortMode::Bidirectional, true, false, {{0x9A, H}, {0x5A, H}}},
      {"bidirectional, status off", PortMode::Bidirectional, false, false, {{0x9A, H}, {0xA5, H}}},
      {"standard", PortMode::Standard, true, false, {}},
      {"bidirectional, port lost", PortMode::Bidirectional, true, true, {{0x9A, H}, {0x5A, H}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.ClearLog();
    port.logStatus = false;
    link.portMode = c.mode;
    link.statusEnabled = c.statusEnabled;
    link.outHigh = H;
    // The programmer takes the command and its block count, then stops.
    int reads = 0;
    port.statusFn = [&]() -> std::uint8_t {
      if (++reads <= 8) return port.Responsive();
      if (c.portLost) throw CommunicationFailure("port gone");
      return 0x88;
    };
    EXPECT_THROW(ReadDataEeprom(link, 64), CommunicationFailure);
    EXPECT_TRUE(link.outOfStep());

    // Answers come on the data lines of a bidirectional port; the idle lines
    // of a standard one read 0.
    const bool bidir = c.mode == PortMode::Bidirectional;
    port.ClearLog();
    port.statusFn = nullptr;
    port.answers.assign(1, 0x1234);
    EXPECT_EQ(ReadFirmwareSerialNumber(link), bidir ? 0x1234 : 0);
    EXPECT_FALSE(link.outOfStep());
    ASSERT_GE(port.log.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(port.log.begin(), port.log.begin() + 4)),
              (std::vector<std::string>{"wc CC", "settle", "wc C4", "settle"}));
    Pairs want = c.resync;
    want.emplace_back(0xDC, H);
    EXPECT_EQ(port.Pairs(), want);

    // In step again: the next exchange is the command alone.
    port.ClearLog();
    port.answers.assign(1, 0x0042);
    EXPECT_EQ(ReadFirmwareSerialNumber(link), bidir ? 0x0042 : 0);
    EXPECT_EQ(port.Pairs(), (Pairs{{0xDC, H}}));
    EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "settle"), 0) << "no second pulse";
  }
}

TEST_F(CommandsTest, AResyncThatFailsIsTriedAgainByTheNextExchange) {
  port.logStatus = false;
  link.MarkOutOfStep();
  port.statusFn = [] { return std::uint8_t{0x88}; };  // still silent
  EXPECT_THROW(BlankCheck(link, 511), CommunicationFailure);
  EXPECT_TRUE(port.Pairs().empty()) << "the announcement stalled; the command never went";
  EXPECT_TRUE(link.outOfStep());

  port.ClearLog();
  port.statusFn = nullptr;
  Answer({StatusBlank});
  EXPECT_EQ(BlankCheck(link, 511), StatusBlank);
  EXPECT_EQ(port.Pairs(), (Pairs{{0x9A, H}, {0x5A, H}, {0x06, H}, {2, H}}));
  EXPECT_FALSE(link.outOfStep());
}

TEST_F(CommandsTest, ShellReturnExitAndANewPortSettleAFailedLink) {
  // The shell's return is the resync itself: nothing twice.
  link.MarkOutOfStep();
  ShellReturn(link, true);
  EXPECT_FALSE(link.outOfStep());
  EXPECT_EQ(port.Pairs(), (Pairs{{0x9A, H}, {0x5A, H}}));
  EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "wc CC"), 1);

  // The power-down before the shell goes to a firmware brought back into step.
  port.ClearLog();
  link.MarkOutOfStep();
  ShellPowerDown(link, true);
  EXPECT_EQ(port.log[0], "wc CC");
  EXPECT_EQ(port.Pairs(), (Pairs{{0x9A, H}, {0x5A, H}, {0xAA, H}, {0x5A, H}}));

  // At exit: the pulse only, then the power-down.
  port.ClearLog();
  link.MarkOutOfStep();
  EXPECT_TRUE(ExitPowerDown(link, true));
  EXPECT_EQ(port.log[0], "wc CC");
  EXPECT_EQ(port.Pairs(), (Pairs{{0xAA, H}, {0x5A, H}}));

  // A port attached afresh starts in step.
  link.MarkOutOfStep();
  link.Attach(port);
  EXPECT_FALSE(link.outOfStep());
}

TEST_F(CommandsTest, StalledExchangeThrowsAndSendsNothingMore) {
  port.logStatus = false;
  Answer({0x1111, 0x2222});
  int reads = 0;
  // The programmer stops after the command pair and the block count.
  port.statusFn = [&] { return ++reads <= 8 ? port.Responsive() : std::uint8_t{0x88}; };
  EXPECT_THROW(ReadProgramMemory(link, 511), CommunicationFailure);
  EXPECT_EQ(port.Pairs(), (Pairs{{0x05, H}, {2, H}}));
}

}  // namespace
}  // namespace vornix

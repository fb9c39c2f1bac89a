// Production runs of vornix-cli on simulated programmers: the log, the serial
// numbers of parts that pass and fail, several programmers at once, and what
// the run waits for between parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "cli_process.h"
#include "device/device_lookup.h"

namespace vornix::cli::testing {
namespace {

using vornix::testing::Device;

struct LogEntry {
  std::string time, port, serial, checksum, outcome;
};

// The CSV fields of one log line; a quoted field may hold commas.
LogEntry ParseLogLine(const std::string& line) {
  std::vector<std::string> f;
  std::string cur;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  f.push_back(cur);
  EXPECT_EQ(f.size(), 5u) << line;
  f.resize(5);
  return {f[0], f[1], f[2], f[3], f[4]};
}

class Production : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Buffer b = Erased(Device("16C84"));
    for (int a = 0; a < 32; ++a) b.program[a] = static_cast<std::int16_t>(0x3000 + a);
    b.config = 0x3FF9;
    Hex("fw.hex", b, Device("16C84"));
    checksum = Cli({"--device=16C84", "--json", "info", "fw.hex"}).json()["checksum"].text;
  }

  // The parts of a log, after its header line.
  std::vector<LogEntry> Log(const std::string& name = "parts.csv") const {
    std::vector<LogEntry> entries;
    std::istringstream in(ReadFile(dir / name));
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "time,port,serial,checksum,outcome") << name;
    for (std::string line; std::getline(in, line);) entries.push_back(ParseLogLine(line));
    return entries;
  }

  // The log of 20 parts of which the one on the stuck cell failed: one FAIL
  // line without a serial, and the serials 0100 to 0112 each on one PASS line.
  void ExpectTwentyPartsOneFailed(const std::vector<LogEntry>& log, const std::string& failingPort) const {
    ASSERT_EQ(log.size(), 20u);
    std::vector<std::string> serials;
    int failed = 0;
    for (const LogEntry& e : log) {
      EXPECT_EQ(e.time.size(), 25u) << e.time;  // 2024-05-01T12:34:56+02:00
      EXPECT_EQ(e.checksum, checksum);
      if (e.outcome == "PASS") {
        serials.push_back(e.serial);
        continue;
      }
      ++failed;
      EXPECT_EQ(e.port, failingPort);
      EXPECT_EQ(e.serial, "");
      EXPECT_EQ(e.outcome.rfind("FAIL: programming error: program memory; serial ", 0), 0u) << e.outcome;
    }
    EXPECT_EQ(failed, 1);
    std::sort(serials.begin(), serials.end());
    std::vector<std::string> expected;
    for (int s = 0x100; s <= 0x112; ++s) expected.push_back(fmt::format("{:04X}", s));
    EXPECT_EQ(serials, expected);
  }

  std::string checksum;
};

TEST_F(Production, TwentyPartsOneWithAStuckCellOnOneProgrammer) {
  // The first part has a cell that will not program; the simulated operator
  // puts a fresh erased part in after each one.
  const Ran r = Cli({"--simulate=stuck=7,state=p.state", "--device=16C84", "production", "fw.hex", "--count=20",
                     "--serial=0100", "--log=parts.csv"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  const auto log = Log();
  ExpectTwentyPartsOneFailed(log, "LPT1");
  // The part that failed is the first; its number went to the second part.
  EXPECT_NE(log[0].outcome.find("serial 0100 not used"), std::string::npos) << log[0].outcome;
  EXPECT_EQ(log[1].serial, "0100");
  EXPECT_TRUE(r.says("LPT1: part 1: FAIL: programming error: program memory; serial 0100 not used\n")) << r.out;
  EXPECT_TRUE(r.says("LPT1: WARNING:  PROGRAMMING ERROR!: 0007        3007        3FFF\n")) << r.out;
  EXPECT_TRUE(r.says("LPT1: part 20: PASS, serial 0112, checksum " + checksum + "\n")) << r.out;
  EXPECT_TRUE(r.says("PRODUCTION: 19 of 20 parts passed, 1 failed; serial numbers 0100 to 0112\n"));

  // The last part stays in the state file: it carries the last serial in its ID.
  const Ran id = Cli({"--simulate=state=p.state", "--device=16C84", "--json", "read", "last.hex"});
  EXPECT_EQ(id.json()["id"].text, "00010102");

  // The log is appended to by the next run.
  ASSERT_EQ(Cli({"--simulate", "--device=16C84", "-q", "production", "fw.hex", "--count=2", "--log=parts.csv"}).code,
            0);
  EXPECT_EQ(Log().size(), 22u);
}

// The serial numbers a summary names: "0100 to 0104, 0106" as a set.
std::set<std::string> SummarySerials(const std::string& summary) {
  std::set<std::string> out;
  const std::string key = "; serial number";
  const auto at = summary.find(key);
  if (at == std::string::npos) return out;
  std::istringstream in(summary.substr(summary.find(' ', at + key.size()) + 1));
  for (std::string range; std::getline(in, range, ',');) {
    const auto first = range.find_first_not_of(' ');
    const int low = std::stoi(range.substr(first, 4), nullptr, 16);
    const auto to = range.find(" to ");
    const int high = to == std::string::npos ? low : std::stoi(range.substr(to + 4, 4), nullptr, 16);
    for (int n = low; n <= high; ++n) out.insert(fmt::format("{:04X}", n));
  }
  return out;
}

// Whatever order the threads run in, and however many parts each programmer
// gets to take: each programmer with a stuck cell fails its first part with
// a programming error, the rest pass, and the serial numbers of the summary are
// exactly those of the parts that passed.
TEST_F(Production, TheSameRunOnThreeProgrammersAtOnce) {
  const Ran r =
      Cli({"--simulate=lpt=1", "--simulate=lpt=2,stuck=4", "--simulate=lpt=3,stuck=9", "--lpt=1,2,3", "--device=16C84",
           "--json", "production", "fw.hex", "--count=20", "--serial=0100", "--log=parts.csv"});
  const std::set<std::string> stuck = {"LPT2", "LPT3"};
  const auto log = Log();
  ASSERT_EQ(log.size(), 20u) << r.out << r.err;
  std::map<std::string, int> taken;
  std::set<std::string> passedSerials;
  int failed = 0;
  for (const LogEntry& e : log) {
    SCOPED_TRACE(e.port);
    ASSERT_TRUE(e.port == "LPT1" || e.port == "LPT2" || e.port == "LPT3");
    EXPECT_EQ(e.checksum, checksum);
    const bool first = taken[e.port]++ == 0;
    if (first && stuck.count(e.port) != 0) {
      ++failed;
      EXPECT_EQ(e.serial, "");
      EXPECT_EQ(e.outcome.rfind("FAIL: programming error: program memory; serial ", 0), 0u) << e.outcome;
    } else {
      EXPECT_EQ(e.outcome, "PASS");
      EXPECT_TRUE(passedSerials.insert(e.serial).second) << "serial " << e.serial << " given twice";
    }
  }
  EXPECT_EQ(r.code, failed > 0 ? 1 : 0) << r.out << r.err;

  const testjson::Value j = r.json();
  EXPECT_EQ(j["passed"].number, 20 - failed);
  EXPECT_EQ(j["failed"].number, failed);
  ASSERT_EQ(j["parts"].items.size(), 20u);
  int failedParts = 0;
  for (const auto& p : j["parts"].items) {
    if (p["outcome"].text != "failed") continue;
    ++failedParts;
    EXPECT_EQ(stuck.count(p["port"].text), 1u) << p["port"].text;
    EXPECT_TRUE(p["serial"].isNull());
    EXPECT_EQ(p["reason"].text, "programming error: program memory");
  }
  EXPECT_EQ(failedParts, failed);
  EXPECT_EQ(SummarySerials(j["summary"].text), passedSerials) << j["summary"].text;
}

TEST_F(Production, TheExitCodeIsTheWorstOfTheProgrammers) {
  // LPT2's programmer has no power: LPT1 does all the parts.
  const Ran r = Cli({"--simulate=lpt=1", "--simulate=lpt=2,no-power", "--lpt=1,2", "--device=16C84", "production",
                     "fw.hex", "--count=4", "--log=parts.csv"});
  EXPECT_EQ(r.code, 3) << r.out << r.err;
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  for (const LogEntry& e : log) {
    EXPECT_EQ(e.port, "LPT1");
    EXPECT_EQ(e.outcome, "PASS");
    EXPECT_EQ(e.serial, "");
  }
  EXPECT_NE(r.err.find("LPT2: The programmer did not answer"), std::string::npos) << r.err;
  // A single --simulate without lpt= puts a programmer on every port asked for.
  const Ran each =
      Cli({"--simulate", "--lpt=2,3", "--device=16C84", "-q", "production", "fw.hex", "--count=6", "--log=each.csv"});
  EXPECT_EQ(each.code, 0) << each.out << each.err;
  ASSERT_EQ(Log("each.csv").size(), 6u);
}

TEST_F(Production, EnterFromStandardInputReleasesTheNextPart) {
  // Three parts need two Enters in between.
  const Ran fed = Cli(
      {"--simulate", "--device=16C84", "production", "fw.hex", "--count=3", "--wait=enter", "--log=parts.csv"}, "\n\n");
  EXPECT_EQ(fed.code, 0) << fed.out << fed.err;
  EXPECT_EQ(Log().size(), 3u);
  // With one Enter only, the input ends before the third part: two parts, and no success.
  const Ran shortFed = Cli(
      {"--simulate", "--device=16C84", "production", "fw.hex", "--count=3", "--wait=enter", "--log=short.csv"}, "\n");
  EXPECT_EQ(shortFed.code, 1);
  EXPECT_EQ(Log("short.csv").size(), 2u);
  EXPECT_TRUE(shortFed.says("LPT1: standard input ended: no more parts")) << shortFed.out;
  EXPECT_TRUE(shortFed.says("PRODUCTION: 2 of 3 parts passed, 0 failed\n")) << shortFed.out;
}

TEST_F(Production, ABlankPartInTheSocketReleasesTheNextAndAUsedEpromPartFails) {
  // --wait=blank: the simulated operator's fresh part is blank at once. And
  // an EPROM part that is not blank fails: production never patches.
  Buffer b = Erased(Device("16C74"));
  b.program[0] = 0x2800;
  b.config = 0x3FB9;
  Hex("fw74.hex", b, Device("16C74"));
  EXPECT_EQ(Cli({"--simulate=part=16C74", "--device=16C74", "production", "fw74.hex", "--count=3", "--wait=blank",
                 "--log=blank.csv"})
                .code,
            0);
  EXPECT_EQ(Log("blank.csv").size(), 3u);
  ASSERT_EQ(Cli({"--simulate=part=16C74,state=p74.state,erased", "--device=16C74", "program", "fw74.hex"}).code, 0);
  const Ran used = Cli({"--simulate=part=16C74,state=p74.state", "--device=16C74", "production", "fw74.hex",
                        "--count=1", "--log=used.csv"});
  EXPECT_EQ(used.code, 1);
  const auto log = Log("used.csv");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].outcome, "FAIL: not blank");
}

}  // namespace
}  // namespace vornix::cli::testing

namespace vornix::cli::testing {
namespace {

TEST_F(Production, ACommunicationFailureWithAnOperatorAsksAndGoesOn) {
  // The cable comes out while the first part is programmed and goes back in
  // when the program has given up once.
  const std::string sim = "--simulate=pull-after=500,replug=1";
  const Ran asked =
      Cli({sim, "--device=16C84", "production", "fw.hex", "--count=3", "--wait=enter", "--log=asked.csv"}, "\n\n");
  EXPECT_EQ(asked.code, 3) << asked.out << asked.err;
  const auto log = Log("asked.csv");
  ASSERT_EQ(log.size(), 3u) << asked.out << asked.err;
  EXPECT_EQ(log[0].outcome, "FAIL: communication failure");
  EXPECT_EQ(log[1].outcome, "PASS");
  EXPECT_EQ(log[2].outcome, "PASS");
  EXPECT_NE(asked.err.find("LPT1: the programmer stopped answering: check its cable and power, then press Enter"),
            std::string::npos)
      << asked.err;
  // With nobody to ask, the programmer is retired for the rest of the run.
  const Ran unasked =
      Cli({sim, "--device=16C84", "production", "fw.hex", "--count=3", "--no-wait", "--log=unasked.csv"});
  EXPECT_EQ(unasked.code, 3);
  EXPECT_EQ(Log("unasked.csv").size(), 1u);
}

}  // namespace
}  // namespace vornix::cli::testing

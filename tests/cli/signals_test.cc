// A termination signal in the middle of a production run on three
// programmers: the exchanges in hand unwind, every programmer is pulsed into
// step and powered down (its wire log ends with the power-down), the parts in
// the sockets get their log lines, whole, the summary is printed, and the exit
// status is 128 + the signal. The signal goes when standard error shows that
// a programmer has finished programming a part and is verifying it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "cli_process.h"
#include "device/device_lookup.h"

namespace vornix::cli::testing {
namespace {

using vornix::testing::Device;

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class Signals : public CliTest, public ::testing::WithParamInterface<int> {
 protected:
  // Runs vornix-cli with standard error on a pipe, sends `sig` once a line
  // of standard error holds `when`, and reads on to the end.
  Ran SignalWhen(const std::vector<std::string>& args, const std::string& when, int sig, std::string& err) {
    Ran r;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return r;
    const fs::path out = dir / ".stdout";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const pid_t pid = SpawnCli(args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (pid < 0) {
      ::close(pipeFds[0]);
      return r;
    }
    bool sent = false;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      err.append(buffer, static_cast<std::size_t>(n));
      if (!sent && err.find(when) != std::string::npos) {
        EXPECT_EQ(::kill(pid, sig), 0);
        sent = true;
      }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(sent) << "the run ended before '" << when << "':\n" << err;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending by itself";
    r.out = ReadFile(out);
    r.err = err;
    return r;
  }
};

TEST_P(Signals, InTheMiddleOfAThreeProgrammerProductionRun) {
  const int sig = GetParam();
  const std::string name = std::string("SIG") + sigabbrev_np(sig);
  Buffer b = Erased(Device("16C74"));
  for (int a = 0; a < 32; ++a) b.program[a] = static_cast<std::int16_t>(0x3000 + a);
  Hex("fw.hex", b, Device("16C74"));
  // Slow enough that a part of 4K words takes about a second: the verify
  // that follows the observed line is still running when the signal arrives.
  std::vector<std::string> args;
  for (int lpt = 1; lpt <= 3; ++lpt)
    args.push_back(fmt::format("--simulate=lpt={},part=16C74,slow=4000,log=wire{}.log", lpt, lpt));
  for (const char* a : {"--lpt=1,2,3", "--device=16C74", "production", "fw.hex", "--count=30", "--no-wait",
                        "--serial=0100", "--log=parts.csv"})
    args.emplace_back(a);
  std::string err;
  const Ran r = SignalWhen(args, "LPT1 program: ", sig, err);
  EXPECT_EQ(r.code, 128 + sig) << r.out << r.err;
  EXPECT_NE(r.err.find("vornix-cli: ended by " + name + "\n"), std::string::npos) << r.err;

  // Whole lines only, and LPT1's part among them, interrupted in its verify.
  const std::string logText = ReadFile(dir / "parts.csv");
  ASSERT_FALSE(logText.empty());
  EXPECT_EQ(logText.back(), '\n');
  const std::vector<std::string> log = TextLines(logText);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front(), "time,port,serial,checksum,outcome");
  int interrupted = 0, passed = 0;
  for (std::size_t i = 1; i < log.size(); ++i) {
    const std::string& line = log[i];
    if (line.ends_with(",PASS")) {
      ++passed;
    } else {
      EXPECT_NE(line.find(",,"), std::string::npos) << "an interrupted part carries no serial: " << line;
      EXPECT_NE(line.find(",FAIL: interrupted by " + name + "; serial 01"), std::string::npos) << line;
      ++interrupted;
    }
  }
  EXPECT_GE(interrupted, 1) << logText;
  EXPECT_LT(log.size() - 1, 30u);
  EXPECT_NE(r.out.find(fmt::format("PRODUCTION: {} of 30 parts passed, {} failed", passed, interrupted)),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("; interrupted by " + name + "\n"), std::string::npos) << r.out;

  // Every programmer powered down: the power-down and its status option byte
  // are the last two pairs of each wire log, and the one whose exchange was
  // cut short was brought back into step first.
  int resynced = 0;
  for (int lpt = 1; lpt <= 3; ++lpt) {
    const std::vector<std::string> wire = TextLines(ReadFile(dir / fmt::format("wire{}.log", lpt)));
    ASSERT_GE(wire.size(), 3u) << lpt;
    const std::size_t n = wire.size();
    EXPECT_EQ(wire[n - 2].rfind("S(AA,", 0), 0u) << "LPT" << lpt << ": " << wire[n - 2];
    EXPECT_EQ(wire[n - 1].rfind("S(5A,", 0), 0u) << "LPT" << lpt << ": " << wire[n - 1];
    if (wire[n - 3] == "RESET") ++resynced;
  }
  EXPECT_GE(resynced, 1);
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, Signals, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace vornix::cli::testing

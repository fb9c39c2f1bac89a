// vornix-cli info on a full 16C74 HEX file, as a whole process from start to
// exit, against srec_info (srecord) on the same file in the same run. Both
// are started the same way (posix_spawn, output to /dev/null) and timed in
// real time; the figure of interest is the ratio of the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "cli/hex_input.h"
#include "device/catalogue.h"
#include "hexfile/hex_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every one of the 4096 words programmed, an ID and a configuration word.
const fs::path& FullFile() {
  static const fs::path path = [] {
    const vornix::DeviceInfo& device = *vornix::FindDeviceByName("16C74");
    vornix::Session s;
    vornix::cli::PrepareSession(s, device);
    std::mt19937 random(74);
    for (int a = 0; a < 4096; ++a)
      s.buffer.program[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(random() & 0x3FFF);
    vornix::SetId(s.buffer, {1, 2, 3, 4});
    s.buffer.config = 0x3FB9;
    const fs::path p = fs::temp_directory_path() / fmt::format("vornix-bench-{}-FULL74.HEX", ::getpid());
    std::ofstream(p, std::ios::binary) << vornix::FormatHexRecords(s.buffer, device, false);
    return p;
  }();
  return path;
}

// Runs the program to its end; false when it could not start or failed.
bool Run(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Process(benchmark::State& state, const std::vector<std::string>& args) {
  if (!Run(args)) {
    state.SkipWithError(("cannot run " + args[0]).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Run(args));
}

void BM_VornixCliInfo(benchmark::State& state) {
  Process(state, {VORNIX_CLI, "--device=16C74", "info", FullFile().string()});
}

void BM_SrecInfo(benchmark::State& state) { Process(state, {"srec_info", FullFile().string(), "-Intel"}); }

// The floor under both: a process that does nothing.
void BM_True(benchmark::State& state) { Process(state, {"true"}); }

// The two alternately, so that the load of a shared machine falls on both
// alike: counters give each one's mean and their ratio (the target is 0.5
// at most).
void BM_InfoAgainstSrecInfo(benchmark::State& state) {
  const std::vector<std::string> cli{VORNIX_CLI, "--device=16C74", "info", FullFile().string()};
  const std::vector<std::string> srec{"srec_info", FullFile().string(), "-Intel"};
  if (!Run(cli) || !Run(srec)) {
    state.SkipWithError("cannot run vornix-cli or srec_info");
    return;
  }
  std::chrono::duration<double, std::milli> cliTime{0}, srecTime{0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Run(cli);
    const auto t1 = std::chrono::steady_clock::now();
    Run(srec);
    const auto t2 = std::chrono::steady_clock::now();
    cliTime += t1 - t0;
    srecTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["vornix_cli_ms"] = cliTime.count() / n;
  state.counters["srec_info_ms"] = srecTime.count() / n;
  state.counters["ratio"] = cliTime.count() / srecTime.count();
}

BENCHMARK(BM_InfoAgainstSrecInfo)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_VornixCliInfo)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SrecInfo)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_True)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

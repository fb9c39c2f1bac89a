// Case-blind lookups scan the directory when the exact name is missing: how
// long that takes in a large directory, and how fast patterns match.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "platform/files.h"

namespace {

// Creates its files in the constructor and removes the whole tree in the destructor. The
// benchmarks build it before their timing loops, so neither step is timed.
class LargeDirectory {
 public:
  explicit LargeDirectory(int files) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vornix-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable string, and root can
    // only be taken afterwards.
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
    // Five-digit padding makes i = 7 File00007.hex, the file looked up below, so files must be at
    // least 8. Each temporary stream closes before the next opens.
    for (int i = 0; i < files; ++i) std::ofstream(fmt::format("{}/File{:05}.hex", root, i));
  }
  ~LargeDirectory() {
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the run.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
};

void BM_ResolveExactName(benchmark::State& state) {
  LargeDirectory dir(static_cast<int>(state.range(0)));
  const std::string path = dir.root + "/File00007.hex";
  for (auto _ : state) benchmark::DoNotOptimize(vornix::ResolveCaseBlind(path));
}
BENCHMARK(BM_ResolveExactName)->Arg(100)->Arg(5000);

void BM_ResolveUpperCasedName(benchmark::State& state) {
  LargeDirectory dir(static_cast<int>(state.range(0)));
  const std::string path = dir.root + "/FILE00007.HEX";
  for (auto _ : state) benchmark::DoNotOptimize(vornix::ResolveCaseBlind(path));
}
BENCHMARK(BM_ResolveUpperCasedName)->Arg(100)->Arg(5000);

void BM_ListHexFiles(benchmark::State& state) {
  LargeDirectory dir(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vornix::ListFiles(dir.root, "*.HEX"));
}
BENCHMARK(BM_ListHexFiles)->Arg(100)->Arg(5000);

void BM_MatchesPattern(benchmark::State& state) {
  // The first * has to take everything up to 16C8, ? takes the 4, and the second * matches
  // nothing.
  const std::string name = "A_RATHER_LONG_PROGRAM_NAME_FOR_THE_16C84.HEX";
  for (auto _ : state) benchmark::DoNotOptimize(vornix::MatchesPattern("*16C8?*.HEX", name));
}
BENCHMARK(BM_MatchesPattern);

}  // namespace

// The CPU a stalled wait costs: a programmer whose cable is pulled, so that
// the first wait of SendWord runs into its no-progress bound, on the clock
// the program gives a simulated link (the window's and vornix-cli's), beside
// the same wait on a clock that never pauses (how the simulator's clock
// spun a core before). Reported per stall: its wall time, the process's
// CPU time over it and their ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "core/port_source.h"
#include "link/handshake.h"
#include "link/link_port.h"

namespace {

using namespace vornix;

// Real time, no pause: a wait on it spins until its bound.
class SpinningClock final : public LinkClock {
 public:
  LinkTimePoint Now() override { return std::chrono::steady_clock::now(); }
  void Settle() override {}
};

double CpuSeconds() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Stall(benchmark::State& state, bool programsClock) {
  ProgramOptions options;
  options.simulate = "pull-after=0";  // nothing on the cable from the start
  auto source = std::move(PortSource::Build(options)).value();
  auto io = source->opener().Open(1, source->table().base(1), nullptr);
  SpinningClock spinning;
  LinkClock* clock = programsClock ? source->clock() : &spinning;
  LinkPort link(*io, clock);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    try {
      SendWord(link);
    } catch (const CommunicationFailure&) {
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += CpuSeconds() - cpu0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["stall_s"] = wall / n;
  state.counters["cpu_s"] = cpu / n;
  state.counters["cpu_share"] = cpu / wall;
}

void BM_StalledWaitOnTheSimulatorsClock(benchmark::State& state) { Stall(state, true); }
void BM_StalledWaitOnASpinningClock(benchmark::State& state) { Stall(state, false); }

BENCHMARK(BM_StalledWaitOnTheSimulatorsClock)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StalledWaitOnASpinningClock)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Host CPU and register accesses per transfer, the program's link against the
// in-process simulated programmer: SendWord per pair, ReceiveWord per word,
// on both port types.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "link/commands.h"
#include "link/handshake.h"
#include "link/link_clock.h"
#include "link/link_port.h"
#include "link/port_discovery.h"
#include "sim/sim_machine.h"

namespace {

using namespace vornix;
using namespace vornix::sim;

constexpr int kWordsPerRead = 4096;  // ReadProgram of a 16C74: 16 blocks
constexpr int kPairsPerRound = 4096;

struct Bench {
  explicit Bench(PortType type) {
    SimOptions o;
    o.part = "16C74";
    o.port = type;
    o.ports = {true, false, false};
    auto made = SimulatedMachine::Create(o);
    machine = std::move(made).value();
    machine->programmer().SetWireLogEnabled(false);
    link.SetClock(clock);
    SelectPort(link, machine->BiosPortTable(), 1, *machine);
    DetectPortType(link, false, true);
  }
  SimulatedProgrammer& sim() { return machine->programmer(); }
  std::unique_ptr<SimulatedMachine> machine;
  SteppingClock clock;
  LinkPort link;
};

void Report(benchmark::State& state, const AccessCounts& a, const AccessCounts& b, double items) {
  state.counters["controlWrites"] = static_cast<double>(b.controlWrites - a.controlWrites) / items;
  state.counters["statusReads"] = static_cast<double>(b.statusReads - a.statusReads) / items;
  state.counters["dataWrites"] = static_cast<double>(b.dataWrites - a.dataWrites) / items;
  state.counters["dataReads"] = static_cast<double>(b.dataReads - a.dataReads) / items;
  state.SetItemsProcessed(static_cast<std::int64_t>(items));
}

// One SendWord per pair; the pairs are an unknown command code, which the
// firmware takes and ignores, so only the handshake is measured.
void BM_SendWordPerPair(benchmark::State& state) {
  Bench b(static_cast<PortType>(state.range(0)));
  const AccessCounts before = b.sim().accessCounts();
  for (auto _ : state) {
    for (int i = 0; i < kPairsPerRound; ++i) SendPair(b.link, 0x33, static_cast<std::uint8_t>(i));
  }
  Report(state, before, b.sim().accessCounts(), static_cast<double>(state.iterations()) * kPairsPerRound);
}

// One ReceiveWord per word, read as 4096-word program reads (the two command
// pairs per read are counted in, 1 in 2048 of the transfers).
void BM_ReceiveWordPerWord(benchmark::State& state) {
  Bench b(static_cast<PortType>(state.range(0)));
  const AccessCounts before = b.sim().accessCounts();
  for (auto _ : state) {
    auto words = ReadProgramMemory(b.link, kWordsPerRead - 1);
    benchmark::DoNotOptimize(words.data());
  }
  Report(state, before, b.sim().accessCounts(), static_cast<double>(state.iterations()) * kWordsPerRead);
}

BENCHMARK(BM_SendWordPerPair)->ArgName("standard")->Arg(0)->Arg(1);
BENCHMARK(BM_ReceiveWordPerWord)->ArgName("standard")->Arg(0)->Arg(1);

}  // namespace

// Host CPU per transferred pair and per received word, against a port that
// answers every handshake step at once, so that what is measured is the link's
// own cost beside the port's. The fake also counts register accesses per
// transfer; a count other than the handshake's own fails the benchmark.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "link/commands.h"
#include "link/handshake.h"
#include "link/link_port.h"

namespace vornix {
namespace {

// Status bit 3 follows the strobe, bit 4 follows autofeed; the data lines read
// a fixed pattern. Counts every access.
class AlwaysReadyPort final : public PortIo {
 public:
  void WriteData(std::uint8_t v) override {
    ++dataWrites;
    latch_ = v;
  }
  std::uint8_t ReadData() override {
    ++dataReads;
    return static_cast<std::uint8_t>(latch_ ^ 0x5A);
  }
  std::uint8_t ReadStatus() override {
    ++statusReads;
    return static_cast<std::uint8_t>(0x80 | ((control_ & 0x01) << 3) | ((control_ & 0x02) << 3));
  }
  void WriteControl(std::uint8_t v) override {
    ++controlWrites;
    control_ = v;
  }
  std::uint8_t ReadControl() override { return control_; }

  std::uint64_t dataWrites = 0, dataReads = 0, statusReads = 0, controlWrites = 0;

 private:
  std::uint8_t latch_ = 0;
  std::uint8_t control_ = 0xC4;
};

void Report(benchmark::State& state, const AlwaysReadyPort& port, double transfers, std::uint64_t wantControlWrites) {
  const double perTransfer = static_cast<double>(port.controlWrites) / transfers;
  state.counters["ctrl_writes"] = perTransfer;
  state.counters["status_reads"] = static_cast<double>(port.statusReads) / transfers;
  state.counters["data_accesses"] = static_cast<double>(port.dataWrites + port.dataReads) / transfers;
  if (perTransfer != static_cast<double>(wantControlWrites)) {
    state.SkipWithError("control writes per transfer differ from the handshake's");
  }
}

void BM_SendWord(benchmark::State& state) {
  AlwaysReadyPort port;
  LinkPort link(port);
  link.controlShadow = 0xC4;
  std::uint32_t w = 0;
  for (auto _ : state) {
    link.outLow = w & 0xFF;
    link.outHigh = (w >> 8) & 0x3F;
    SendWord(link);
    ++w;
  }
  state.SetItemsProcessed(state.iterations());
  Report(state, port, static_cast<double>(state.iterations()), 4);
}
BENCHMARK(BM_SendWord);

void BM_ReceiveWord(benchmark::State& state, std::uint16_t mode, std::uint64_t wantWrites) {
  AlwaysReadyPort port;
  LinkPort link(port);
  link.controlShadow = 0xC4;
  link.portMode = mode;
  for (auto _ : state) benchmark::DoNotOptimize(ReceiveWord(link));
  state.SetItemsProcessed(state.iterations());
  Report(state, port, static_cast<double>(state.iterations()), wantWrites);
}
BENCHMARK_CAPTURE(BM_ReceiveWord, bidirectional, PortMode::Bidirectional, 7);
BENCHMARK_CAPTURE(BM_ReceiveWord, standard, PortMode::Standard, 13);

// Whole exchanges of a 4K part: what an operation costs the host.
void BM_ReadProgramMemory4K(benchmark::State& state, std::uint16_t mode, std::uint64_t perWord) {
  AlwaysReadyPort port;
  LinkPort link(port);
  link.controlShadow = 0xC4;
  link.portMode = mode;
  for (auto _ : state) benchmark::DoNotOptimize(ReadProgramMemory(link, 4095));
  state.SetItemsProcessed(state.iterations() * 4096);
  // Two command pairs of 4 writes each, then the words.
  const double words = static_cast<double>(state.iterations()) * 4096;
  state.counters["ctrl_writes_per_word"] =
      (static_cast<double>(port.controlWrites) - static_cast<double>(state.iterations()) * 8) / words;
  if (port.controlWrites != static_cast<std::uint64_t>(state.iterations()) * (8 + 4096 * perWord)) {
    state.SkipWithError("control writes differ from the handshake's");
  }
}
BENCHMARK_CAPTURE(BM_ReadProgramMemory4K, bidirectional, PortMode::Bidirectional, 7);
BENCHMARK_CAPTURE(BM_ReadProgramMemory4K, standard, PortMode::Standard, 13);

// The same read with someone listening to its progress (a window's gauge):
// 256 calls per 4K read.
void BM_ReadProgramMemory4KWithProgress(benchmark::State& state) {
  AlwaysReadyPort port;
  LinkPort link(port);
  link.controlShadow = 0xC4;
  link.portMode = PortMode::Bidirectional;
  int last = 0;
  link.onProgress = [&](int done, int) { last = done; };
  for (auto _ : state) benchmark::DoNotOptimize(ReadProgramMemory(link, 4095));
  state.SetItemsProcessed(state.iterations() * 4096);
  if (last != 4096) state.SkipWithError("the last progress call is not the last word");
}
BENCHMARK(BM_ReadProgramMemory4KWithProgress);

void BM_ProgramProgramMemory4K(benchmark::State& state) {
  AlwaysReadyPort port;
  LinkPort link(port);
  link.controlShadow = 0xC4;
  link.portMode = PortMode::Bidirectional;
  std::vector<std::uint16_t> words(4096, 0x3FFF);
  for (auto _ : state) benchmark::DoNotOptimize(ProgramProgramMemory(link, 16, true, words));
  state.SetItemsProcessed(state.iterations() * 4096);
  // Code, count and class pair (4 pairs), 4096 data pairs, two answers.
  if (port.controlWrites != static_cast<std::uint64_t>(state.iterations()) * ((4 + 4096) * 4 + 2 * 7)) {
    state.SkipWithError("control writes differ from the handshake's");
  }
}
BENCHMARK(BM_ProgramProgramMemory4K);

// The settle delay of the production clock: its real time (at least
// kSettleDelay) beside the CPU it costs, which a sleep keeps to the wake-up.
void BM_SettleDelay(benchmark::State& state) {
  for (auto _ : state) SystemLinkClock::Instance().Settle();
}
BENCHMARK(BM_SettleDelay)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vornix

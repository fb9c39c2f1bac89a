// Load and save of a full 16C74 image (4096 program words, ID, configuration
// word) through in-memory streams.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

#include "device/catalogue.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"

namespace vornix {
namespace {

const DeviceInfo& C74() { return *FindDeviceByName("16C74"); }

Buffer FullImage() {
  Buffer b;
  // The top is the last valid address, not a count: 4096 words give 4095, hence the inclusive loop
  // below.
  b.programTop = static_cast<std::int16_t>(C74().programWords - 1);
  // The fixed seed yields the same words on every run, so timings stay comparable; the mask keeps
  // each within 14 bits.
  std::mt19937 rng(74);
  for (int a = 0; a <= b.programTop; ++a) b.program[a] = static_cast<std::int16_t>(rng() & 0x3FFF);
  b.id = {1, 2, 3, 4};
  b.config = 0x3FB6;
  return b;
}

class StringSink : public HexSink {
 public:
  bool Exists() const override { return false; }
  Result<std::ostream*, RunTimeError> Create() override {
    // Emptying the stream here stops saves from piling up: after any number of iterations it holds
    // the last one's text alone.
    out.str(std::string());
    // The sink keeps ownership of the stream; the pointer is good only while the sink lives.
    return &out;
  }
  Result<void, RunTimeError> Commit() override { return Ok(); }
  RunTimeError Abandon() override { return RunTimeErrorFor(runtime_error::kDeviceIoError); }
  std::ostringstream out;
};

void BM_LoadHexFile16C74(benchmark::State& state) {
  const std::string text = FormatHexRecords(FullImage(), C74(), false);
  Buffer b = FullImage();
  for (auto _ : state) {
    // Reading uses up a stream, so each iteration needs a fresh one over the same text.
    std::istringstream in(text);
    HexLoadResult r = LoadHexFile("BENCH.HEX", in, b, C74(), false);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(b.program[4095]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadHexFile16C74);

void BM_SaveHexFile16C74(benchmark::State& state) {
  const Buffer b = FullImage();
  StringSink sink;
  for (auto _ : state) {
    HexSaveResult r = SaveHexFile("BENCH.HEX", sink, b, C74(), false, false, {});
    benchmark::DoNotOptimize(r);
  }
  // Size of one save times the iterations, which holds only because Create clears the stream and
  // Commit leaves it alone.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sink.out.str().size()));
}
BENCHMARK(BM_SaveHexFile16C74);

}  // namespace
}  // namespace vornix

// Checksum of a full 16C74 image: it runs after every configuration click and
// every editor OK, so it must stay far below anything a person could notice.
#include <benchmark/benchmark.h>

#include "buffer/buffer.h"
#include "buffer/checksum.h"
#include "device/catalogue.h"

namespace vornix {
namespace {

void Run(benchmark::State& state, ProtectChoice protect) {
  const DeviceInfo& d = *FindDeviceByName("16C74");
  Buffer b;
  b.programTop = static_cast<std::int16_t>(d.programWords - 1);
  for (int a = 0; a <= b.programTop; ++a)
    b.program[static_cast<std::size_t>(a)] = static_cast<std::int16_t>((a * 37) & 0x3FFF);
  for (auto _ : state) {
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(Checksum(b, d, protect));
  }
  state.SetItemsProcessed(state.iterations() * (b.programTop + 1));
}

void BM_Checksum16C74Off(benchmark::State& state) { Run(state, ProtectChoice::Off); }
void BM_Checksum16C74All(benchmark::State& state) { Run(state, ProtectChoice::All); }
BENCHMARK(BM_Checksum16C74Off);
BENCHMARK(BM_Checksum16C74All);

}  // namespace
}  // namespace vornix

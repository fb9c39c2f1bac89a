// The program page is rebuilt on every scroll step: 16 lines of 8 words.
#include <benchmark/benchmark.h>

#include "ui/memory_pages.h"

namespace {

void BM_ProgramPage(benchmark::State& state) {
  vornix::Buffer buffer;
  // The low byte of the address varies the words: cell 0x1FF holds 0x34FF, and the values repeat
  // every 256 cells.
  for (int a = 0; a < vornix::kProgramCells; ++a)
    buffer.program[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(0x3400 | (a & 0xFF));
  int top = 0;
  for (auto _ : state) {
    for (int i = 0; i < vornix::kProgramPageLines; ++i)
      benchmark::DoNotOptimize(vornix::ProgramPageLine(buffer, top + 8 * i));
    // One line further per step. A page covers 128 words, so top wraps at 3968: the last page
    // starts at 3960 and ends at 4087, inside the first 4096 words.
    top = (top + 8) % (4096 - 128);
  }
}
BENCHMARK(BM_ProgramPage);

void BM_EepromPage(benchmark::State& state) {
  vornix::Buffer buffer;
  for (auto _ : state)
    for (int i = 0; i < vornix::kEepromPageLines; ++i) benchmark::DoNotOptimize(vornix::EepromPageLine(buffer, 8 * i));
}
BENCHMARK(BM_EepromPage);

}  // namespace

// What showing the progress of a long stage costs: a 4096-word stage reports
// every 16 words, 1 ms apart; the window paints at most every 50 ms, and
// then only the strip when the count alone has changed.
#include <benchmark/benchmark.h>

#include "forms/headless_backend.h"
#include "ui/app.h"

namespace {

void BM_ProgressOfA4096WordStage(benchmark::State& state) {
  vornix::forms::HeadlessBackend backend;
  vornix::ui::VornixApp program(backend);
  program.StartUp();
  program.mf.form.Show();
  vornix::ui::WindowOperator& op = program.deviceCommands.windowOperator();
  for (auto _ : state) {
    for (int done = 16; done <= 4096; done += 16) {
      backend.Advance(std::chrono::milliseconds(1));
      op.Progress("PROGRAM", done, 4096);
    }
  }
  state.counters["repaints/stage"] =
      benchmark::Counter(static_cast<double>(backend.Presents()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProgressOfA4096WordStage)->Unit(benchmark::kMillisecond);

void BM_OneRepaint(benchmark::State& state) {
  vornix::forms::HeadlessBackend backend;
  vornix::ui::VornixApp program(backend);
  program.StartUp();
  program.mf.form.Show();
  for (auto _ : state) program.app.Refresh();
}
BENCHMARK(BM_OneRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

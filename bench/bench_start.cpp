// The start to the main window: the start window's creation, the whole start sequence over a
// week of listings for 100 channels, until the main window shows. The shutdown runs outside the
// timing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bench/started_program.h"

namespace {

void BM_StartToMainWindowShown(benchmark::State& state) {
  qv::bench::TStartedProgram program(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<qv::TfrmStart> start;
    const bool shown = program.Start(start);
    state.PauseTiming();
    if (!shown) state.SkipWithError("the main window did not show");
    start.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["channels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StartToMainWindowShown)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

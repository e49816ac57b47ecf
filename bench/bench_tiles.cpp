// The programme grid's tiles on a 1920 x 1080 window: every visible tile rendered from nothing
// (cold), and the same frame repainted from the rendered tiles (warm).
#include "bench/grid_frame.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

namespace qv {
namespace {

void BM_TilesColdFrame(benchmark::State& state) {
  TestApplication();
  bench::TGridFrame frame;
  for (auto _ : state) {
    frame.layer->TileCache(tcDropPicture, nullptr);
    frame.Paint();
  }
  state.counters["tiles"] = frame.grid.GetRenderedTileCount();
  state.counters["MB"] = static_cast<double>(frame.grid.GetTileCacheBytes()) / 1e6;
  SaveSnapshot(frame.window.Image(), "bench_tiles_frame");
}
BENCHMARK(BM_TilesColdFrame)->Unit(benchmark::kMillisecond);

void BM_TilesWarmFrame(benchmark::State& state) {
  TestApplication();
  bench::TGridFrame frame;
  frame.Paint();
  for (auto _ : state) frame.Paint();
  state.counters["tiles"] = frame.grid.GetRenderedTileCount();
}
BENCHMARK(BM_TilesWarmFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

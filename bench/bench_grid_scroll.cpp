// The programme grid while it scrolls, on a 1920 x 1080 window: one soft-motion step with the
// repaint of what it uncovers (within a 60 Hz frame of 16.7 ms with room to spare), and the
// memory the tile pictures hold after scrolling through a whole week.
#include "bench/grid_frame.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace qv {
namespace {

constexpr int PageStep = 600;  // Page Down without an active cell

// Paints what the window has been asked to paint, and nothing else of the event queue (the
// soft motion's own pacing thread waits meanwhile: the benchmark runs the steps itself).
void PaintPending(QWidget& window) { QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest); }

// Page Down motions one after the other through the week, each step painted as on screen;
// the tiles met are rendered on the way (warm 0) or all were rendered before (warm 1).
void BM_GridSoftScrollStep(benchmark::State& state) {
  TestApplication();
  bench::TGridFrame frame(7);
  TTVBrowser& grid = frame.grid;
  // The user's setting, off by default; gliding is what is measured.
  grid.SetUseSoftMotion(true);
  grid.show();
  // Painting starts once the window is exposed.
  while (!grid.windowHandle() || !grid.windowHandle()->isExposed()) QCoreApplication::processEvents();
  grid.repaint();
  if (state.range(0) != 0)
    for (const auto& tile : frame.layer->Cache().Tiles())
      if (!tile->Rendered) frame.layer->RenderTile(*tile);
  int refreshed = 0;
  grid.OnScreenRefreshed = [&](QObject*) { ++refreshed; };
  double slowest = 0;
  std::int64_t steps = 0;
  double motions = 0;
  for (auto _ : state) {
    if (grid.SoftAxes() == 0) {
      state.PauseTiming();
      const int v = grid.VertScrollBar().Position();
      grid.SoftScrollToY(v + PageStep > grid.VertScrollBar().CalcRange() ? 0 : v + PageStep);
      ++motions;
      state.ResumeTiming();
    }
    const auto begin = std::chrono::steady_clock::now();
    grid.SoftScrollStep();
    PaintPending(grid);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    ++steps;
  }
  grid.StopSoftScroll();
  state.counters["slowest_ms"] = slowest;
  state.counters["steps_per_motion"] = static_cast<double>(steps) / motions;
  state.counters["paints_per_step"] = static_cast<double>(refreshed) / static_cast<double>(std::max<std::int64_t>(steps, 1));
  state.counters["MB"] = static_cast<double>(grid.GetTileCacheBytes()) / 1e6;
}
BENCHMARK(BM_GridSoftScrollStep)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond)->Iterations(400);

// From the first morning to the last night a screen at a time, each screen painted, with the
// idle tick's trimming after every screen (the main window's tick runs once a second) or none.
void BM_GridWeekTileMemory(benchmark::State& state) {
  TestApplication();
  const bool trim = state.range(0) != 0;
  double bytes = 0, tiles = 0, pictures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::TGridFrame frame(7);
    state.ResumeTiming();
    TTVBrowser& grid = frame.grid;
    for (int v = 0;; v += bench::FrameHeight) {
      grid.VertScrollBar().SetPosition(v);
      frame.Paint();
      if (trim) grid.TileCache(tcTrim, nullptr);
      if (v >= grid.VertScrollBar().CalcRange()) break;
    }
    bytes = static_cast<double>(grid.GetTileCacheBytes());
    tiles = static_cast<double>(frame.layer->Cache().Tiles().size());
    pictures = grid.GetRenderedTileCount();
  }
  state.counters["MB"] = bytes / 1e6;
  state.counters["tiles"] = tiles;
  state.counters["pictures"] = pictures;
}
BENCHMARK(BM_GridWeekTileMemory)->Arg(0)->Arg(1)->ArgName("trim")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qv

// The programme grid while it scrolls, on a 1920 x 1080 window: one soft-motion step with the
// repaint of what it uncovers (within a 60 Hz frame of 16.7 ms with room to spare), with and
// without the idle passes that render ahead of the motion, over a few pages and a whole week,
// and the memory the tile pictures hold after scrolling through a whole week.
#include "bench/grid_frame.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace qv {
namespace {

constexpr int PageStep = 600;  // Page Down without an active cell
constexpr double PacingMs = 20;  // the soft motion's pacing thread: a step every 20 ms
constexpr std::size_t TicksEvery = 50;  // the main window's idle tick, once a second of steps

// Paints what the window has been asked to paint, and nothing else of the event queue (the
// soft motion's own pacing thread waits meanwhile: the benchmark runs the steps itself).
void PaintPending(QWidget& window) { QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest); }

double MsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// The main thread's own processor time, which the other programs of a busy machine do not
// stretch the way they stretch wall time.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The grid shown and painted once, its tiles all rendered before (warm) or only those in sight;
// with ahead, the window then rests until its idle passes have nothing left to render.
void ShowGrid(bench::TGridFrame& frame, bool warm, bool ahead) {
  TTVBrowser& grid = frame.grid;
  // The user's setting, off by default; gliding is what is measured.
  grid.SetUseSoftMotion(true);
  grid.show();
  // Painting starts once the window is exposed.
  while (!grid.windowHandle() || !grid.windowHandle()->isExposed()) QCoreApplication::processEvents();
  grid.repaint();
  if (warm)
    for (const auto& tile : frame.layer->Cache().Tiles())
      if (!tile->Rendered) frame.layer->RenderTile(*tile);
  while (ahead && frame.layer->Ahead().RenderNext()) {
  }
}

// Step times of Page Down motions (wall and processor), and the longest idle pass between them.
// fromDueMs counts each step from when the pacing thread asked for it, so that an idle pass
// running past that moment counts as the user sees it.
struct TSteps {
  std::vector<double> ms, cpuMs, fromDueMs;
  std::chrono::steady_clock::time_point nextDue = std::chrono::steady_clock::time_point::max();

  // No step is due while the grid is being set up.
  void Rest() { nextDue = std::chrono::steady_clock::time_point::max(); }
  double slowestIdlePass = 0;
  std::int64_t motions = 0;
  // Steps that rendered a tile; the others only copied pictures.
  std::int64_t rendering = 0;

  static double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(sorted.size() - 1));
    std::nth_element(sorted.begin(), at, sorted.end());
    return *at;
  }
  void Report(benchmark::State& state) const {
    state.counters["slowest_ms"] = Percentile(ms, 1);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["slowest_from_due_ms"] = Percentile(fromDueMs, 1);
    state.counters["p99_from_due_ms"] = Percentile(fromDueMs, 0.99);
    state.counters["slowest_cpu_ms"] = Percentile(cpuMs, 1);
    state.counters["p99_cpu_ms"] = Percentile(cpuMs, 0.99);
    state.counters["steps_per_motion"] = static_cast<double>(ms.size()) / static_cast<double>(std::max<std::int64_t>(motions, 1));
    state.counters["over_frame"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double each) { return each > 16.7; }));
    state.counters["slowest_idle_pass_ms"] = slowestIdlePass;
    state.counters["steps_rendering"] = static_cast<double>(rendering);
  }
};

// One step of the running motion painted as on screen (a new Page Down motion begins first when
// none runs; false at the end of the content with endAtBottom). With ahead, the main thread's
// idle passes run until the pacing thread's next step is due, as the event loop runs them.
bool TimedStep(TTVBrowser& grid, TTileLayer& layer, bool ahead, bool endAtBottom, TSteps& steps) {
  if (grid.SoftAxes() == 0) {
    const int v = grid.VertScrollBar().Position();
    const bool atEnd = v + PageStep > grid.VertScrollBar().CalcRange();
    if (atEnd && endAtBottom) return false;
    grid.SoftScrollToY(atEnd ? 0 : v + PageStep);
    ++steps.motions;
  }
  const int renderedBefore = grid.GetRenderedTileCount();
  const auto begin = std::chrono::steady_clock::now();
  const double cpuBegin = ThreadCpuMs();
  grid.SoftScrollStep();
  PaintPending(grid);
  steps.cpuMs.push_back(ThreadCpuMs() - cpuBegin);
  steps.ms.push_back(MsSince(begin));
  const double late = std::max(0.0, std::chrono::duration<double, std::milli>(begin - steps.nextDue).count());
  steps.fromDueMs.push_back(late + steps.ms.back());
  steps.nextDue = begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double, std::milli>(PacingMs));
  // A step only renders, so a higher count means it rendered.
  if (grid.GetRenderedTileCount() > renderedBefore) ++steps.rendering;
  while (ahead && MsSince(begin) < PacingMs) {
    const auto pass = std::chrono::steady_clock::now();
    if (!layer.Ahead().RenderNext()) break;
    steps.slowestIdlePass = std::max(steps.slowestIdlePass, MsSince(pass));
  }
  return true;
}

// Page Down motions one after the other, each step painted as on screen; the tiles met are
// rendered on the way (warm 0) or all were rendered before (warm 1); with ahead 1 the idle time
// between steps renders ahead of the motion. Only the steps are timed.
void BM_GridSoftScrollStep(benchmark::State& state) {
  TestApplication();
  bench::TGridFrame frame(7);
  TTVBrowser& grid = frame.grid;
  const bool ahead = state.range(1) != 0;
  ShowGrid(frame, state.range(0) != 0, ahead);
  int refreshed = 0;
  grid.OnScreenRefreshed = [&](QObject*) { ++refreshed; };
  TSteps steps;
  for (auto _ : state) {
    TimedStep(grid, *frame.layer, ahead, false, steps);
    state.SetIterationTime(steps.ms.back() / 1000);
  }
  grid.StopSoftScroll();
  steps.Report(state);
  state.counters["paints_per_step"] = static_cast<double>(refreshed) / static_cast<double>(std::max<std::size_t>(steps.ms.size(), 1));
  state.counters["MB"] = static_cast<double>(grid.GetTileCacheBytes()) / 1e6;
}
BENCHMARK(BM_GridSoftScrollStep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"warm", "ahead"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(400);

// Page Down from 18:00 of the first day to the end of the week with no tile rendered before,
// the main window's once-a-second idle tick trimming the pictures as in the program; the time
// is that of all steps together. Counters: the steps' figures and the most pictures and bytes
// the tiles held at any tick.
void BM_GridSoftScrollWeek(benchmark::State& state) {
  TestApplication();
  const bool ahead = state.range(0) != 0;
  TSteps steps;
  double mostBytes = 0, mostPictures = 0;
  for (auto _ : state) {
    bench::TGridFrame frame(7);
    TTVBrowser& grid = frame.grid;
    ShowGrid(frame, false, ahead);
    steps.Rest();
    double stepsTime = 0;
    for (std::size_t i = 0; TimedStep(grid, *frame.layer, ahead, true, steps); ++i) {
      stepsTime += steps.ms.back();
      if (i % TicksEvery == 0) {
        grid.TileCache(tcTrim, nullptr);
        mostBytes = std::max(mostBytes, static_cast<double>(grid.GetTileCacheBytes()));
        mostPictures = std::max(mostPictures, static_cast<double>(grid.GetRenderedTileCount()));
      }
    }
    grid.StopSoftScroll();
    state.SetIterationTime(stepsTime / 1000);
  }
  steps.Report(state);
  state.counters["steps"] = static_cast<double>(steps.ms.size()) / static_cast<double>(state.iterations());
  state.counters["most_MB"] = mostBytes / 1e6;
  state.counters["most_pictures"] = mostPictures;
}
BENCHMARK(BM_GridSoftScrollWeek)->Arg(0)->Arg(1)->ArgName("ahead")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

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

// The main window's refresh road for a week of 100 channels in the week style: the data base
// reports its change (WM_QV_TVDCHANGED to the window and its grids), the window re-applies its
// view and lets its grids out of their update, and the main grid rebuilds and repaints, each
// cell asking the marks store for its marks. Argument 0: an empty store; 1: a heavy user's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/heavy_marks.h"
#include "bench/main_window_week.h"

namespace qv::bench {
namespace {

void BM_MainRefreshWeek(benchmark::State& state) {
  TestApplication();
  TMainWindowWeek week(Week());
  const std::unique_ptr<TfrmMain> opened = week.OpenWindow(state);
  if (!opened) return;
  TfrmMain& window = *opened;
  if (state.range(0) == 1) {
    const std::vector<TTVDat*>& records = window.MainTVD().Records;
    FillHeavyMarks(week.remarks, std::vector<const TTVDat*>(records.begin(), records.end()));
  }
  QImage picture(window.Browser->size(), QImage::Format_RGB32);
  // A refresh is felt one at a time: the median and the slowest say more than the mean.
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.Browser->BeginUpdate();
    window.BrowserSplitt->BeginUpdate();
    window.MainTVD().Changed();
    ProcessMessages();
    window.Browser->render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["slowest_ms"] = ms.back();
  state.counters["broadcasts"] = window.MainTVD().GetCount();
}
BENCHMARK(BM_MainRefreshWeek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace qv::bench

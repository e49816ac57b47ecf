// The main window's refresh road for a week of 100 channels in the week style: the data base
// reports its change (WM_QV_TVDCHANGED to the window and its grids), the window re-applies its
// view and lets its grids out of their update, and the main grid rebuilds and repaints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "bench/main_window_week.h"

namespace qv::bench {
namespace {

void BM_MainRefreshWeek(benchmark::State& state) {
  TestApplication();
  TMainWindowWeek week(Week());
  const std::unique_ptr<TfrmMain> opened = week.OpenWindow(state);
  if (!opened) return;
  TfrmMain& window = *opened;
  QImage picture(window.Browser->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    window.Browser->BeginUpdate();
    window.BrowserSplitt->BeginUpdate();
    window.MainTVD().Changed();
    ProcessMessages();
    window.Browser->render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.counters["broadcasts"] = window.MainTVD().GetCount();
}
BENCHMARK(BM_MainRefreshWeek)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace qv::bench

// The programme grid's layout of a week on 40 channels (about 10 000 cells) in the summary,
// by day parts and on one time scale: cell bounds, tiles, day lines and scroll ranges, after
// the filter pass (which the first layout runs and later ones reuse).
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "grid/layouts/grid_drawing.h"
#include "grid/tiles/tile_layer.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace qv {
namespace {

constexpr int ChannelCount = 40;
constexpr int Days = 7;
constexpr TDateTime FirstDay = 46000.0;
constexpr TDateTime Minute = 1.0 / 1440;

struct TWeekGrid {
  TChSetup channels;
  TVD data;
  TTVBrowserDataSet dataSet;
  TTVBrowser grid;

  explicit TWeekGrid(bool synchronous) {
    test::LoadNumberedLineUp(channels, ChannelCount);
    for (int channel = 1; channel <= ChannelCount; ++channel) {
      TDateTime start = FirstDay;
      for (int i = 0; start < FirstDay + Days; ++i) {
        auto dat = std::make_unique<TTVDat>();
        dat->ChannelId = channel;
        dat->Start = start;
        start += (10 + (channel * 13 + i * 17) % 60) * Minute;
        dat->Stop = start;
        dat->Title = "Sendung " + std::to_string(i);
        data.Add(std::move(dat));
      }
    }
    dataSet.ParseColorSet(BuiltInColorSetLine);
    grid.SetDataSet(&dataSet);
    grid.SetDataSources(&data, &channels, nullptr);
    SetUpGridDrawing(grid);
    grid.SetOrderSynchron(synchronous);
    grid.resize(1920, 1080);
    grid.SetDateRange(FirstDay, FirstDay + Days);
    grid.EnsureLayout();
  }
};

void Layout(benchmark::State& state, bool synchronous) {
  TestApplication();
  TWeekGrid week(synchronous);
  for (auto _ : state) week.grid.BuildLayout();
  state.counters["cells"] = week.grid.VisibleCount();
  state.counters["tiles"] = static_cast<double>(static_cast<TTileLayer*>(week.grid.TileLayer())->Cache().Tiles().size());
  state.counters["dayLines"] = static_cast<double>(week.grid.DayLines().size());
}

void BM_LayoutWeekByDayParts(benchmark::State& state) { Layout(state, false); }
BENCHMARK(BM_LayoutWeekByDayParts)->Unit(benchmark::kMillisecond);

void BM_LayoutWeekOnOneTimeScale(benchmark::State& state) { Layout(state, true); }
BENCHMARK(BM_LayoutWeekOnOneTimeScale)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

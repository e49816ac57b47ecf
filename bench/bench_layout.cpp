// The programme grid's layout of a week in the summary, by day parts and on one time scale, at
// 250, 500 and 1000 channels (about 10 000 cells per 40 channels): cell bounds, tiles, day lines
// and scroll ranges, alone and with the cells and the filter pass made first.
// Then the search results' page of a week of 1000 channels, with about 130 000 matches, with one
// a channel and with none: what the main thread does from the data's change to the first page
// on screen (cells, filter, layout, the tiles in sight), and a step to the list's end.
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "grid/layouts/grid_drawing.h"
#include "grid/tiles/tile_layer.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>
#include <string>

namespace qv {
namespace {

constexpr int Days = 7;
constexpr TDateTime FirstDay = 46000.0;
constexpr TDateTime Minute = 1.0 / 1440;
constexpr int SearchChannels = 1000;

struct TWeekGrid {
  TChSetup channels;
  TVD data;
  TTVBrowserDataSet dataSet;
  TTVBrowser grid;

  // Every `keepEvery`-th broadcast of each channel's week, none for 0.
  TWeekGrid(int channelCount, int keepEvery) {
    test::LoadNumberedLineUp(channels, channelCount);
    for (int channel = 1; channel <= channelCount; ++channel) {
      TDateTime start = FirstDay;
      for (int i = 0; start < FirstDay + Days; ++i) {
        const TDateTime stop = start + (10 + (channel * 13 + i * 17) % 60) * Minute;
        if (keepEvery > 0 && i % keepEvery == 0) {
          auto dat = std::make_unique<TTVDat>();
          dat->ChannelId = channel;
          dat->Start = start;
          dat->Stop = stop;
          dat->Title = "Sendung " + std::to_string(i);
          dat->ShortDescription = "Die Kommissarin ermittelt in Folge " + std::to_string(i) + ".";
          data.Add(std::move(dat));
        }
        start = stop;
      }
    }
    dataSet.ParseColorSet(BuiltInColorSetLine);
    grid.SetDataSet(&dataSet);
    grid.SetDataSources(&data, &channels, nullptr);
    SetUpGridDrawing(grid);
    grid.resize(1920, 1080);
    grid.SetDateRange(FirstDay, FirstDay + Days);
  }
};

// Argument 1: 1 when the cells and their filter pass are made again each time, as a refresh of
// the data makes them.
void Layout(benchmark::State& state, bool synchronous) {
  TestApplication();
  TWeekGrid week(static_cast<int>(state.range(0)), 1);
  week.grid.SetOrderSynchron(synchronous);
  week.grid.EnsureLayout();
  for (auto _ : state) {
    if (state.range(1)) week.grid.RebuildView();
    week.grid.BuildLayout();
  }
  state.counters["cells"] = week.grid.VisibleCount();
  state.counters["tiles"] = static_cast<double>(static_cast<TTileLayer*>(week.grid.TileLayer())->Cache().Tiles().size());
  state.counters["dayLines"] = static_cast<double>(week.grid.DayLines().size());
}

void BM_LayoutWeekByDayParts(benchmark::State& state) { Layout(state, false); }
BENCHMARK(BM_LayoutWeekByDayParts)->Unit(benchmark::kMillisecond)->ArgsProduct({{250, 500, 1000}, {0, 1}});

void BM_LayoutWeekOnOneTimeScale(benchmark::State& state) { Layout(state, true); }
BENCHMARK(BM_LayoutWeekOnOneTimeScale)->Unit(benchmark::kMillisecond)->ArgsProduct({{250, 500, 1000}, {0, 1}});

// Argument: every how many broadcasts of a channel one matched (the first of each at 4500, beyond
// a week's number); 0 for no match.
void BM_SearchPageFirstPaint(benchmark::State& state) {
  TestApplication();
  TWeekGrid week(SearchChannels, static_cast<int>(state.range(0)));
  week.grid.SetPageStyle(TPageStyle::psSearch);
  week.grid.SetDateRange(FirstDay - 1, FirstDay + Days + 1);
  week.grid.show();
  QImage picture(week.grid.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    // What the host's end of update after the search does: the cells are made again.
    week.grid.BeginUpdate();
    week.grid.EndUpdate();
    week.grid.render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.counters["matches"] = week.grid.VisibleCount();
}
BENCHMARK(BM_SearchPageFirstPaint)->Unit(benchmark::kMillisecond)->Arg(2)->Arg(4500)->Arg(0);

// From the first page to the last one at once, as the End key and the scroll bar's end go.
void BM_SearchPageJumpToEnd(benchmark::State& state) {
  TestApplication();
  TWeekGrid week(SearchChannels, 2);
  week.grid.SetPageStyle(TPageStyle::psSearch);
  week.grid.SetDateRange(FirstDay - 1, FirstDay + Days + 1);
  week.grid.show();
  QImage picture(week.grid.size(), QImage::Format_RGB32);
  week.grid.render(&picture);
  for (auto _ : state) {
    week.grid.VertScrollBar().SetPosition(week.grid.RangeV());
    week.grid.render(&picture);
    state.PauseTiming();
    week.grid.VertScrollBar().SetPosition(0);
    week.grid.render(&picture);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SearchPageJumpToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

// The programme grid's tiles on a 1920 x 1080 window: every visible tile rendered from nothing
// (cold), and the same frame repainted from the rendered tiles (warm).
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "grid/tiles/tests/sample_grid.h"
#include "grid/tiles/tile_layer.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace qv {
namespace {

constexpr int Width = 1920, Height = 1080;
constexpr int ChannelCount = 12;
constexpr TDateTime Day = 46000.0;
constexpr TDateTime Minute = 1.0 / 1440;

// A day of broadcasts on every channel, 25 to 95 minutes long, with descriptions, genres and
// attributes, shown in the summary style from 18:00.
struct TFrame {
  TChSetup channels;
  TVD data;
  TTVBrowserDataSet dataSet;
  TTVBrowser grid;
  TTileLayer* layer = nullptr;
  TBitmap window{Width, Height, 24};

  TFrame() {
    test::LoadNumberedLineUp(channels, ChannelCount);
    for (int channel = 1; channel <= ChannelCount; ++channel) {
      TDateTime start = Day;
      for (int i = 0; start < Day + 1; ++i) {
        auto dat = std::make_unique<TTVDat>();
        dat->ChannelId = channel;
        dat->Start = start;
        start += (25 + (channel * 13 + i * 17) % 70) * Minute;
        dat->Stop = start;
        dat->Title = "Sendung " + std::to_string(i) + " auf Kanal " + std::to_string(channel) + " mit langem Titel";
        dat->ShortDescription = "Eine Beschreibung der Sendung, die über mehrere Zeilen läuft und am Ende gekürzt wird.";
        dat->GenreCode = static_cast<std::uint16_t>(i % 3 == 0 ? 205 : i % 3 == 1 ? 105 : 562);
        dat->Byte9 = static_cast<std::uint8_t>(i % 4 == 0 ? 1 | 32 : 0);
        data.Add(std::move(dat));
      }
    }
    dataSet.ParseColorSet(BuiltInColorSetLine);
    grid.SetDataSet(&dataSet);
    grid.SetDataSources(&data, &channels, nullptr);
    auto tiles = std::make_unique<TTileLayer>(grid);
    layer = tiles.get();
    layer->Drawer().SetPainter(TPageStyle::psSummary, test::SamplePainter);
    grid.SetTileLayer(std::move(tiles));
    grid.SetPageLayout(test::SampleLayout);
    grid.SetShowGenreBadges(true);
    grid.TextHDTV = "HD";
    grid.TextUTitel = "UT";
    grid.resize(Width, Height);
    grid.SetDateRange(Day, Day + 1);
    grid.EnsureLayout();
    grid.VertScrollBar().SetPosition(18 * 60 * test::SamplePixelsPerMinute);
  }

  void Paint() { layer->PaintRegion(window.Canvas(), TRegion({0, 0, Width, Height})); }
};

void BM_TilesColdFrame(benchmark::State& state) {
  TestApplication();
  TFrame frame;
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
  TFrame frame;
  frame.Paint();
  for (auto _ : state) frame.Paint();
  state.counters["tiles"] = frame.grid.GetRenderedTileCount();
}
BENCHMARK(BM_TilesWarmFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

#pragma once
// A programme grid of 12 channels on a 1920 x 1080 window, filled with broadcasts of 25 to 95
// minutes (descriptions, genres, attributes) over some days from midnight, in the summary
// style with the stand-in layout and painter, laid out and shown from 18:00 of the first day.
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "grid/tiles/tests/sample_grid.h"
#include "grid/tiles/tile_layer.h"
#include "platform/gui/bitmap.h"

#include <memory>
#include <string>

namespace qv::bench {

constexpr int FrameWidth = 1920, FrameHeight = 1080;
constexpr int FrameChannels = 12;
constexpr TDateTime FrameDay = 46000.0;
constexpr TDateTime FrameMinute = 1.0 / 1440;

struct TGridFrame {
  TChSetup channels;
  TVD data;
  TTVBrowserDataSet dataSet;
  TTVBrowser grid;
  TTileLayer* layer = nullptr;
  TBitmap window{FrameWidth, FrameHeight, 24};

  explicit TGridFrame(int days = 1) {
    std::vector<test::TChannelSpec> specs;
    std::string group = "group=[Alle]=";
    for (int i = 1; i <= FrameChannels; ++i) {
      specs.push_back({i, 100 + i, "Sender " + std::to_string(i), 49, 18, "DE"});
      group += std::to_string(i) + ";";
    }
    TMemoryStream stream(test::ChannelFile(specs));
    channels.LoadFromStream(&stream);
    channels.LoadGroups({group});
    channels.SelectGroup(0);
    for (int channel = 1; channel <= FrameChannels; ++channel) {
      TDateTime start = FrameDay;
      for (int i = 0; start < FrameDay + days; ++i) {
        auto dat = std::make_unique<TTVDat>();
        dat->ChannelId = channel;
        dat->Start = start;
        start += (25 + (channel * 13 + i * 17) % 70) * FrameMinute;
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
    grid.resize(FrameWidth, FrameHeight);
    grid.SetDateRange(FrameDay, FrameDay + days);
    grid.EnsureLayout();
    grid.VertScrollBar().SetPosition(18 * 60 * test::SamplePixelsPerMinute);
  }

  // The paint loop over the whole window, onto a bitmap of its own.
  void Paint() { layer->PaintRegion(window.Canvas(), TRegion({0, 0, FrameWidth, FrameHeight})); }
};

}  // namespace qv::bench

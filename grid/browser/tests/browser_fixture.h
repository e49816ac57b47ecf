#pragma once
// What the grid-control tests share: the cell tests' line-up and broadcasts, a data set with two
// colour sets, and a tile layer that records what the grid asks of it and paints its tiles as
// plain rectangles.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/browser/tv_browser.h"
#include "grid/cells/tests/cell_fixture.h"
#include "platform/core/clock.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "platform/gui/text_measure.h"

namespace qv::test {

// A tile of the recording layer; the grid sees it only as a TCachesite pointer.
struct TFakeTile {
  TRect Bounds;
  bool Rendered = false;
};

class TRecordingTileLayer : public TGridTileLayer {
public:
  std::vector<std::unique_ptr<TFakeTile>> tiles;
  std::vector<std::uint8_t> commands;
  std::vector<const TCachesite*> dropped;  // single tiles whose picture was dropped
  int paints = 0;
  // Paints the rendered tiles' bounds in this colour.
  TColor tileColor = clNone;

  static TFakeTile* Fake(TCachesite* site) { return reinterpret_cast<TFakeTile*>(site); }
  static TCachesite* Site(TFakeTile* tile) { return reinterpret_cast<TCachesite*>(tile); }

  TCachesite* TileCache(std::uint8_t command, TCachesite* tile) override {
    commands.push_back(command);
    if (command == tcFreeAll) tiles.clear();
    if (command == tcDropPicture && tile) dropped.push_back(tile);
    if (command == tcNew) return NewTile({});
    return tile;
  }
  TCachesite* NewTile(const TRect& bounds) override {
    tiles.push_back(std::make_unique<TFakeTile>(TFakeTile{bounds, true}));
    return Site(tiles.back().get());
  }
  bool HoldsTile(const TCachesite* tile) const override {
    for (const auto& t : tiles)
      if (Site(t.get()) == tile) return true;
    return false;
  }
  void PaintTiles(TCanvas& canvas, const TRegion&) override {
    ++paints;
    if (tileColor == clNone) return;
    canvas.Brush = {tileColor, TBrushStyle::bsSolid};
    for (const auto& t : tiles) canvas.FillRect(t->Bounds);
  }
  int GetRenderedTileCount() const override { return static_cast<int>(tiles.size()); }
  std::int64_t GetTileCacheBytes() const override { return 0; }
  int Count(std::uint8_t command) const {
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
  }
};

class BrowserTest : public CellTest {
protected:
  void SetUp() override {
    CellTest::SetUp();
    dataSet_.LoadColorSets({"ID=1;Name=Hell;GroundAll=$00F0E0D0;GroundCell=clWhite;Txt=clBlack;",
                            "ID=2;Name=Dunkel;GroundAll=clNavy;GroundCell=$00303030;Txt=clWhite;"});
    dataSet_.SelectColorSet(1);
  }

  // A grid bound in the hosts' order, with a recording tile layer.
  std::unique_ptr<TTVBrowser> MakeGrid(TVD* data, TUser* user = nullptr) {
    auto grid = std::make_unique<TTVBrowser>();
    auto layer = std::make_unique<TRecordingTileLayer>();
    auto* raw = layer.get();
    grid->SetTileLayer(std::move(layer));
    layers_[grid.get()] = raw;
    grid->BeginUpdate();
    grid->SetDataSet(&dataSet_);
    grid->SetDataSources(data, &channels_, user);
    grid->SetRemarkQueries(&marks_);
    grid->SetDateRange(Day, Day + 1);
    grid->EndUpdate();
    return grid;
  }
  TRecordingTileLayer& Layer(TTVBrowser& grid) { return *layers_.at(&grid); }

  QApplication& app_ = TestApplication();
  ScopedFixedFontMetrics metrics_;
  // Noon of the test day, so that "now" lies inside it whatever the zone.
  ScopedClockOverride clock_{{[] { return DateTimeToUnixMilliseconds(Day + 0.5); }, [] { return std::int64_t{0}; }}};
  TTVBrowserDataSet dataSet_;
  TFakeMarks marks_;
  std::map<TTVBrowser*, TRecordingTileLayer*> layers_;
};

}  // namespace qv::test

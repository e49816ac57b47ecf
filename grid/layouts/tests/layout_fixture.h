#pragma once
// A grid on the small line-up (channels 1, 2 and 3) with the real tile layer and the page
// layouts installed, fixed font metrics so that a title line is exactly as high as asked, and a
// measuring stand-in painter: a cell measures 30 pixels plus 2 per letter of its title, and the
// size classes it was measured with are kept.
#include <vector>

#include "grid/drawing/tests/grid_fixture.h"
#include "grid/layouts/page_layouts.h"
#include "grid/tiles/cache_site.h"
#include "grid/tiles/tile_layer.h"
#include "platform/gui/text_measure.h"

namespace qv::test {

class LayoutTest : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    auto layer = std::make_unique<TTileLayer>(*grid_);
    layer_ = layer.get();
    grid_->SetTileLayer(std::move(layer));
    InstallPageLayouts(*grid_, *layer_);
    for (TPageStyle style : {TPageStyle::psDetail, TPageStyle::psFavor, TPageStyle::psSingle})
      layer_->Drawer().SetPainter(style, [this](TCellContext& c) {
        if (!c.Dat) return;
        measuredClasses_.push_back(c.SizeClass);
        c.Height = 30 + 2 * static_cast<int>(c.Dat->Title.size());
      });
    grid_->resize(800, 600);
    SetTitleTextHeight(15);
  }

  // FontTitel made so that "Ä" is `height` pixels high (a title line of height + 5).
  void SetTitleTextHeight(int height) {
    TFont font = grid_->FontTitel();
    font.Height = -height;
    grid_->SetFontTitel(font);
  }
  void LayOut(TPageStyle style) {
    grid_->SetPageStyle(style);
    grid_->EnsureLayout();
  }
  const TCell& CellOf(const TTVDat* dat) const {
    for (const auto& cell : grid_->Cells())
      if (cell->Dat == dat) return *cell;
    throw std::logic_error("no cell");
  }
  const TTileCache::TTiles& Tiles() const { return layer_->Cache().Tiles(); }
  bool HasTile(const TRect& bounds) const {
    for (const auto& tile : Tiles())
      if (tile->Bounds == bounds) return true;
    return false;
  }
  int PlacedCells() const {
    int placed = 0;
    for (const auto& cell : grid_->Cells()) placed += cell->Tile != nullptr;
    return placed;
  }

  ScopedFixedFontMetrics fixed_;
  TTileLayer* layer_ = nullptr;
  std::vector<std::uint8_t> measuredClasses_;
};

}  // namespace qv::test

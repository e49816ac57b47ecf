#include "grid/tiles/tile_layer.h"

#include "grid/drawing/tests/grid_fixture.h"
#include "grid/tiles/tests/sample_grid.h"
#include "platform/gui/text_measure.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qv {
namespace {

using test::Day;
using test::Hour;

class TileLayerTest : public test::GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    auto layer = std::make_unique<TTileLayer>(*grid_);
    layer_ = layer.get();
    layer_->Drawer().SetPainter(TPageStyle::psSummary, test::SamplePainter);
    grid_->SetTileLayer(std::move(layer));
    grid_->SetPageLayout(test::SampleLayout);
    grid_->resize(420, 300);
    // Three columns of twelve hours from 18:00, 120 pixels an hour: a tile of 9 hours and one
    // of 3 in each.
    for (std::int32_t channel = 1; channel <= 3; ++channel)
      for (int hour = 18; hour < 30; ++hour)
        Add(channel, Day + hour * Hour, Day + (hour + 1) * Hour, "Sendung " + std::to_string(hour));
    grid_->SetDateRange(Day, Day + 2);
    grid_->RebuildView();
  }
  // The window's picture with the viewport's content at (0, 0), the frame cut away.
  QImage Paint() {
    const QImage whole = RenderWidget(*grid_);
    return whole.copy(QRect(grid_->viewport()->pos(), grid_->viewport()->size()));
  }
  // Laid out and scrolled to 18:00, where the broadcasts begin.
  void ShowEvening() {
    grid_->EnsureLayout();
    grid_->VertScrollBar().SetPosition(18 * 60 * 2);
    ASSERT_EQ(grid_->VertScrollBar().Position(), 18 * 60 * 2);
  }
  // The first column's evening tile: nine cells of an hour.
  TCachesite& EveningTile() const { return *layer_->Cache().Tiles().front(); }
  // Its picture rendered at once, and the tile left without one.
  QImage EveningTileAtOnce() {
    layer_->RenderTile(EveningTile());
    QImage picture = EveningTile().Bitmap->Image().copy();
    layer_->TileCache(tcDropPicture, &EveningTile());
    return picture;
  }
  int TilesMeeting(const TRect& view) const {
    int count = 0;
    for (const auto& tile : layer_->Cache().Tiles()) count += RectsMeet(tile->Bounds, view);
    return count;
  }

  ScopedFixedFontMetrics fixed_;
  TTileLayer* layer_ = nullptr;
};

TEST_F(TileLayerTest, RendersAndCopiesOnlyTheTilesInTheDamagedArea) {
  ShowEvening();
  const QImage picture = Paint();
  SaveSnapshot(picture, "grid_tiles_summary");
  const int h = grid_->HorzScrollBar().Position(), v = grid_->VertScrollBar().Position();
  ASSERT_EQ(layer_->Cache().Tiles().size(), 6u);
  const TRect view{h, v, h + grid_->viewport()->width(), v + grid_->viewport()->height()};
  EXPECT_EQ(grid_->GetRenderedTileCount(), TilesMeeting(view));
  // The first cell's time strip and ground were copied to the window.
  const TCell* first = nullptr;
  for (const auto& cell : grid_->Cells())
    if (cell->Score > 0 && (!first || cell->Dat->Start < first->Dat->Start)) first = cell.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(SamplePixel(picture, first->Bounds.Left - h + grid_->TimeTextLeft() + 2, first->Bounds.Bottom - v - 3),
            Colors().GroundCell);

  // A repaint of a small area renders just the tiles that meet it.
  layer_->TileCache(tcDropPicture, nullptr);
  TBitmap target(grid_->viewport()->width(), grid_->viewport()->height(), 24);
  layer_->PaintRegion(target.Canvas(), TRegion({5, 5, 20, 20}));
  EXPECT_EQ(grid_->GetRenderedTileCount(), TilesMeeting({h + 5, v + 5, h + 20, v + 20}));
  EXPECT_EQ(target.Canvas().Pixel(10, 10), SamplePixel(picture, 10, 10));
  EXPECT_EQ(target.Canvas().Pixel(30, 30), clWhite);  // outside the region nothing is copied
  EXPECT_FALSE(target.Canvas().ClipRegion().has_value());

  // Repainting a cell drops only its tile's picture.
  const int rendered = grid_->GetRenderedTileCount();
  grid_->RepaintCell(*const_cast<TCell*>(first));
  EXPECT_EQ(grid_->GetRenderedTileCount(), rendered - 1);
}

TEST_F(TileLayerTest, WithoutShownCellsNoTileIsCopied) {
  grid_->SetDateRange(Day + 5, Day + 6);
  int refreshed = 0;
  grid_->OnScreenRefreshed = [&](QObject*) { ++refreshed; };
  Paint();
  EXPECT_EQ(grid_->VisibleCount(), 0);
  EXPECT_EQ(grid_->GetRenderedTileCount(), 0);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(TileLayerTest, APainterThatFailsLeavesAnErrorTileAndTheRestIsDrawn) {
  layer_->Drawer().SetPainter(TPageStyle::psSummary, [](TCellContext& c) {
    if (c.Dat && c.Dat->ChannelId == 2) throw std::runtime_error("painter broke");
    test::SamplePainter(c);
  });
  ShowEvening();
  const QImage picture = Paint();
  SaveSnapshot(picture, "grid_tiles_error");
  const int h = grid_->HorzScrollBar().Position(), v = grid_->VertScrollBar().Position();
  const int extent = grid_->CellExtent();
  // The failed column's tile shows "Error occured" in red on a fresh picture.
  EXPECT_EQ(SamplePixel(picture, extent - h + 2, v - v + 4), clRed);
  EXPECT_EQ(SamplePixel(picture, extent - h + 2, 100), clWhite);
  // Its neighbours are drawn.
  EXPECT_EQ(SamplePixel(picture, 2, 100), SamplePixel(picture, 2 * extent - h + 2, 100));
  EXPECT_NE(SamplePixel(picture, 2, 100), clWhite);
  // Rendered all the same: the next paint does not try again.
  const int rendered = grid_->GetRenderedTileCount();
  Paint();
  EXPECT_EQ(grid_->GetRenderedTileCount(), rendered);
}

TEST_F(TileLayerTest, MissingDataSourcesGiveTheirErrorLines) {
  TCachesite* tile = layer_->NewTile({0, 0, 200, 50});
  grid_->SetDataSources(&data_, nullptr, nullptr);
  layer_->RenderTile(*tile);
  ASSERT_TRUE(tile->Rendered);
  TCanvas& canvas = tile->Bitmap->Canvas();
  EXPECT_EQ(canvas.Pixel(2, 4), clRed);   // "Error occured"
  EXPECT_EQ(canvas.Pixel(2, 19), clRed);  // "no FSD"
  EXPECT_EQ(canvas.Pixel(2, 34), clWhite);
}

TEST_F(TileLayerTest, ATileLargerThanABitmapCanBeGetsAnErrorPictureOfItsHead) {
  for (const TRect bounds : {TRect{0, 0, 200, TBitmap::MaxSide + 1}, TRect{0, 0, TBitmap::MaxSide + 1, 26},
                             TRect{0, 0, 10000, 10000}}) {
    TCachesite* tile = layer_->NewTile(bounds);
    layer_->RenderTile(*tile);
    ASSERT_TRUE(tile->Rendered);
    ASSERT_TRUE(tile->Bitmap);
    EXPECT_LE(tile->Bitmap->Width(), grid_->width());
    EXPECT_LE(tile->Bitmap->Height(), 48);
    EXPECT_EQ(tile->Bitmap->Canvas().Pixel(2, 4), clRed);  // "Error occured"
  }
}

TEST_F(TileLayerTest, DebugModeCrossesEveryTileAndShowsTheFigures) {
  grid_->SetDebugMode(true);
  ShowEvening();
  const QImage picture = Paint();
  SaveSnapshot(picture, "grid_tiles_debug");
  const TCachesite& tile = *layer_->Cache().Tiles().front();
  const int h = grid_->HorzScrollBar().Position(), v = grid_->VertScrollBar().Position();
  ASSERT_TRUE(tile.Rendered);
  // On the diagonal from the tile's top-left corner, within a pixel.
  const int dy = 200, dx = dy * RectWidth(tile.Bounds) / RectHeight(tile.Bounds);
  const int x = tile.Bounds.Left - h + dx, y = tile.Bounds.Top - v + dy;
  EXPECT_TRUE(SamplePixel(picture, x - 1, y) == Colors().Txt || SamplePixel(picture, x, y) == Colors().Txt ||
              SamplePixel(picture, x + 1, y) == Colors().Txt);
  EXPECT_EQ(SamplePixel(picture, tile.Bounds.Left - h + 2, tile.Bounds.Top - v + 16), Colors().Txt);  // the byte count
}

TEST_F(TileLayerTest, IdleTrimFollowsThePlatformPolicy) {
  Paint();
  for (const auto& tile : layer_->Cache().Tiles())
    if (!tile->Rendered) layer_->RenderTile(*tile);
  const int all = static_cast<int>(layer_->Cache().Tiles().size());
  ASSERT_EQ(grid_->GetRenderedTileCount(), all);
  layer_->TileCache(tcTrim, nullptr);
  const int h = grid_->HorzScrollBar().Position(), v = grid_->VertScrollBar().Position();
  const TRect view{h, v, h + grid_->width(), v + grid_->height()};
  // Below 80 pictures the NT policy keeps them all; the other keeps only those in sight.
  EXPECT_EQ(grid_->GetRenderedTileCount(), grid_->Platform() == tpKeepEighty ? all : TilesMeeting(view));
}

TEST_F(TileLayerTest, IdlePassesRenderAheadOfTheViewNearestFirstAndThenStop) {
  grid_->show();
  ShowEvening();
  Paint();
  const int inSight = grid_->GetRenderedTileCount();
  if (grid_->Platform() != tpKeepEighty) {  // the other policies keep no picture out of sight
    EXPECT_FALSE(layer_->Ahead().RenderNext());
    return;
  }
  const TRect area = layer_->Ahead().Area();
  const int h = grid_->HorzScrollBar().Position(), v = grid_->VertScrollBar().Position();
  // A resting view: a screen above and below.
  EXPECT_EQ(area.Top, v - grid_->height());
  EXPECT_EQ(area.Bottom, v + 2 * grid_->height());
  EXPECT_EQ(area.Left, h);
  int passes = 0;
  while (layer_->Ahead().RenderNext()) ++passes;
  EXPECT_EQ(passes, TilesMeeting(area) - inSight);
  EXPECT_EQ(grid_->GetRenderedTileCount(), TilesMeeting(area));
  for (const auto& tile : layer_->Cache().Tiles()) EXPECT_EQ(tile->Rendered, RectsMeet(tile->Bounds, area));

  // A motion down: its path and a screen beyond its target, nothing above.
  grid_->SoftScrollToY(v + 50);
  const TRect moving = layer_->Ahead().Area();
  grid_->StopSoftScroll();
  EXPECT_EQ(moving.Top, v);
  EXPECT_EQ(moving.Bottom, grid_->SoftTarget().Y + 2 * grid_->height());
}

// During a motion an idle pass keeps out of the way of the next step: when that step is due
// (here late, as its pacing thread is held), the pass renders nothing and waits; right after a
// step it renders again.
TEST_F(TileLayerTest, IdlePassDuringAMotionWaitsForADueStep) {
  grid_->show();
  ShowEvening();
  Paint();
  if (grid_->Platform() != tpKeepEighty) return;  // nothing is rendered ahead there
  grid_->SetUseSoftMotion(true);
  grid_->SoftScrollToY(grid_->VertScrollBar().Position() + 600);
  grid_->SoftScrollStep();
  ASSERT_NE(grid_->SoftAxes(), 0);
  const int before = grid_->GetRenderedTileCount();
  std::this_thread::sleep_until(grid_->NextStepDue() + std::chrono::milliseconds(1));
  EXPECT_TRUE(layer_->Ahead().RenderNext());
  EXPECT_EQ(grid_->GetRenderedTileCount(), before);
  grid_->SoftScrollStep();
  EXPECT_TRUE(layer_->Ahead().RenderNext());
  EXPECT_EQ(grid_->GetRenderedTileCount(), before + 1);
  grid_->StopSoftScroll();
}

// A TGoOn that lets `cells` more cells be drawn and then refuses.
TGoOn Allowing(int cells) {
  return [cells]() mutable { return cells-- > 0; };
}

// However a tile's rendering is cut into pieces, the pieces add up to the picture rendered at
// once; a begun tile does not count as rendered, and a picture dropped meanwhile starts afresh.
TEST_F(TileLayerTest, ATileRenderedInPiecesGetsThePictureRenderedAtOnce) {
  ShowEvening();
  const QImage atOnce = EveningTileAtOnce();
  ASSERT_FALSE(atOnce.isNull());
  int cellsDrawn = 0;
  layer_->Drawer().SetPainter(TPageStyle::psSummary, [&](TCellContext& c) {
    cellsDrawn += c.Cell != nullptr;
    test::SamplePainter(c);
  });
  const std::vector<std::vector<int>> plans{{0}, {0, 0, 1}, {1, 3, 4}, {8}, {2, 2, 2, 2}};
  for (const std::vector<int>& plan : plans) {
    SCOPED_TRACE(::testing::PrintToString(plan));
    cellsDrawn = 0;
    for (const int cells : plan) {
      EXPECT_FALSE(layer_->RenderTile(EveningTile(), Allowing(cells)));
      EXPECT_FALSE(EveningTile().Rendered);
      EXPECT_EQ(grid_->GetRenderedTileCount(), 0);
    }
    EXPECT_TRUE(layer_->RenderTile(EveningTile(), Allowing(9)));
    ASSERT_TRUE(EveningTile().Rendered);
    EXPECT_EQ(cellsDrawn, 9);  // each piece went on where the last one stopped
    EXPECT_EQ(EveningTile().Bitmap->Image(), atOnce);
    layer_->TileCache(tcDropPicture, &EveningTile());
  }

  // Dropped half-way (its broadcast changed, say): no trace of the first pieces is left.
  EXPECT_FALSE(layer_->RenderTile(EveningTile(), Allowing(4)));
  layer_->TileCache(tcDropPicture, &EveningTile());
  EXPECT_FALSE(EveningTile().CellsDone);
  EXPECT_FALSE(EveningTile().Bitmap);
  EXPECT_TRUE(layer_->RenderTile(EveningTile()));
  EXPECT_EQ(EveningTile().Bitmap->Image(), atOnce);
}

// A tile the idle passes began and could not finish before a step shows on the window as if it
// had been rendered at once: the paint goes on with it.
TEST_F(TileLayerTest, APaintFinishesABegunTileAsItWouldBeRenderedAtOnce) {
  ShowEvening();
  const QImage whole = Paint();
  layer_->TileCache(tcDropPicture, nullptr);
  ASSERT_FALSE(layer_->RenderTile(EveningTile(), Allowing(2)));
  EXPECT_EQ(Paint(), whole);
  EXPECT_TRUE(EveningTile().Rendered);
}

// The idle passes go on with a tile begun before, nearest first like any other: one more pass
// finishes it, with the picture it would have had at once.
TEST_F(TileLayerTest, IdlePassesGoOnWithABegunTile) {
  grid_->show();
  ShowEvening();
  if (grid_->Platform() != tpKeepEighty) return;  // nothing is rendered ahead there
  const QImage atOnce = EveningTileAtOnce();
  Paint();
  const int inSight = grid_->GetRenderedTileCount();
  const TRect area = layer_->Ahead().Area();
  // The evening tile, in sight, begun again as a pass cut short would leave it.
  layer_->TileCache(tcDropPicture, &EveningTile());
  ASSERT_FALSE(layer_->RenderTile(EveningTile(), Allowing(3)));
  int passes = 0;
  while (layer_->Ahead().RenderNext()) ++passes;
  EXPECT_EQ(passes, TilesMeeting(area) - inSight + 1);
  for (const auto& tile : layer_->Cache().Tiles()) EXPECT_EQ(tile->Rendered, RectsMeet(tile->Bounds, area));
  EXPECT_EQ(EveningTile().Bitmap->Image(), atOnce);
}

}  // namespace
}  // namespace qv

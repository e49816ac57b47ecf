#pragma once
// The tile cache and paint loop of one programme grid: owns the grid's tiles, renders them on
// demand with the page style's cell painter and copies them onto the window, then draws the
// hover title box over them. Set on the grid with TTVBrowser::SetTileLayer.
#include "grid/browser/grid_tile_layer.h"
#include "grid/tiles/cell_drawer.h"
#include "grid/tiles/render_ahead.h"
#include "grid/tiles/tile_cache.h"
#include "grid/tiles/tile_renderer.h"
#include "platform/gui/region.h"

namespace qv {

class TTileLayer : public TGridTileLayer {
public:
  explicit TTileLayer(TTVBrowser& grid)
      : grid_(grid), drawer_(grid), ahead_(grid, cache_, [this](TCachesite& tile, const TGoOn& goOn) { return RenderTile(tile, goOn); }) {}

  TCachesite* TileCache(std::uint8_t Command, TCachesite* Tile) override;
  TCachesite* NewTile(const TRect& Bounds) override { return cache_.New(Bounds); }
  bool HoldsTile(const TCachesite* Tile) const override { return cache_.Holds(Tile); }
  void PaintTiles(TCanvas& Canvas, const TRegion& Update) override { PaintRegion(Canvas, Update); }
  int GetRenderedTileCount() const override { return cache_.RenderedCount(); }
  std::int64_t GetTileCacheBytes() const override { return cache_.Bytes(); }

  // The paint loop over a region of the window (client coordinates).
  void PaintRegion(TCanvas& Canvas, const TRegion& Region);
  // What is left of the tile's picture; with GoOn in pieces (see RenderTile of the renderer).
  bool RenderTile(TCachesite& Tile, const TGoOn& GoOn = {});

  // The painters by page style and of the day lines; the layouts measure cells with it.
  TCellDrawer& Drawer() { return drawer_; }
  const TTileCache& Cache() const { return cache_; }
  // The idle rendering ahead of the view, started by every paint.
  TRenderAhead& Ahead() { return ahead_; }

private:
  // The box over a cut title that shows it whole.
  void DrawExtraTitle(TCanvas& Canvas);

  TTVBrowser& grid_;
  TCellDrawer drawer_;
  TTileCache cache_;
  TRenderAhead ahead_;
};

}  // namespace qv

/*
 * Connects the grid to its tile cache, renderer and idle rendering. A paint first has the grid
 * supply tiles for the painted area, then renders and copies them, schedules the work ahead and
 * draws the title box last. Tiles live in content coordinates and the window in client
 * coordinates, so the scroll position is added on the way to the cache and subtracted on the way
 * back.
 */
#include "grid/tiles/tile_layer.h"

#include "foundation/graphics/color_math.h"
#include "grid/browser/extra_title_line.h"
#include "grid/tiles/paint_loop.h"
#include "grid/tiles/tile_renderer.h"
#include "grid/drawing/text_cut.h"

namespace qv {

// What comes back depends on the command: the new or prepared tile, the tile passed in for
// tcDropPicture, otherwise null.
TCachesite* TTileLayer::TileCache(std::uint8_t Command, TCachesite* Tile) {
  switch (Command) {
    case tcFreeAll: cache_.FreeAll(); return nullptr;
    case tcPrepare: return cache_.Prepare(Tile);
    case tcDropPicture: cache_.DropPicture(Tile); return Tile;
    case tcNew: return cache_.New({});
    case tcTrim: {
      // Scrolled to 300 in a grid 800 wide, the visible span is 300 to 1100.
      const int h = grid_.HorzScrollBar().Position(), v = grid_.VertScrollBar().Position();
      cache_.Trim({h, v, h + grid_.width(), v + grid_.height()}, grid_.Platform());
      return nullptr;
    }
    default: return nullptr;
  }
}

// The qualifier is needed: the member's name hides the free function's.
bool TTileLayer::RenderTile(TCachesite& Tile, const TGoOn& GoOn) { return qv::RenderTile(grid_, cache_, drawer_, Tile, GoOn); }

void TTileLayer::PaintRegion(TCanvas& Canvas, const TRegion& Region) {
  if (!grid_.Data()) return;
  if (grid_.VisibleCount() > 0) {
    const TPoint scroll{grid_.HorzScrollBar().Position(), grid_.VertScrollBar().Position()};
    const TRect painted = Region.Bounds();
    // Must come before the paint loop, which finds its tiles in the cache.
    grid_.SupplyTiles({painted.Left + scroll.X, painted.Top + scroll.Y, painted.Right + scroll.X, painted.Bottom + scroll.Y});
    PaintTileRegion(Canvas, cache_, scroll, Region, [this](TCachesite& tile) { RenderTile(tile); });
    ahead_.Schedule();
  }
  DrawExtraTitle(Canvas);
}

// Drawn on the window's canvas and not into a tile, so no tile picture has to be rendered again
// when the box goes.
void TTileLayer::DrawExtraTitle(TCanvas& Canvas) {
  const TExtraTitelLine* box = grid_.ExtraTitle();
  const TColorSet* set = grid_.GetColorSet();
  if (!box || !set) return;
  const int h = grid_.HorzScrollBar().Position(), v = grid_.VertScrollBar().Position();
  const TRect r{box->Bounds.Left - h, box->Bounds.Top - v, box->Bounds.Right - h, box->Bounds.Bottom - v};
  Canvas.Font = grid_.FontTitel();
  TColor ground = set->GroundCell;
  if (box->Cell && box->Cell == grid_.ActiveNavCell()) ground = BlendColors(ground, set->FocusGrnd, 20);
  Canvas.Brush = {ground, TBrushStyle::bsSolid};
  Canvas.Pen = {set->Txt, 1, TPenStyle::psSolid};
  Canvas.Font.Color = set->Txt;
  Canvas.RoundRect(r, 4, 4);
  const std::string title = box->Cell && box->Cell->Dat ? box->Cell->Dat->Title : std::string();
  DrawTextCut(Canvas, r.Left + 5, r.Top + 1, RectWidth(r), title, set->Txt, grid_.SearchTerms, grid_.SearchTermsExact);
}

}  // namespace qv

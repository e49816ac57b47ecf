#include "grid/tiles/tile_renderer.h"

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "grid/drawing/text_cut.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace qv {
namespace {

// Tall enough for the heading and two lines under it.
constexpr int ErrorPictureHeight = 48;

// A line of the error picture under its heading.
struct TErrorLine {
  int y;
  std::string text;
};

void DrawErrorTile(TTVBrowser& grid, TCanvas& canvas, const std::vector<TErrorLine>& lines) {
  const int width = grid.width();
  DrawTextCut(canvas, 0, 0, width, "Error occured", clRed);
  for (const TErrorLine& line : lines) DrawTextCut(canvas, 0, line.y, width, line.text, clRed);
}

TRect InTile(const TCachesite& tile, const TRect& r) {
  const TRect& at = tile.Bounds;
  return {r.Left - at.Left, r.Top - at.Top, r.Right - at.Left, r.Bottom - at.Top};
}

// The tile's cells from where its renderer stopped, while goOn lets it; whether all are done.
bool DrawCells(TTVBrowser& grid, const TCellDrawer& drawer, TCachesite& tile, const TGoOn& goOn) {
  TCanvas& canvas = tile.Bitmap->Canvas();
  std::size_t& done = *tile.CellsDone;
  std::size_t index = 0;
  bool stopped = false;
  grid.ForEachCellOfTile(tile, [&](TCell& cell) {
    if (stopped || index++ < done) return;
    if (cell.Score != 0) {
      if (goOn && !goOn()) {
        stopped = true;
        return;
      }
      drawer.DrawCell(canvas, &cell, InTile(tile, cell.Bounds), cell.SizeClass, false);
    }
    done = index;
  });
  return !stopped;
}

// The day lines that cross the tile and, in debug mode, the cache figures over its cells.
void DrawOverCells(TTVBrowser& grid, const TTileCache& cache, const TCellDrawer& drawer, TCachesite& tile) {
  TCanvas& canvas = tile.Bitmap->Canvas();
  const TRect& at = tile.Bounds;
  if (drawer.DrawDayLine) {
    const std::vector<TDayline>& lines = grid.DayLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (RectsMeet(lines[i].Bounds, at)) drawer.DrawDayLine({-at.Left, -at.Top}, canvas, static_cast<int>(i), lines[i].Bounds);
  }
  if (!grid.DebugMode()) return;
  const TColorSet* set = grid.GetColorSet();
  canvas.Pen = {set ? set->Txt : clBlack, 1, TPenStyle::psSolid};
  const int w = tile.Bitmap->Width(), h = tile.Bitmap->Height();
  canvas.MoveTo(0, 0);
  canvas.LineTo(w, h);
  canvas.MoveTo(w, 0);
  canvas.LineTo(0, h);
  canvas.Font = grid.FontDescription();
  canvas.TextOut(0, 0, std::to_string(cache.IndexOf(&tile)) + " of " + std::to_string(cache.Tiles().size()));
  canvas.TextOut(0, 14, std::to_string(cache.Bytes()) + " Bytes all");
}

}  // namespace

bool RenderTile(TTVBrowser& grid, TTileCache& cache, const TCellDrawer& drawer, TCachesite& tile, const TGoOn& goOn) {
  std::vector<TErrorLine> reasons;
  if (!grid.Channels()) reasons.push_back({15, "no FSD"});
  if (!grid.Data()) reasons.push_back({30, "no FDM"});
  const bool begun = tile.CellsDone && reasons.empty();
  if (!begun) {
    try {
      cache.Prepare(&tile);
    } catch (const std::length_error& error) {
      // Room for the error lines only; the rest of the tile keeps the window's background.
      WriteLog(LogWarning, std::string("Grid tile not drawn: ") + error.what());
      cache.PrepareCut(tile, {grid.width(), ErrorPictureHeight});
      reasons.assign({{15, error.what()}});
    }
  }
  if (reasons.empty()) {
    try {
      if (!begun) {
        drawer.DrawCell(tile.Bitmap->Canvas(), nullptr, {0, 0, tile.Bitmap->Width(), tile.Bitmap->Height()}, 0, false);
        tile.CellsDone = 0;
      }
      if (!DrawCells(grid, drawer, tile, goOn)) return false;
      DrawOverCells(grid, cache, drawer, tile);
    } catch (const std::exception& error) {
      // What was drawn before the failure is thrown away; the rest of the grid still paints.
      WriteLog(LogWarning, std::string("Grid tile not drawn: ") + error.what());
      cache.Prepare(&tile);
      reasons.push_back({15, error.what()});
    }
  }
  if (!reasons.empty()) DrawErrorTile(grid, tile.Bitmap->Canvas(), reasons);
  tile.Bitmap->Dormant();
  tile.Rendered = true;
  tile.CellsDone.reset();
  return true;
}

}  // namespace qv

#pragma once
// A simple column layout and cell painter made of the grid's drawing routines, for exercising
// the tile cache, the renderer and the paint loop before the page styles' own ones exist.
#include <algorithm>
#include <map>
#include <vector>

#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "grid/browser/tv_browser.h"
#include "grid/drawing/attribute_icons.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/text_block.h"
#include "grid/drawing/text_cut.h"
#include "grid/tiles/cache_site.h"

namespace qv::test {

constexpr int SamplePixelsPerMinute = 2;
constexpr int SampleMinCellHeight = 40;
// A column's tile is closed once it is higher than this.
constexpr int SampleTileHeight = 1000;

// One column per channel of the current group, CellExtent wide; a cell starts 2 pixels a minute
// below FromDate and is as high as its duration (40 at least); tiles per column up to 1000 high.
inline void SampleLayout(TTVBrowser& grid) {
  std::map<int, std::vector<TCell*>> columns;
  for (const auto& cell : grid.Cells()) {
    if (cell->Score == 0 || !cell->Dat) continue;
    const int column = grid.Channels()->IndexInCurrentGroup(cell->Dat->ChannelId);
    if (column < 0) continue;
    const int left = column * grid.CellExtent();
    const int top = static_cast<int>((cell->Dat->Start - grid.FromDate()) * 24 * 60 * SamplePixelsPerMinute);
    const int height = std::max(SampleMinCellHeight, static_cast<int>((cell->Dat->GetEndTime() - cell->Dat->Start) * 24 * 60 * SamplePixelsPerMinute));
    cell->Bounds = {left, top, left + grid.CellExtent(), top + height};
    columns[column].push_back(cell.get());
  }
  int right = 0, bottom = 0;
  for (auto& [column, cells] : columns) {
    std::size_t first = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const bool last = i + 1 == cells.size();
      if (!last && cells[i]->Bounds.Bottom - cells[first]->Bounds.Top <= SampleTileHeight) continue;
      TRect bounds = cells[first]->Bounds;
      for (std::size_t j = first; j <= i; ++j) bounds.Bottom = std::max(bounds.Bottom, cells[j]->Bounds.Bottom);
      TCachesite* tile = grid.TileLayer()->NewTile(bounds);
      for (std::size_t j = first; j <= i; ++j) cells[j]->Tile = tile;
      right = std::max(right, bounds.Right);
      bottom = std::max(bottom, bounds.Bottom);
      first = i + 1;
    }
  }
  grid.SetScrollRanges(right, bottom);
}

// Time tag, genre badge, title, short description and attribute icons over the cell ground.
inline void SamplePainter(TCellContext& c) {
  if (c.MeasureOnly) return;
  DrawCellBackground(c, c.Rect(), c.Cell, false);
  if (!c.Dat) return;
  TTVBrowser& grid = c.Grid;
  const int textLeft = c.Left + grid.TimeTextLeft() + 6;
  DrawTimeTag(c, c.Left, c.Top + c.Height, grid.TimeColumnWidth(), c.TimeColor);
  DrawGenreLabel(c, c.Left + 2, c.Top + 24, grid.TimeColumnWidth());
  c.Canvas.Font = grid.FontTitel();
  c.Cell->TitleCut = !DrawTextCut(c.Canvas, textLeft, c.Top + c.Height, c.Right - textLeft - 4, c.Dat->Title, c.TextColor,
                                  grid.SearchTerms, grid.SearchTermsExact);
  c.Height += c.Canvas.TextHeight("Ä") + 4;
  c.Canvas.Font = grid.FontDescription();
  c.Canvas.Font.Color = BlendColors(c.TextColor, c.CellGround, 30);
  TTextBlock block{{textLeft, c.Top + c.Height, c.Right - 4, c.Bottom - 20}, {}, false, false};
  c.Height += DrawTextBlock(c.Canvas, block, c.Dat->ShortDescription, grid.SearchTerms, grid.SearchTermsExact);
  if (c.Dat->Byte9)
    DrawAttributeIcons(c.Canvas, {textLeft, c.Bottom - 18, c.Right - 4, c.Bottom - 4}, c.Dat, grid,
                       BlendColors(c.TextColor, c.CellGround, 50), c.CellGround);
}

}  // namespace qv::test

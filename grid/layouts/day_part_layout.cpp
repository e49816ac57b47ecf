// The summary by day parts: channels as columns CellExtent wide; every day-part block is as
// high as its busiest channel needs (more room in the day and evening, for the pictures), and
// each column shares the block's height among its cells in whole title lines.
#include "grid/layouts/day_part_blocks.h"
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"
#include "grid/tiles/cache_site.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// The height a block of `most` cells in the busiest column gets, before pictures.
int BlockHeight(TDayPart part, int most, int lineH, int scale) {
  const int height = most * lineH + 2 * most;
  switch (part) {
    case dpDay: return std::max(static_cast<int>(std::trunc(scale * height / 92.0)), most * lineH);
    case dpEvening: return std::max(static_cast<int>(std::trunc(scale * height / 84.0)), most * lineH);
    default: return height;
  }
}

// Share + carry in whole lines, at least one; a cell outside the genre selection gets a
// quarter of that; its picture, if shown, is added below.
int CellHeight(const TCell& cell, const TExtPicture* picture, int share, int carry, int lineH, int pictureWidth) {
  const int room = share + carry;
  int height = std::max(lineH, static_cast<int>(std::floor(static_cast<double>(room) / lineH)) * lineH);
  if (!cell.GenreMatch) height = std::clamp(height / 4, lineH, 9999);
  return height + FittedPictureHeight(picture, pictureWidth);
}

}  // namespace

void DayPartLayout(TTVBrowser& grid) {
  const TShownCells shown(grid.Cells(), grid.ShowPictures);
  const std::vector<std::int32_t> group = GroupChannels(grid);
  const int extent = grid.CellExtent(), lineH = LayoutLineHeight(grid);
  std::array<int, 4>& edges = grid.EdgeTops();
  TNowPosition now(TTVBrowser::Now());
  int y = 0;
  bool dayLineDue = true;
  for (const TDayPartSpan& block : DayPartBlocks(grid.FromDate(), grid.ToDate(), true).Blocks) {
    const int most = shown.MostOfOneChannel(block.Start, block.End);
    int blockH = BlockHeight(block.Part, most, lineH, grid.CellScale());
    switch (block.Part) {
      case dpMorning: edges[TTVBrowser::EdgeMorning] = y; break;
      case dpDay: edges[TTVBrowser::EdgeDay] = y; break;
      case dpEvening: edges[TTVBrowser::EdgeEvening] = y; break;
      case dpNight: dayLineDue = true; break;
    }
    blockH += shown.LargestPictureSum(block.Start, block.End, extent - 50, grid.ShowPictures);
    if (most > 0 && dayLineDue) {
      y += grid.AddDayline(0, y, (static_cast<int>(group.size()) + 1) * extent, block.Start);
      dayLineDue = false;
    }
    if (most > 0) {
      for (std::size_t column = 0; column < group.size(); ++column) {
        const int left = static_cast<int>(column) * extent;
        TCachesite* tile = NewTile(grid, {left, y, left + extent, y + blockH});
        // The starts and pictures beside the cells: the broadcasts themselves are not read again.
        const auto [cells, starts, pictures] = shown.RangeOf(group[column], block.Start, block.End);
        if (cells.empty()) continue;
        const int share = (blockH - PictureSum(pictures, extent - 50, grid.ShowPictures)) / static_cast<int>(cells.size());
        int carry = 0, used = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          TCell& cell = *cells[i];
          int height = CellHeight(cell, pictures.empty() ? nullptr : pictures[i], share, carry, lineH, extent - 5);
          carry += share - height;
          if (i + 1 == cells.size()) height = blockH - used;
          PlaceCell(cell, {left, y + used, left + extent, y + used + height}, tile);
          now.Take(starts[i], cell.Bounds.Top);
          used += height;
        }
      }
    }
    y += blockH;
  }
  edges[TTVBrowser::EdgeNow] = now.Top();
  grid.SetScrollRanges(ColumnsWidth(grid, group.size()), y);
}

}  // namespace qv

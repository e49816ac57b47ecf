// The summary on one time scale: channels as columns, a cell as high as its time (the shortest
// broadcast a title line high). Tall columns are split into tiles of about 1000 pixels, empty
// columns into tiles of 400, so that only the part in sight is rendered.
#include "foundation/listings/ch_setup.h"
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"
#include "grid/tiles/cache_site.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr int TileHeightLimit = 1000;
constexpr int EmptyColumnTileHeight = 400;
constexpr int MaxCellHeight = 32000;
constexpr TDateTime HourSpan = 1.0 / 24;

// Pixels of the morning, day, evening and now positions from the top of the time scale. The
// day-part positions are those of the first whole day of the range.
void SetJumpPositions(TTVBrowser& grid, double pixelsPerMinute) {
  const TDateTime from = grid.FromDate();
  const TDateTime dayStart = from == std::trunc(from) ? 0 : 1 - (from - std::trunc(from));
  std::array<int, 4>& edges = grid.EdgeTops();
  edges[TTVBrowser::EdgeMorning] = MinutesToPixels(dayStart + 4 * HourSpan, pixelsPerMinute);
  edges[TTVBrowser::EdgeDay] = MinutesToPixels(dayStart + 9 * HourSpan, pixelsPerMinute);
  edges[TTVBrowser::EdgeEvening] = MinutesToPixels(dayStart + 20 * HourSpan, pixelsPerMinute);
  const TDateTime now = TTVBrowser::Now();
  edges[TTVBrowser::EdgeNow] = now < from || now > grid.ToDate() ? 0 : MinutesToPixels(now - from, pixelsPerMinute);
}

}  // namespace

void SynchronousLayout(TTVBrowser& grid) {
  const TShownCells shown(grid.Cells());
  const std::vector<std::int32_t> group = GroupChannels(grid);
  const int extent = grid.CellExtent(), lineH = LayoutLineHeight(grid);
  const TDateTime from = grid.FromDate();
  const double pixelsPerMinute = static_cast<double>(lineH) / std::clamp(shown.ShortestDuration(), 10, 60);
  const int top = grid.AddDayline(0, 0, (static_cast<int>(group.size()) + 1) * extent, from);

  // One flag per column of the group, however many channels it holds.
  std::vector<bool> columnUsed(group.size(), false);
  std::vector<TCachesite*> columnEnds;
  TCachesite* open = nullptr;
  bool firstTileOfColumn = false;
  std::int32_t channel = 0;
  int column = -1, y = 0, maxY = 0;
  for (TCell* cell : shown.All()) {
    const TTVDat& dat = *cell->Dat;
    if (dat.ChannelId != channel) {
      if (open) columnEnds.push_back(open);
      open = nullptr;
      channel = dat.ChannelId;
      y = MinutesToPixels(dat.Start - from, pixelsPerMinute) + top;
      column = grid.Channels()->IndexInCurrentGroup(channel);
      firstTileOfColumn = true;
      if (column >= 0 && static_cast<std::size_t>(column) < columnUsed.size()) columnUsed[column] = true;
    }
    if (column < 0) continue;  // not in the group, so not shown in this style
    const int x = column * extent;
    if (!open) {
      open = NewTile(grid, {x, firstTileOfColumn ? 0 : y, x + extent, y});
      firstTileOfColumn = false;
    }
    // A broadcast of days, or one that stops far in the future, ends at the range's end and
    // never grows taller than a cell may be.
    int height = std::min(MinutesToPixels(std::min(dat.Stop, grid.ToDate()) - from, pixelsPerMinute) - y, MaxCellHeight);
    if (!cell->GenreMatch) height /= 2;
    if (grid.ShowPictures && dat.Picture)
      height = std::max(height, FittedPictureHeight(dat.Picture.get(), extent - 5) + lineH + 8);
    height = std::max(height, lineH);
    PlaceCell(*cell, {x, y, x + extent, y + height}, open);
    y += height;
    if (open) {
      open->Bounds.Bottom = y;
      if (RectHeight(open->Bounds) > TileHeightLimit) open = nullptr;
    }
    if (std::trunc(dat.Stop) - std::trunc(dat.Start) == 1) {
      y += grid.AddDayline(x, y, extent, std::trunc(dat.Stop));
      open = nullptr;
    }
    maxY = std::max(maxY, y);
  }
  if (open) columnEnds.push_back(open);
  for (TCachesite* tile : columnEnds) tile->Bounds.Bottom = maxY;

  for (std::size_t empty = 0; empty < columnUsed.size(); ++empty) {
    if (columnUsed[empty]) continue;
    const int x = static_cast<int>(empty) * extent;
    for (int tileTop = 0; tileTop < maxY; tileTop += EmptyColumnTileHeight)
      NewTile(grid, {x, tileTop, x + extent, std::min(tileTop + EmptyColumnTileHeight, maxY)});
  }
  grid.SetScrollRanges(ColumnsWidth(grid, group.size()), maxY);
  SetJumpPositions(grid, pixelsPerMinute);
}

}  // namespace qv

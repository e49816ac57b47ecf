// Search results as a list three CellExtent wide: a row per broadcast, a day line before each
// new day. Rows have room for more text lines the fewer the results. A search can find a
// hundred thousand broadcasts: every row is placed at once, so that keys and clicks find it,
// but a row's tile is made only when the row comes into sight or about to.
#include "grid/cells/day_line.h"
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/tiles/tile_cache.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qv {
namespace {

int TextLinesPerRow(std::size_t cellCount) {
  if (cellCount == 1) return 8;
  if (cellCount >= 2 && cellCount <= 3) return 7;
  if (cellCount >= 4 && cellCount <= 10) return 6;
  if (cellCount >= 11 && cellCount <= 30) return 5;
  return 4;
}

// Rows placed top to bottom, each day's under a day line and a gap of 10.
class TRowPlacer {
public:
  TRowPlacer(int width, int rowHeight) : width_(width), rowHeight_(rowHeight) {}

  void Place(TCell& row) {
    if (const TDateTime rowDay = std::trunc(row.Start); days_.empty() || days_.back().Date != rowDay) {
      days_.push_back({{0, y_, width_, y_ + DayLineHeight}, rowDay});
      y_ += DayLineHeight + 10;
    }
    PlaceCell(row, {0, y_, width_, y_ + rowHeight_}, nullptr);
    y_ += rowHeight_;
  }
  int Bottom() const { return y_; }
  const std::vector<TDayline>& Days() const { return days_; }

private:
  int width_, rowHeight_;
  int y_ = 0;
  std::vector<TDayline> days_;
};

// The rows top to bottom, each with a tile of its own once it is needed.
class TListRows : public TTVBrowser::TTileSupply {
public:
  TListRows(TTVBrowser& grid, std::vector<TCell*> rows) : grid_(grid), rows_(std::move(rows)) {}

  void Supply(const TRect& area) override {
    const auto first = std::partition_point(rows_.begin(), rows_.end(), [&](const TCell* row) { return row->Bounds.Bottom <= area.Top; });
    for (auto row = first; row != rows_.end() && (*row)->Bounds.Top < area.Bottom; ++row) {
      TCell& cell = **row;
      if (cell.Tile || !RectsMeet(cell.Bounds, area)) continue;
      cell.Tile = NewTile(grid_, cell.Bounds);
      if (cell.Tile) cellOfTile_[cell.Tile] = *row;
    }
  }

  std::span<TCell* const> CellsOf(const TCachesite& tile) const override {
    const auto found = cellOfTile_.find(&tile);
    if (found == cellOfTile_.end()) return {};
    return {&found->second, 1};
  }

private:
  TTVBrowser& grid_;
  std::vector<TCell*> rows_;
  std::unordered_map<const TCachesite*, TCell*> cellOfTile_;
};

}  // namespace

void ListLayout(TTVBrowser& grid) {
  // The rows found and placed in one pass in list order, in which the cells lie nearest in
  // memory; each row's day comes from its cell, so no broadcast is read. The rows' number sets
  // their height: a list of up to 30 is placed again with its higher rows.
  const TCellList& cells = grid.Cells();
  const int width = 3 * grid.CellExtent();
  const auto rowHeight = [&](std::size_t count) { return TitleTextHeight(grid) * TextLinesPerRow(count) + 10; };
  std::vector<TCell*> rows;
  rows.reserve(cells.size());
  TRowPlacer placer(width, rowHeight(cells.size()));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    PrefetchCellAhead(cells, i, false);
    if (cells[i]->Score == 0 || !cells[i]->Dat) continue;
    rows.push_back(cells[i].get());
    placer.Place(*rows.back());
  }
  if (rowHeight(rows.size()) != rowHeight(cells.size())) {
    placer = TRowPlacer(width, rowHeight(rows.size()));
    for (TCell* row : rows) placer.Place(*row);
  }
  for (const TDayline& day : placer.Days()) grid.AddDayline(day.Bounds.Left, day.Bounds.Top, width, day.Date);
  grid.SetTileSupply(std::make_unique<TListRows>(grid, std::move(rows)));
  grid.SetScrollRanges(width, placer.Bottom());
  // The page in sight and a screen above and below it have their tiles from the start.
  const int h = grid.HorzScrollBar().Position(), v = grid.VertScrollBar().Position();
  grid.SupplyTiles({h, v - grid.height(), h + grid.width(), v + 2 * grid.height()});
}

}  // namespace qv

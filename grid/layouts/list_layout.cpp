// Search results as a list three CellExtent wide: a row per broadcast, a day line before each
// new day. Rows have room for more text lines the fewer the results. A search can find a
// hundred thousand broadcasts: every row is placed at once, so that keys and clicks find it,
// but a row's tile is made only when the row comes into sight or about to.
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/tiles/tile_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
  // The rows and their days in one pass in list order, in which the cells and broadcasts lie
  // nearest in memory; the rows' number sets their height.
  const TCellList& cells = grid.Cells();
  std::vector<TCell*> rows;
  std::vector<TDateTime> days;
  rows.reserve(cells.size());
  days.reserve(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    PrefetchCellAhead(cells, i);
    if (cells[i]->Score == 0 || !cells[i]->Dat) continue;
    rows.push_back(cells[i].get());
    days.push_back(std::trunc(cells[i]->Dat->Start));
  }
  const int width = 3 * grid.CellExtent();
  const int rowH = TitleTextHeight(grid) * TextLinesPerRow(rows.size()) + 10;
  std::optional<TDateTime> day;
  int y = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (day != days[i]) {
      y += grid.AddDayline(0, y, width, days[i]) + 10;
      day = days[i];
    }
    PlaceCell(*rows[i], {0, y, width, y + rowH}, nullptr);
    y += rowH;
  }
  grid.SetTileSupply(std::make_unique<TListRows>(grid, std::move(rows)));
  grid.SetScrollRanges(width, y);
  // The page in sight and a screen above and below it have their tiles from the start.
  const int h = grid.HorzScrollBar().Position(), v = grid.VertScrollBar().Position();
  grid.SupplyTiles({h, v - grid.height(), h + grid.width(), v + 2 * grid.height()});
}

}  // namespace qv

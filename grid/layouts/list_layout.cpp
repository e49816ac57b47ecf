// Search results as a list three CellExtent wide: a row per broadcast, a day line before each
// new day. Rows have room for more text lines the fewer the results.
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"

#include <cmath>
#include <optional>

namespace qv {
namespace {

int TextLinesPerRow(std::size_t cellCount) {
  if (cellCount == 1) return 8;
  if (cellCount >= 2 && cellCount <= 3) return 7;
  if (cellCount >= 4 && cellCount <= 10) return 6;
  if (cellCount >= 11 && cellCount <= 30) return 5;
  return 4;
}

}  // namespace

void ListLayout(TTVBrowser& grid) {
  const int width = 3 * grid.CellExtent();
  const int rowH = TitleTextHeight(grid) * TextLinesPerRow(grid.Cells().size()) + 10;
  std::optional<TDateTime> day;
  int y = 0;
  const TShownCells shown(grid.Cells());
  for (TCell* cell : shown.All()) {
    const TDateTime start = std::trunc(cell->Dat->Start);
    if (day != start) {
      y += grid.AddDayline(0, y, width, start) + 10;
      day = start;
    }
    const TRect row{0, y, width, y + rowH};
    PlaceCell(*cell, row, NewTile(grid, row));
    y += rowH;
  }
  grid.SetScrollRanges(width, y);
}

}  // namespace qv

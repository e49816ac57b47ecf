// Now and next: a row per channel of the group, two title lines high, with the running and
// the next broadcast side by side; a row with only one broadcast gets an empty second slot.
#include "foundation/listings/ch_setup.h"
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"

namespace qv {

void NowAndNextLayout(TTVBrowser& grid) {
  const int extent = grid.CellExtent();
  const int rowH = 2 * TitleTextHeight(grid) + 12;
  std::int32_t channel = 0;
  int row = 0, x = 0, inRow = 0;
  const TShownCells shown(grid.Cells());
  for (TCell* cell : shown.All()) {
    if (cell->Dat->ChannelId != channel) {
      // The row before is complete: fill its second slot when it holds one broadcast.
      if (inRow == 1) NewTile(grid, {extent, row * rowH, 2 * extent, row * rowH + rowH});
      channel = cell->Dat->ChannelId;
      row = grid.Channels()->IndexInCurrentGroup(channel);
      x = 0;
      inRow = 0;
    } else {
      x += extent;
    }
    const TRect slot{x, row * rowH, x + extent, row * rowH + rowH};
    PlaceCell(*cell, slot, NewTile(grid, slot));
    ++inRow;
  }
  grid.SetScrollRanges(2 * extent, static_cast<int>(GroupChannels(grid).size()) * rowH);
}

}  // namespace qv

#pragma once
// The measures the page layouts share: the title line, time as pixels, a cell's height as its
// painter measures it, and the position of what starts within the next hour.
#include "grid/browser/tv_browser.h"
#include "grid/cells/day_part.h"
#include "grid/tiles/cell_drawer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

// The height of "Ä" in FontTitel.
int TitleTextHeight(TTVBrowser& grid);
// The height of a title line: TitleTextHeight + 5.
int LayoutLineHeight(TTVBrowser& grid);

// Whole minutes of span (days, hours and minutes; seconds ignored) times pixelsPerMinute,
// truncated, and kept within +-2^30.
int MinutesToPixels(TDateTime span, double pixelsPerMinute);

// The height the page style's painter needs for the cell at that width and size class.
int MeasureCell(TTVBrowser& grid, const TCellDrawer& drawer, TCell& cell, int width, std::uint8_t sizeClass);

// The channels of the current group, in group order; none without channel set-up.
std::vector<std::int32_t> GroupChannels(TTVBrowser& grid);
// The width the column layouts give their scroll range: the group's columns, one column
// without channel set-up.
int ColumnsWidth(TTVBrowser& grid, std::size_t groupSize);

// The jump position of a morning, day or evening block; nothing for the night.
void SetDayPartEdge(TTVBrowser& grid, TDayPart part, int y);

// A new tile of those content bounds.
TCachesite* NewTile(TTVBrowser& grid, const TRect& bounds);

// A placed cell as the layout made it: bounds, tile and size class 0.
void PlaceCell(TCell& cell, const TRect& bounds, TCachesite* tile);

// The smallest top of the placed cells that start after now and less than an hour ahead.
class TNowPosition {
public:
  explicit TNowPosition(TDateTime now) : now_(now) {}
  void Take(const TCell& cell);
  // The same for a placed cell of that start and top.
  void Take(TDateTime start, int top);
  // 0 when no cell qualified.
  int Top() const { return top_.value_or(0); }

private:
  TDateTime now_;
  std::optional<int> top_;
};

}  // namespace qv

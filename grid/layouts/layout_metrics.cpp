#include "grid/layouts/layout_metrics.h"

#include "foundation/listings/ch_setup.h"
#include "grid/tiles/cache_site.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qv {
namespace {

constexpr double MaxLayoutPixels = 1 << 30;
// Beyond every date a record holds, and small enough to count in milliseconds.
constexpr double MaxSpanDays = 1e7;

}  // namespace

int TitleTextHeight(TTVBrowser& grid) {
  TCanvas& canvas = grid.MeasureCanvas();
  canvas.Font = grid.FontTitel();
  return canvas.TextHeight("Ä");
}

int LayoutLineHeight(TTVBrowser& grid) { return TitleTextHeight(grid) + 5; }

int MinutesToPixels(TDateTime span, double pixelsPerMinute) {
  // To the millisecond first, as a time is decoded, so that 10:00 stored as 9:59:59.9999 counts
  // as 600 minutes.
  const std::int64_t milliseconds = std::llround(std::clamp(span, -MaxSpanDays, MaxSpanDays) * 86400000.0);
  const std::int64_t minutes = milliseconds / 60000;
  // Saturated: a span of centuries stays a number a layout can add to.
  return static_cast<int>(std::clamp(std::trunc(static_cast<double>(minutes) * pixelsPerMinute), -MaxLayoutPixels, MaxLayoutPixels));
}

int MeasureCell(TTVBrowser& grid, const TCellDrawer& drawer, TCell& cell, int width, std::uint8_t sizeClass) {
  // The height is open: the painters' text blocks measure down to any length.
  return drawer.DrawCell(grid.MeasureCanvas(), &cell, {0, 0, width, 32000}, sizeClass, true);
}

std::vector<std::int32_t> GroupChannels(TTVBrowser& grid) {
  std::vector<std::int32_t> channels;
  if (!grid.Channels()) return channels;
  const TIntObjList* group = grid.Channels()->GetCurrentGroup();
  for (int i = 0; i < group->GetCount(); ++i) channels.push_back(static_cast<std::int32_t>(group->GetKey(i)));
  return channels;
}

int ColumnsWidth(TTVBrowser& grid, std::size_t groupSize) {
  return (grid.Channels() ? static_cast<int>(groupSize) : 1) * grid.CellExtent();
}

void SetDayPartEdge(TTVBrowser& grid, TDayPart part, int y) {
  // The morning, day and evening parts number their edges.
  if (part != dpNight) grid.EdgeTops()[part] = y;
}

TCachesite* NewTile(TTVBrowser& grid, const TRect& bounds) { return grid.TileLayer() ? grid.TileLayer()->NewTile(bounds) : nullptr; }

void PlaceCell(TCell& cell, const TRect& bounds, TCachesite* tile) {
  cell.Bounds = bounds;
  cell.Tile = tile;
  cell.SizeClass = 0;
}

void TNowPosition::Take(const TCell& cell) {
  if (cell.Dat) Take(cell.Dat->Start, cell.Bounds.Top);
}

void TNowPosition::Take(TDateTime start, int top) {
  if (start <= now_ || start >= now_ + 1.0 / 24) return;
  if (!top_ || top < *top_) top_ = top;
}

}  // namespace qv

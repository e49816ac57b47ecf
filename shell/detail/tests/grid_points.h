#pragma once
// Where a user points at a grid of a window: a point on a shown broadcast.
#include <optional>

#include <QPoint>
#include <QWidget>

#include "grid/browser/tv_browser.h"
#include "grid/cells/cell.h"

namespace qv::test {

// The first point of the grid's viewport, on a raster from its top left, that lies on a shown
// broadcast, in Window's coordinates; none while no broadcast is shown.
inline std::optional<QPoint> BroadcastPoint(QWidget& Window, TTVBrowser& Grid) {
  const QWidget* viewport = Grid.viewport();
  for (int y = 10; y < viewport->height(); y += 10)
    for (int x = 10; x < viewport->width(); x += 10)
      if (const TCell* cell = Grid.CellAt(x, y); cell && cell->Dat) return viewport->mapTo(&Window, QPoint(x, y));
  return std::nullopt;
}

}  // namespace qv::test

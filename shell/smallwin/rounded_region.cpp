/*
 * Cuts a window to a rounded rectangle by a mask of its current size, so call it again after a
 * resize.
 */
#include "shell/smallwin/rounded_region.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace qv {

void SetRoundedRegion(QWidget& window, int radius) {
  QPainterPath path;
  // The radius acts as a corner diameter: 22 gives arcs of 11.
  path.addRoundedRect(QRectF(0, 0, window.width() + 1, window.height() + 1), radius / 2.0, radius / 2.0);
  window.setMask(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace qv

/*
 * Thin wrappers over QWidget geometry, window flags and masks, in which right and bottom edges are
 * exclusive.
 */
#include "platform/gui/window_shape.h"

#include <algorithm>

#include <QPainterPath>
#include <QWidget>

namespace qv {

void MakeFrameless(QWidget& window) {
  window.setWindowFlags(window.windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

TRect WindowBounds(const QWidget& window) {
  const QRect r = window.geometry();
  // QRect::right() is left + width - 1, so the edges are added up here: left 10 and width 100 give
  // right 110, not 109.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void SetWindowBounds(QWidget& window, int left, int top, int width, int height) {
  window.setGeometry(left, top, std::max(1, width), std::max(1, height));
}

QRegion RoundRectRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  const QRectF rect(left, top, std::max(0, right - left), std::max(0, bottom - top));
  if (cornerWidth < 2 || cornerHeight < 2) return QRegion(rect.toRect());
  QPainterPath path;
  // Qt takes radii, the caller passes whole ellipse axes: a cornerWidth of 20 becomes a radius of
  // 10.
  path.addRoundedRect(rect, cornerWidth / 2.0, cornerHeight / 2.0);
  return QRegion(path.toFillPolygon().toPolygon());
}

void SetWindowRegion(QWidget& window, const QRegion& region, bool redraw) {
  window.setMask(region);
  if (redraw) window.repaint();
}

}  // namespace qv

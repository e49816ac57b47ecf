/*
 * Keeps a set of pixels in a QRegion and converts rectangles on the way in and out. Empty or
 * inverted rectangles are stopped before they reach Qt.
 */
#include "platform/gui/region.h"

#include "platform/gui/rect_size.h"

namespace qv {
namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, RectWidth(r), RectHeight(r)); }
// Right and bottom are exclusive in TRect: a QRect at left 10 with width 5 has right() 14 but
// becomes Right 15.
TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

TRegion::TRegion(const TRect& rect) { Add(rect); }

TRegion TRegion::FromQRegion(const QRegion& region) {
  TRegion result;
  result.region_ = region;
  return result;
}

void TRegion::Add(const TRect& rect) {
  if (!IsRectEmpty(rect)) region_ += ToQRect(rect);
}

bool TRegion::Intersects(const TRect& rect) const { return !IsRectEmpty(rect) && region_.intersects(ToQRect(rect)); }

bool TRegion::Contains(TPoint point) const { return region_.contains(QPoint(point.X, point.Y)); }

TRect TRegion::Bounds() const { return Empty() ? TRect{} : FromQRect(region_.boundingRect()); }

// The region's pieces do not overlap, so work done for each of them touches no pixel twice.
std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  for (const QRect& r : region_) rects.push_back(FromQRect(r));
  return rects;
}

TRegion TRegion::Translated(int dx, int dy) const { return FromQRegion(region_.translated(dx, dy)); }

TRegion TRegion::Intersected(const TRect& rect) const {
  // An empty rectangle gives an empty region, not an unchanged one.
  return FromQRegion(IsRectEmpty(rect) ? QRegion() : region_.intersected(ToQRect(rect)));
}

}  // namespace qv

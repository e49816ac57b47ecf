#pragma once
// A set of rectangles, as the platform's regions: the update region a window is asked to paint,
// the clip of a canvas. Rectangles include their left and top edge and exclude the right and
// bottom edge, as everywhere in the drawing code.
#include "foundation/base/geometry.h"

#include <vector>

#include <QRegion>

namespace qv {

class TRegion {
public:
  TRegion() = default;
  explicit TRegion(const TRect& rect);
  static TRegion FromQRegion(const QRegion& region);
  const QRegion& ToQRegion() const { return region_; }

  bool Empty() const { return region_.isEmpty(); }
  // The union with rect; an empty rect adds nothing.
  void Add(const TRect& rect);
  // True when rect shares at least one pixel with the region.
  bool Intersects(const TRect& rect) const;
  bool Contains(TPoint point) const;
  // The smallest rectangle around the region; empty for an empty region.
  TRect Bounds() const;
  // The region as disjoint rectangles, top to bottom, left to right.
  std::vector<TRect> Rects() const;
  TRegion Translated(int dx, int dy) const;
  TRegion Intersected(const TRect& rect) const;
  TRegion Intersected(const TRegion& other) const { return FromQRegion(region_.intersected(other.region_)); }

  friend bool operator==(const TRegion& a, const TRegion& b) { return a.region_ == b.region_; }

private:
  QRegion region_;
};

}  // namespace qv

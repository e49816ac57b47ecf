#pragma once
// Points and rectangles as the platform's drawing calls take them: a rectangle includes its left
// and top edge and excludes its right and bottom edge.
namespace qv {

struct TPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace qv

/*
 * Scales three fixed polylines from a 130-unit grid into the caller's square and strokes them in
 * whatever colour the canvas's pen already has.
 */
#include "grid/drawing/ear_symbol.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {
namespace {

// The shape in a square of 130 units.
constexpr int Grid = 130;
const std::vector<std::vector<TPoint>> EarLines = {
    {{17, 20}, {22, 15}, {32, 7}, {40, 4}, {54, 4}, {60, 5}, {70, 10}, {77, 20}, {83, 35}, {83, 46},
     {79, 55}, {75, 65}, {67, 78}, {60, 88}, {55, 97}, {51, 107}, {48, 115}, {40, 122}, {25, 127}},
    {{0, 80}, {55, 40}},
    {{79, 23}, {105, 5}},
};

// Truncates towards zero: 80 units at size 14 give 8.6 and land on 8.
int Scale(int units, int size) { return static_cast<int>(std::trunc(units / double(Grid) * size)); }

}  // namespace

void DrawEarSymbol(TCanvas& canvas, int x, int y, int size) {
  // Size 12 gives 15 / 8 = 1, size 13 gives 16 / 8 = 2; the clamp holds smaller and larger sizes
  // to those widths.
  canvas.Pen.Width = std::clamp((size + 3) / 8, 1, 2);
  for (const std::vector<TPoint>& line : EarLines) {
    std::vector<TPoint> points;
    for (const TPoint& p : line) points.push_back({x + Scale(p.X, size), y + Scale(p.Y, size)});
    canvas.Polyline(points);
  }
  canvas.Pen.Width = 1;
}

}  // namespace qv

#include "grid/navigation/nav_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "foundation/base/list_quick_sort.h"
#include "grid/navigation/nav_keys.h"

namespace qv {
namespace {

TPoint CentreOf(const TRect& r) { return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2}; }

// Direction and distance of cell from active, turned so that 0 degrees is the key's direction.
// False when the two centres coincide.
bool Measure(TCell& cell, const TCell& active, int key) {
  const TPoint c = CentreOf(cell.Bounds), a = CentreOf(active.Bounds);
  const double dx = (c.X - a.X) * 100.0, dy = (c.Y - a.Y) * 100.0;
  const double distance = std::trunc(std::sqrt(dx * dx + dy * dy));
  if (distance == 0) return false;
  // 0 straight down, 180 straight up, negative to the left.
  double angle = std::acos(std::clamp(dy / distance, -1.0, 1.0)) * 180 / std::numbers::pi;
  if (dx < 0) angle = -angle;
  switch (key) {
    case NavPageUp:
    case NavHome:
    case NavUp:
      angle += 180;
      if (angle > 135) angle -= 360;
      break;
    case NavLeft: angle += 90; break;
    case NavRight: angle -= 90; break;
    default: break;
  }
  cell.NavAngle = static_cast<std::int32_t>(std::trunc(angle));
  cell.NavDistance = static_cast<std::uint16_t>(static_cast<std::int64_t>(distance / 100));
  return true;
}

int Deviation(const TCell* cell) { return std::abs(cell->NavAngle); }

// Nearly in the key's direction, the nearer first; else the straighter first.
int CompareWide(const TCell* a, const TCell* b) {
  if (Deviation(a) < 45 && Deviation(b) < 45) return int(a->NavDistance) - int(b->NavDistance);
  return Deviation(a) - Deviation(b);
}

// Exactly in the key's direction, the nearer first; else the straighter first.
int CompareNarrow(const TCell* a, const TCell* b) {
  if (a->NavAngle == 0 && b->NavAngle == 0) return int(a->NavDistance) - int(b->NavDistance);
  return Deviation(a) - Deviation(b);
}

// The list sort of the class library, not stable, so that ties fall as they always did.
void Sort(std::vector<TCell*>& list, int (*compare)(const TCell*, const TCell*)) {
  auto byIndex = [&](int i, int j) { return compare(list[i], list[j]); };
  auto exchange = [&](int i, int j) { std::swap(list[i], list[j]); };
  if (list.size() > 1) ListQuickSort(0, static_cast<int>(list.size()) - 1, byIndex, exchange);
}

// Walks the straight candidates (within maxDeviation) for the one farthest up or down.
TCell* Farthest(const std::vector<TCell*>& sorted, int maxDeviation, bool up, int reach, const TCell& active) {
  TCell* best = sorted.front();
  for (TCell* cell : sorted) {
    if (Deviation(cell) > maxDeviation) break;
    const bool further = up ? cell->Bounds.Top < best->Bounds.Top : cell->Bounds.Top > best->Bounds.Top;
    if (further && std::abs(cell->Bounds.Top - active.Bounds.Top) < reach) best = cell;
  }
  return Deviation(best) > maxDeviation ? nullptr : best;
}

}  // namespace

TCell* ChooseNavCell(TCellList& cells, const TCell& active, int key, int gridHeight) {
  std::vector<TCell*> candidates;
  for (const auto& cell : cells)
    if (cell.get() != &active && cell->Bounds.Left != cell->Bounds.Right && Measure(*cell, active, key))
      candidates.push_back(cell.get());
  if (candidates.empty()) return nullptr;

  const bool horizontal = key == NavLeft || key == NavRight;
  Sort(candidates, horizontal ? CompareWide : CompareNarrow);
  // Home and End go as far as there are cells in a straight line; the page keys up to a
  // screen's height.
  constexpr int Unbounded = 1 << 30;
  switch (key) {
    case NavPageUp: return Farthest(candidates, 5, true, gridHeight, active);
    case NavPageDown: return Farthest(candidates, 5, false, gridHeight, active);
    case NavHome: return Farthest(candidates, 1, true, Unbounded, active);
    case NavEnd: return Farthest(candidates, 1, false, Unbounded, active);
    default: return Deviation(candidates.front()) > 45 ? nullptr : candidates.front();
  }
}

}  // namespace qv

/*
 * Reads the connected screens from Qt as monitors with exclusive right and bottom edges, and does
 * the rectangle arithmetic on them. Monitors asks Qt afresh on each call, so a list in hand
 * doesn't follow later changes. VirtualScreen and NearestMonitor work on the list they are given,
 * and an index from NearestMonitor is good for that list alone.
 */
#include "platform/gui/screens.h"

#include <algorithm>
#include <climits>

#include <QGuiApplication>
#include <QScreen>

namespace qv {
namespace {

// QRect::right() is left + width - 1, so the edges come from the width and height: left 0 and
// width 1920 give Right 1920, not 1919.
TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

class TQtScreens : public TScreens {
public:
  std::vector<TMonitor> Monitors() const override {
    std::vector<TMonitor> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
      const TMonitor monitor{FromQRect(screen->geometry()), FromQRect(screen->availableGeometry()), screen == primary};
      if (monitor.Primary)
        monitors.insert(monitors.begin(), monitor);
      else
        monitors.push_back(monitor);
    }
    return monitors;
  }
};

long long OverlapArea(const TRect& a, const TRect& b) {
  const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
  const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  // Rectangles apart on both axes give two negative lengths, whose product would be positive,
  // hence the test of each.
  return w > 0 && h > 0 ? w * h : 0;
}

long long GapDistance(const TRect& a, const TRect& b) {
  const long long dx = std::max({0, a.Left - b.Right, b.Left - a.Right});
  const long long dy = std::max({0, a.Top - b.Bottom, b.Top - a.Bottom});
  return dx * dx + dy * dy;
}

}  // namespace

TScreens& TScreens::Default() {
  static TQtScreens screens;
  return screens;
}

int PrimaryScreenWidth() {
  const std::vector<TMonitor> monitors = Screens().Monitors();
  for (const TMonitor& monitor : monitors)
    if (monitor.Primary) return RectWidth(monitor.Bounds);
  return monitors.empty() ? 0 : RectWidth(monitors.front().Bounds);
}

TRect VirtualScreen(const std::vector<TMonitor>& monitors) {
  if (monitors.empty()) return {};
  TRect all = monitors.front().Bounds;
  for (const TMonitor& m : monitors) {
    all.Left = std::min(all.Left, m.Bounds.Left);
    all.Top = std::min(all.Top, m.Bounds.Top);
    all.Right = std::max(all.Right, m.Bounds.Right);
    all.Bottom = std::max(all.Bottom, m.Bounds.Bottom);
  }
  return all;
}

int NearestMonitor(const std::vector<TMonitor>& monitors, const TRect& rect) {
  int best = -1;
  long long bestOverlap = 0, bestGap = LLONG_MAX;
  for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
    const long long overlap = OverlapArea(monitors[i].Bounds, rect);
    const long long gap = GapDistance(monitors[i].Bounds, rect);
    // Gaps count only while nothing overlaps, and the strict comparisons keep the earlier monitor
    // on a tie: a window half on each of two monitors goes to the first.
    if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
      best = i;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return best;
}

}  // namespace qv

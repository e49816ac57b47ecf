#pragma once
// Renders tiles ahead of the view in the main thread's idle time: the path of a running soft
// motion and a screen beyond its target, or, a moment after the last paint, a screen above and
// below a resting view, so that
// the steps of a motion only copy pictures. One tile per idle pass, nearest to the view first;
// it stops when nothing there is left to render. During a motion a pass starts only when a
// tile, as long as the slowest of the last ones took, is done before the next step is due.
// Only under the trim policy that keeps pictures out of sight, and within the number of
// pictures it keeps.
#include "grid/tiles/tile_cache.h"

#include <array>
#include <chrono>
#include <functional>

#include <QTimer>

namespace qv {

class TTVBrowser;

class TRenderAhead {
public:
  TRenderAhead(TTVBrowser& grid, TTileCache& cache, std::function<void(TCachesite&)> render);

  // After a paint: the idle passes start at once during a motion, else after a moment.
  void Schedule();
  // One idle pass; whether tiles ahead are still left to render (also when the pass waits for
  // the next step of a motion and renders nothing).
  bool RenderNext();
  // The content area rendered ahead of the view as it is now.
  TRect Area() const;

private:
  using TClock = std::chrono::steady_clock;
  // How long to wait before a pass may start: zero when a tile fits before the next step.
  TClock::duration WaitForStep() const;

  TTVBrowser& grid_;
  TTileCache& cache_;
  std::function<void(TCachesite&)> render_;
  QTimer idle_;
  // The times of the last renders, the oldest overwritten first.
  std::array<TClock::duration, 8> renderTimes_{};
  std::size_t nextRenderTime_ = 0;
};

}  // namespace qv

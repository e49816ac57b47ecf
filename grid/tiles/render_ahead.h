#pragma once
// Renders tiles ahead of the view in the main thread's idle time: the path of a running soft
// motion and a screen beyond its target, or, a moment after the last paint, a screen above and
// below a resting view, so that
// the steps of a motion only copy pictures. One tile per idle pass, nearest to the view first;
// it stops when nothing there is left to render. During a motion a pass renders its tile in
// pieces, as many as fit before the next step is due at the time the slowest of the last pieces
// took, and a pass after that step goes on with the tile. Only under the trim policy that keeps
// pictures out of sight, and within the number of pictures it keeps.
#include "grid/tiles/tile_cache.h"
#include "grid/tiles/tile_renderer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include <QTimer>

namespace qv {

class TTVBrowser;

class TRenderAhead {
public:
  // Renders what is left of a tile, in pieces with the TGoOn; whether the tile is rendered.
  using TRender = std::function<bool(TCachesite&, const TGoOn&)>;
  TRenderAhead(TTVBrowser& grid, TTileCache& cache, TRender render);

  // After a paint: the idle passes start at once during a motion, else after a moment.
  void Schedule();
  // One idle pass; whether tiles ahead are still left to render (also when the pass waits for
  // the next step of a motion and renders nothing, or stopped its tile before it).
  bool RenderNext();
  // The content area rendered ahead of the view as it is now.
  TRect Area() const;

private:
  using TClock = std::chrono::steady_clock;
  // How many pieces, each as long as the slowest of the last ones took, are done by `due`; no
  // limit while nothing is due or no piece took measurable time yet.
  std::uint64_t PiecesFitting(TClock::time_point now, TClock::time_point due) const;
  // How long to wait before a pass may start: zero when a piece fits before the next step.
  TClock::duration WaitForStep() const;
  void NotePiece(TClock::duration time);

  TTVBrowser& grid_;
  TTileCache& cache_;
  TRender render_;
  QTimer idle_;
  // The times of the last pieces, the oldest overwritten first.
  std::array<TClock::duration, 8> pieceTimes_{};
  std::size_t nextPieceTime_ = 0;
};

}  // namespace qv

#include "grid/tiles/render_ahead.h"

#include "grid/browser/tv_browser.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv {
namespace {

constexpr int RestDelayMs = 250;

// Squared gap between two rectangles, 0 when they meet.
std::int64_t GapOf(const TRect& a, const TRect& b) {
  const std::int64_t dx = std::max({0, a.Left - b.Right, b.Left - a.Right});
  const std::int64_t dy = std::max({0, a.Top - b.Bottom, b.Top - a.Bottom});
  return dx * dx + dy * dy;
}

// How far beyond the view on one axis: a screen in the direction of the motion, or both ways
// when the axis rests and `resting` is set.
void Extend(int& low, int& high, int motion, int screen, bool resting) {
  if (motion > 0 || (motion == 0 && resting)) high += screen;
  if (motion < 0 || (motion == 0 && resting)) low -= screen;
}

}  // namespace

TRenderAhead::TRenderAhead(TTVBrowser& grid, TTileCache& cache, TRender render)
    : grid_(grid), cache_(cache), render_(std::move(render)) {
  // A zero timer runs once the event queue is empty: idle time between steps and paints.
  QObject::connect(&idle_, &QTimer::timeout, [this] {
    // The next pass at once, or when the step it waits for is due (its paint starts the passes
    // again at once).
    if (RenderNext())
      idle_.setInterval(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(WaitForStep()).count()));
    else
      idle_.stop();
  });
}

void TRenderAhead::Schedule() {
  if (grid_.Platform() != tpKeepEighty) return;
  // Around a resting view only once the user has left it alone for a moment: a refresh or a
  // click is not followed by work it may not need.
  idle_.start(grid_.SoftAxes() != 0 ? 0 : RestDelayMs);
}

TRect TRenderAhead::Area() const {
  const int h = grid_.HorzScrollBar().Position(), v = grid_.VertScrollBar().Position();
  const int w = grid_.width(), height = grid_.height();
  TPoint target{h, v};
  if (grid_.SoftAxes() & TExtScrollBox::SoftHorizontal) target.X = grid_.SoftTarget().X;
  if (grid_.SoftAxes() & TExtScrollBox::SoftVertical) target.Y = grid_.SoftTarget().Y;
  TRect area{std::min(h, target.X), std::min(v, target.Y), std::max(h, target.X) + w, std::max(v, target.Y) + height};
  Extend(area.Left, area.Right, target.X - h, w, false);
  Extend(area.Top, area.Bottom, target.Y - v, height, true);
  return area;
}

std::uint64_t TRenderAhead::PiecesFitting(TClock::time_point now, TClock::time_point due) const {
  constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
  if (due == TClock::time_point::max()) return unlimited;
  if (now >= due) return 0;
  const TClock::duration longest = *std::max_element(pieceTimes_.begin(), pieceTimes_.end());
  return longest == TClock::duration::zero() ? unlimited : static_cast<std::uint64_t>((due - now) / longest);
}

TRenderAhead::TClock::duration TRenderAhead::WaitForStep() const {
  const TClock::time_point due = grid_.NextStepDue();
  const TClock::time_point now = TClock::now();
  if (PiecesFitting(now, due) > 0) return TClock::duration::zero();
  return std::max<TClock::duration>(due - now, std::chrono::milliseconds(1));
}

void TRenderAhead::NotePiece(TClock::duration time) {
  pieceTimes_[nextPieceTime_] = time;
  nextPieceTime_ = (nextPieceTime_ + 1) % pieceTimes_.size();
}

bool TRenderAhead::RenderNext() {
  if (grid_.Platform() != tpKeepEighty || !grid_.isVisible() || !grid_.LayoutValid() || grid_.UpdateLock() || !grid_.Data() ||
      grid_.VisibleCount() == 0)
    return false;
  const TRect area = Area();
  grid_.SupplyTiles(area);
  const int h = grid_.HorzScrollBar().Position(), v = grid_.VertScrollBar().Position();
  const TRect view{h, v, h + grid_.width(), v + grid_.height()};
  TCachesite* nearest = nullptr;
  std::int64_t nearestGap = std::numeric_limits<std::int64_t>::max();
  for (const auto& tile : cache_.Tiles()) {
    if (tile->Rendered || !RectsMeet(tile->Bounds, area)) continue;
    const std::int64_t gap = GapOf(tile->Bounds, view);
    if (gap < nearestGap) {
      nearest = tile.get();
      nearestGap = gap;
    }
  }
  if (!nearest) return false;
  std::uint64_t left = PiecesFitting(TClock::now(), grid_.NextStepDue());
  if (left == 0) return true;
  // A begun tile has its picture already; a new one begins with a piece of its own (the
  // picture made and its background drawn).
  const bool begin = !nearest->CellsDone;
  if (begin && !cache_.MakeRoomBeside(area)) return false;
  if (begin) --left;
  TClock::time_point pieceStart = TClock::now();
  bool drawing = begin;
  const auto pieceEnds = [&] {
    const TClock::time_point now = TClock::now();
    if (drawing) NotePiece(now - pieceStart);
    pieceStart = now;
  };
  const bool rendered = render_(*nearest, [&] {
    pieceEnds();
    drawing = left > 0;
    if (drawing) --left;
    return drawing;
  });
  if (rendered) pieceEnds();
  return true;
}

}  // namespace qv

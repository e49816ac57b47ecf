#include "platform/gui/canvas_gradient.h"

#include "foundation/graphics/gradient.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/gui/qt_color.h"

namespace qv {

namespace {

// The step colours of a gradient of `count` lines depend only on its two colours and count, and
// cells draw the same few gradients over and over: each is worked out once per thread.
class TRampCache {
public:
  std::span<const QRgb> Ramp(TColor colorFrom, TColor colorTo, int count) {
    const TKey key{ColorToRGB(colorFrom), ColorToRGB(colorTo), count};
    auto found = ramps_.find(key);
    if (found == ramps_.end()) {
      if (stored_ + static_cast<std::size_t>(count) > MaxColours) {
        ramps_.clear();
        stored_ = 0;
      }
      stored_ += static_cast<std::size_t>(count);
      std::vector<QRgb> ramp(static_cast<std::size_t>(count));
      for (int at = 0; at < count; ++at) ramp[static_cast<std::size_t>(at)] = ToQRgb(GradientStepColor(key.from, key.to, 0, count - 1, at));
      found = ramps_.emplace(key, std::move(ramp)).first;
    }
    return found->second;
  }

private:
  // A window resized step by step makes a new ramp per size; this bounds what they keep.
  static constexpr std::size_t MaxColours = 1 << 18;
  struct TKey {
    TColor from, to;
    int count;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    std::size_t operator()(const TKey& k) const {
      return std::hash<std::uint64_t>()((std::uint64_t{static_cast<std::uint32_t>(k.from)} << 32 | static_cast<std::uint32_t>(k.to)) ^
                                        static_cast<std::uint64_t>(k.count) * 0x9E3779B97F4A7C15ull);
    }
  };
  std::unordered_map<TKey, std::vector<QRgb>, THash> ramps_;
  std::size_t stored_ = 0;
};

// A thin solid pen draws each step line as a one-pixel fill, so the lines together fill the
// gradient's area with its ramp of step colours. The pen ends as the lines leave it.
void FillGradient(TCanvas& canvas, int left, int top, int right, int bottom, TColor colorFrom, TColor colorTo,
                  bool horizontal) {
  const int from = horizontal ? left : top, to = horizontal ? right : bottom;
  const int across0 = horizontal ? top : left, across1 = horizontal ? bottom : right;
  // What one line from across0 to across1 covers, as the thin line does.
  const int start = across0 < across1 ? across0 : across1 + 1, length = std::abs(across1 - across0);
  thread_local TRampCache cache;
  const std::span<const QRgb> ramp = cache.Ramp(colorFrom, colorTo, to - from + 1);
  if (horizontal)
    canvas.FillRamp({from, start, to + 1, start + length}, ramp, true);
  else
    canvas.FillRamp({start, from, start + length, to + 1}, ramp, false);
  canvas.Pen.Color = FromQRgb(ramp.back());
  canvas.MoveTo(horizontal ? to : across1, horizontal ? across1 : to);
}

}  // namespace

void DrawGradient(TCanvas& canvas, int left, int top, int right, int bottom, TColor colorFrom, TColor colorTo,
                  bool horizontal) {
  if (right == left || bottom == top) return;
  if (canvas.Pen.Style == TPenStyle::psSolid && canvas.Pen.Width <= 1 && left <= right && top <= bottom) {
    FillGradient(canvas, left, top, right, bottom, colorFrom, colorTo, horizontal);
    return;
  }
  if (horizontal) {
    for (int x = left; x <= right; ++x) {
      canvas.Pen.Color = GradientStepColor(colorFrom, colorTo, left, right, x);
      canvas.MoveTo(x, top);
      canvas.LineTo(x, bottom);
    }
  } else {
    for (int y = top; y <= bottom; ++y) {
      canvas.Pen.Color = GradientStepColor(colorFrom, colorTo, top, bottom, y);
      canvas.MoveTo(left, y);
      canvas.LineTo(right, y);
    }
  }
}

void DrawGradientRect(TCanvas& canvas, const TRect& rect, TColor colorFrom, TColor colorTo, bool horizontal) {
  DrawGradient(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, colorFrom, colorTo, horizontal);
}

}  // namespace qv

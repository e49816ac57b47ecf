/*
 * Applies the transform lines of a skin image to its pixels. TransformPixels passes the lines one
 * by one to RunLine, which picks the operation by the line's first word, reads its numbers and
 * changes the picture in place, so each line works on the result of those before it. The edge
 * words are looked up in a table that gives the direction of the shading and which shadow colours
 * to use. Bad numbers surface as std::invalid_argument and cost only their own line.
 */
#include "ui/skinfile/skin_transforms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "foundation/base/str_to_int.h"
#include "foundation/graphics/bitmap_effects.h"
#include "foundation/graphics/color_math.h"
#include "foundation/support/log.h"

namespace qv {
namespace {

constexpr std::uint8_t LogError = 1;

// The colours are member pointers, so they are read from the settings of the skin in use when the
// line runs. colour2 has an effect only for the corner kinds.
struct TEdgeLine {
  std::string_view word;
  TEdgeKind kind;
  TColor TSkinSettings::*colour1;
  TColor TSkinSettings::*colour2;
};

// In the order they are tested: the shd and out lines count only when no brd line matches.
constexpr std::array<TEdgeLine, 12> EdgeLines{{
    {"brdLeft", TEdgeKind::Right, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColDark},
    {"brdTop", TEdgeKind::Bottom, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColDark},
    {"brdBottom", TEdgeKind::Top, &TSkinSettings::ShadowsColBright, &TSkinSettings::ShadowsColBright},
    {"brdRight", TEdgeKind::Left, &TSkinSettings::ShadowsColBright, &TSkinSettings::ShadowsColBright},
    {"brdTL", TEdgeKind::BottomRight, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColDark},
    {"brdTR", TEdgeKind::BottomLeft, &TSkinSettings::ShadowsColBright, &TSkinSettings::ShadowsColDark},
    {"brdBL", TEdgeKind::TopRight, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColBright},
    {"brdBR", TEdgeKind::TopLeft, &TSkinSettings::ShadowsColBright, &TSkinSettings::ShadowsColBright},
    {"shdLeft", TEdgeKind::Left, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColDark},
    {"shdTop", TEdgeKind::Top, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColDark},
    {"outTop", TEdgeKind::Top, &TSkinSettings::ShadowsColBright, &TSkinSettings::ShadowsColBright},
    {"outBottom", TEdgeKind::Bottom, &TSkinSettings::ShadowsColDark, &TSkinSettings::ShadowsColDark},
}};

// The count numbers in the parentheses of line; each ends at the next "," or ")".
std::array<int, 4> Numbers(std::string_view line, std::size_t count) {
  std::size_t at = line.find('(');
  if (at == std::string_view::npos) throw std::invalid_argument("no numbers");
  ++at;
  std::array<int, 4> numbers{};
  for (std::size_t k = 0; k < count; ++k) {
    // npos is the largest std::size_t, so a delimiter that is missing loses to one that is
    // present. For "(10,20,30,40)" the first three numbers end at commas and the last at the
    // parenthesis.
    const std::size_t end = std::min(line.find(',', at), line.find(')', at));
    numbers[k] = StrToInt(line.substr(std::min(at, line.size()), end == std::string_view::npos ? std::string_view::npos : end - at));
    // Once no delimiter is left, at stays at the end of the line and further numbers are read from
    // empty text.
    at = end == std::string_view::npos ? line.size() : end + 1;
  }
  return numbers;
}

// Replaces the picture by a piece of itself, fitted into its bounds. From a picture of 100 x 50,
// the numbers 90, 0, 20, 80 give a piece of 10 x 50 starting at column 90. A negative origin
// becomes 0 without shortening the size, and a negative size becomes 0.
void Cutout(TPixelBuffer& picture, std::array<int, 4> n) {
  const std::int64_t width = picture.Width(), height = picture.Height();
  // The origin must be settled before the size, which is limited to what remains to its right and
  // below. For an empty picture the upper limit of -1 is raised to 0.
  const std::int64_t x = std::clamp<std::int64_t>(std::min<std::int64_t>(n[0], width - 1), 0, width);
  const std::int64_t y = std::clamp<std::int64_t>(std::min<std::int64_t>(n[1], height - 1), 0, height);
  const int w = static_cast<int>(std::clamp<std::int64_t>(std::min<std::int64_t>(n[2], width - x), 0, width));
  const int h = static_cast<int>(std::clamp<std::int64_t>(std::min<std::int64_t>(n[3], height - y), 0, height));
  TPixelBuffer piece(w, h, picture.BitsPerPixel());
  for (int row = 0; row < h; ++row)
    std::copy_n(picture.Row(static_cast<int>(y) + row) + x, w, piece.Row(row));
  picture = std::move(piece);
}

// noX and noY carry what earlier lines asked for; noStretchX and noStretchY are results for the
// caller, written only by a cutout that follows the matching request.
void RunLine(TPixelBuffer& picture, const std::string& line, const TSkinSettings& settings, TPoint screenSize,
             bool& noX, bool& noY, bool& noStretchX, bool& noStretchY) {
  if (line.starts_with("noStretchXifLargerBMP")) {
    noX = true;
  } else if (line.starts_with("noStretchYifLargerBMP")) {
    noY = true;
  } else if (line.starts_with("cutout")) {
    // Read before anything is changed, so a cutout with bad numbers touches neither the flags nor
    // the picture.
    const auto numbers = Numbers(line, 4);
    // Measured before the cut: a picture 2000 wide on a screen 1920 wide sets the flag even when
    // the piece is 100 wide. A later cutout sets it again from the size the picture has by then.
    if (noX) noStretchX = picture.Width() > screenSize.X;
    if (noY) noStretchY = picture.Height() > screenSize.Y;
    Cutout(picture, numbers);
  } else if (line.starts_with("blur")) {
    BlurBitmapHorizontal(picture, Numbers(line, 1)[0]);
  } else if (line.starts_with("colorize")) {
    const std::size_t open = line.find('(');
    const std::size_t close = line.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) throw std::invalid_argument("no colour");
    ColorizeBitmap(picture, StringToColor(std::string_view(line).substr(open + 1, close - open - 1)));
  } else {
    // No word of the table begins another, so one row at most matches. A line that matches none
    // ends here without an exception or a log entry.
    for (const TEdgeLine& edge : EdgeLines) {
      if (!line.starts_with(edge.word)) continue;
      const auto n = Numbers(line, 4);
      DrawEdgeEffect(picture, edge.kind, n[0], n[1], n[2], n[3], settings.*edge.colour1, settings.*edge.colour2,
                     settings.ShadowsIntensity);
      return;
    }
  }
}

}  // namespace

// Each pixel gets a weight a from its place in the rectangle and becomes colour * a + old * (1 -
// a). With kind Bottom, y 0, h 11 and intensity 50, row 5 has ty 0.5 and a 0.25, so white over
// black comes to 63.75 before it is made a channel value.
void DrawEdgeEffect(TPixelBuffer& picture, TEdgeKind kind, int x, int y, int w, int h, TColor colour1, TColor colour2,
                    int intensity) {
  // Comes before the intensity test, so the depth changes even when nothing is drawn. The loops
  // below address the rows as four-channel pixels.
  picture.SetBitsPerPixel(32);
  if (intensity > 99) return;
  const std::int64_t x0 = x, y0 = y;
  // Computed in 64 bits so that large numbers from a line cannot overflow. The right and bottom
  // ends are cut to the picture, so the weight reaches its full value at the picture's edge.
  const std::int64_t x1 = std::min<std::int64_t>(x0 + w - 1, picture.Width() - 1);
  const std::int64_t y1 = std::min<std::int64_t>(y0 + h - 1, picture.Height() - 1);
  // A rectangle one pixel wide or high is left out too; x1 - x0 and y1 - y0 are divisors below and
  // must not be zero.
  if (picture.Width() < x0 || x1 <= x0 || picture.Height() < y0 || y1 <= y0) return;
  const double f = (100.0 - intensity) / 100.0;
  const TRGB c1 = SplitRGB(colour1), c2 = SplitRGB(colour2);
  // Relies on the order of TEdgeKind: the corner kinds have to stay behind the four edges.
  const bool corner = kind >= TEdgeKind::BottomRight;
  const bool cornerRight = kind == TEdgeKind::BottomRight || kind == TEdgeKind::TopRight;
  const bool cornerBottom = kind == TEdgeKind::BottomRight || kind == TEdgeKind::BottomLeft;
  const std::int64_t sx = cornerRight ? x1 : x0, sy = cornerBottom ? y1 : y0;
  for (std::int64_t py = std::max<std::int64_t>(y0, 0); py <= y1; ++py) {
    const double ty = static_cast<double>(py - y0) / static_cast<double>(y1 - y0);
    TBGRA* row = picture.Row(static_cast<int>(py));
    // Starts inside the picture, while tx is still counted from x0: a rectangle beginning left of
    // the picture shows only the later part of its gradient.
    for (std::int64_t px = std::max<std::int64_t>(x0, 0); px <= x1; ++px) {
      const double tx = static_cast<double>(px - x0) / static_cast<double>(x1 - x0);
      double a = 0;
      switch (kind) {
        case TEdgeKind::Bottom: a = ty; break;
        case TEdgeKind::Top: a = 1 - ty; break;
        case TEdgeKind::Right: a = tx; break;
        case TEdgeKind::Left: a = 1 - tx; break;
        case TEdgeKind::BottomRight: a = tx * ty; break;
        case TEdgeKind::BottomLeft: a = (1 - tx) * ty; break;
        case TEdgeKind::TopRight: a = tx * (1 - ty); break;
        case TEdgeKind::TopLeft: a = (1 - tx) * (1 - ty); break;
      }
      a *= f;
      double r = c1.R, g = c1.G, b = c1.B;
      if (corner) {
        const std::int64_t dx = std::abs(px - sx), dy = std::abs(py - sy);
        // Maps the angle at the corner to 0..100: 0 along the horizontal gives pure colour1, 100
        // along the vertical pure colour2, and the diagonal gives 50, half of each. The corner
        // pixel itself has dx 0 and counts as vertical.
        const double p = dx == 0 ? 100.0 : std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 200.0 / std::numbers::pi;
        const double q1 = (100.0 - p) / 100.0, q2 = p / 100.0;
        r = q1 * c1.R + q2 * c2.R;
        g = q1 * c1.G + q2 * c2.G;
        b = q1 * c1.B + q2 * c2.B;
      }
      TBGRA& pixel = row[px];
      pixel.r = TruncateToChannel(r * a + pixel.r * (1 - a));
      pixel.g = TruncateToChannel(g * a + pixel.g * (1 - a));
      pixel.b = TruncateToChannel(b * a + pixel.b * (1 - a));
    }
  }
}

void TransformPixels(TPixelBuffer& picture, const std::vector<std::string>& transforms, const TSkinSettings& settings,
                     TPoint screenSize, bool& noStretchX, bool& noStretchY) {
  // The requests last for one call and reach the lines after them, so a request placed behind the
  // cutout has no effect on it.
  bool noX = false, noY = false;
  for (const std::string& line : transforms) {
    try {
      RunLine(picture, line, settings, screenSize, noX, noY, noStretchX, noStretchY);
    } catch (const std::invalid_argument& e) {
      WriteLog(LogError, "skin transform \"" + line + "\" left out: " + e.what());
    }
  }
}

}  // namespace qv

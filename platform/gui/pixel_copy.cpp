/*
 * Copies, keys or blends blocks of pixels between images, and scales an area into a work image.
 * The three transfers share one clipped loop and differ only in the operation it runs on each
 * pixel. Pixels are read and written as QRgb, so both images must hold 32 bits per pixel.
 */
#include "platform/gui/pixel_copy.h"

#include <algorithm>

namespace qv {
namespace {

constexpr QRgb Opaque = 0xFF000000u;
constexpr QRgb RgbMask = 0x00FFFFFFu;

// The part of a transfer that lies inside both images.
struct TClipped {
  TPoint At, From;
  TSize Size;
  // An extent turns negative when the block lies wholly outside an image, so the test is not just
  // for zero.
  bool Empty() const { return Size.cx <= 0 || Size.cy <= 0; }
};

// Cuts each axis by itself and moves both positions together, so that pixels keep their partners.
// Placing 10 pixels from source 0 at target -3, with a target 5 wide and a source 20 wide, skips
// 3: target 0, source 3, and the smallest of 7, 5 and 17 leaves 5.
TClipped Clip(const QImage& target, TPoint at, const QImage& source, TPoint from, TSize size) {
  TClipped c{at, from, size};
  auto clipAxis = [](int& to, int& fromPos, int& extent, int targetExtent, int sourceExtent) {
    const int skip = std::max({0, -to, -fromPos});
    to += skip;
    fromPos += skip;
    extent -= skip;
    extent = std::min({extent, targetExtent - to, sourceExtent - fromPos});
  };
  clipAxis(c.At.X, c.From.X, c.Size.cx, target.width(), source.width());
  clipAxis(c.At.Y, c.From.Y, c.Size.cy, target.height(), source.height());
  return c;
}

// Calls op(targetPixel, sourcePixel) for every pixel of the clipped transfer.
template <typename Op>
void ForEachPixel(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size, Op op) {
  const TClipped c = Clip(target, at, source, from, size);
  if (c.Empty()) return;
  const bool opaqueTarget = target.format() == QImage::Format_RGB32;
  for (int y = 0; y < c.Size.cy; ++y) {
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(c.At.Y + y)) + c.At.X;
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(c.From.Y + y)) + c.From.X;
    for (int x = 0; x < c.Size.cx; ++x) {
      op(out[x], in[x]);
      // A 32-bit RGB image must keep 0xFF in its unused top byte, which the operation may have
      // overwritten.
      if (opaqueTarget) out[x] |= Opaque;
    }
  }
}

// Adding 127 before the division rounds to the nearest value. Alpha 255 gives exactly s and alpha
// 0 exactly d.
std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
  return (s * alpha + d * (255 - alpha) + 127) / 255;
}

QImage NearestNeighbour(const QImage& source, const TRect& area, TSize size) {
  QImage result(size.cx, size.cy, source.format());
  for (int y = 0; y < size.cy; ++y) {
    // Samples at the middle of each target pixel: 4 source rows onto 2 give rows 1 and 3. The
    // result stays below the area's height, and the 64-bit product cannot overflow.
    const int sy = area.Top + static_cast<int>((2LL * y + 1) * RectHeight(area) / (2LL * size.cy));
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < size.cx; ++x)
      out[x] = in[area.Left + static_cast<int>((2LL * x + 1) * RectWidth(area) / (2LL * size.cx))];
  }
  return result;
}

}  // namespace

QImage ScaledArea(const QImage& source, const TRect& area, TSize size, TStretchMode mode) {
  const QRect bounds = QRect(area.Left, area.Top, RectWidth(area), RectHeight(area)).intersected(source.rect());
  // QRect's own right() and bottom() name the last pixel inside, so the exclusive edges are
  // computed from the width and height.
  const TRect inside{bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
  if (IsRectEmpty(inside) || size.cx <= 0 || size.cy <= 0) return {};
  // An unchanged size skips scaling in either mode and so keeps the pixels exact.
  if (RectWidth(inside) == size.cx && RectHeight(inside) == size.cy) return source.copy(bounds);
  if (mode == TStretchMode::smColorOnColor) return NearestNeighbour(source, inside, size);
  // Cutting the area out first keeps pixels beyond its edge out of the averages. Smooth scaling
  // may change the format, so the source's is restored.
  return source.copy(bounds)
      .scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(source.format());
}

void CopyPixels(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size) {
  ForEachPixel(target, at, source, from, size, [](QRgb& out, QRgb in) { out = in; });
}

void CopyPixelsKeyed(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size, QRgb key) {
  // Alpha is masked off both sides, so only the colour decides whether a pixel is left out.
  ForEachPixel(target, at, source, from, size, [key = key & RgbMask](QRgb& out, QRgb in) {
    if ((in & RgbMask) != key) out = in;
  });
}

void BlendPixels(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size, std::uint8_t alpha) {
  // The top byte is mixed like the colours; only an RGB32 target has it set back to opaque.
  ForEachPixel(target, at, source, from, size, [alpha](QRgb& out, QRgb in) {
    QRgb mixed = 0;
    for (int shift = 0; shift < 32; shift += 8)
      mixed |= Mix((in >> shift) & 0xFF, (out >> shift) & 0xFF, alpha) << shift;
    out = mixed;
  });
}

}  // namespace qv

#pragma once
// The block transfers of the canvas, done on the pixels themselves so that they give the
// platform's exact results: a plain copy moves all four bytes (a 24-bit target stays opaque),
// a colour-key copy leaves out the pixels of the key colour, a constant-alpha blend mixes each
// byte by alpha/255. Stretching is done beforehand into a work image.
#include "platform/gui/rect_size.h"

#include <cstdint>

#include <QImage>
#include <QRgb>

namespace qv {

enum class TStretchMode {
  smColorOnColor,  // nearest neighbour
  smHalftone,      // each target pixel averages the source pixels it covers
};

// A copy of source's area (clipped to the source) scaled to size.
QImage ScaledArea(const QImage& source, const TRect& area, TSize size, TStretchMode mode);

// The block of `size` at `from` in source, placed at `at` in target, clipped to both images.
void CopyPixels(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size);
void CopyPixelsKeyed(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size, QRgb key);
void BlendPixels(QImage& target, TPoint at, const QImage& source, TPoint from, TSize size, std::uint8_t alpha);

}  // namespace qv

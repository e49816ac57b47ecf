/*
 * Changes pictures in place, by a function applied to single pixels or by a running value along
 * each row, and computes the size of a scaled picture. Tint, desaturate and colorize share
 * ForEachPixel, which hands their lambda a reference to the pixel to overwrite. Blur has its own
 * loop because its result depends on the pixels to the left.
 */
#include "foundation/graphics/bitmap_effects.h"

#include "foundation/graphics/color_math.h"

namespace qv {
namespace {

// Runs change on every pixel, rows top to bottom, pixels left to right.
template <typename Change>
void ForEachPixel(TPixelBuffer& picture, Change change) {
  // The switch comes before the first Row call, so the row pointers belong to the converted
  // buffer.
  picture.SetBitsPerPixel(24);
  for (int y = 0; y < picture.Height(); ++y) {
    TBGRA* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) change(row[x]);
  }
}

}  // namespace

void TintBitmap(TPixelBuffer& picture, TColor color, int percent) {
  // System colours are resolved once here, as SplitRGB needs real channel values.
  const TRGB tint = SplitRGB(ColorToRGB(color));
  ForEachPixel(picture, [&](TBGRA& pixel) {
    pixel.b = MixChannel(pixel.b, tint.B, percent);
    pixel.g = MixChannel(pixel.g, tint.G, percent);
    pixel.r = MixChannel(pixel.r, tint.R, percent);
  });
}

void DesaturateBitmap(TPixelBuffer& picture, int percent) {
  ForEachPixel(picture, [percent](TBGRA& pixel) {
    const int grey = (pixel.r + pixel.g + pixel.b) / 3;
    pixel.b = MixChannel(pixel.b, grey, percent);
    pixel.g = MixChannel(pixel.g, grey, percent);
    pixel.r = MixChannel(pixel.r, grey, percent);
  });
}

void ColorizeBitmap(TPixelBuffer& picture, TColor color) {
  const THLS target = ColorToHLS(color);
  // With a target lightness of 25 the scale is 0.5, so a pixel of lightness 80 ends at 40.
  const double scale = target.L / 50.0;
  ForEachPixel(picture, [&](TBGRA& pixel) {
    const int lightness = static_cast<int>(RGBToHLS(pixel.r, pixel.g, pixel.b).L * scale);
    const TRGB c = HLSToRGB(target.H, lightness, target.S);
    pixel.b = TruncateToChannel(c.B);
    pixel.g = TruncateToChannel(c.G);
    pixel.r = TruncateToChannel(c.R);
  });
}

void BlurBitmapHorizontal(TPixelBuffer& picture, int amount) {
  picture.SetBitsPerPixel(24);
  // An empty picture has no source[0] to start the running values from.
  if (picture.Empty()) return;
  const TPixelBuffer original = picture;
  const double keep = (100 - amount) / 100.0, carry = amount / 100.0;
  for (int y = 0; y < picture.Height(); ++y) {
    const TBGRA* source = original.Row(y);
    TBGRA* row = picture.Row(y);
    double b = source[0].b, g = source[0].g, r = source[0].r;
    for (int x = 0; x < picture.Width(); ++x) {
      // With amount 50, a row of 200, 0, 0 becomes 200, 100, 50. The running values stay doubles,
      // so truncating the stored pixels does not add up along the row.
      b = source[x].b * keep + b * carry;
      g = source[x].g * keep + g * carry;
      r = source[x].r * keep + r * carry;
      row[x].b = TruncateToChannel(b);
      row[x].g = TruncateToChannel(g);
      row[x].r = TruncateToChannel(r);
    }
  }
}

TPoint FitImageSize(int width, int height, int maxWidth, int maxHeight, bool allowGrow) {
  if (width < 1 || height < 1) return {};
  // The scale as the exact fraction num / den, so that a bound is met exactly rather than one less.
  long long num = 1, den = 1;
  if (maxWidth > 0) num = maxWidth, den = width;
  // Cross-multiplied test whether the height still exceeds its bound at the current scale. For 400
  // x 300 into 100 x 60 the width gives 100/400; 300 * 100 > 60 * 400, so 60/300 replaces it and
  // the result is 80 x 60.
  if (maxHeight > 0 && height * num > maxHeight * den) num = maxHeight, den = height;
  if (!allowGrow && num > den) num = den = 1;
  return {static_cast<int>(width * num / den), static_cast<int>(height * num / den)};
}

}  // namespace qv

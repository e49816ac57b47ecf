#include "grid/drawing/channel_logo_scaled.h"

#include "platform/gui/bitmap.h"

#include <cmath>

namespace qv {
namespace {

// The first frame over the key colour, so that its transparent pixels take the key.
void KeyTransparentPixels(TPixelBuffer& pixels) {
  const TBGRA key{static_cast<std::uint8_t>(LogoKeyColor >> 16), static_cast<std::uint8_t>(LogoKeyColor >> 8),
                  static_cast<std::uint8_t>(LogoKeyColor), 255};
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x) {
      TBGRA& pixel = pixels.At(x, y);
      pixel = pixel.a == 0 ? key : TBGRA{pixel.b, pixel.g, pixel.r, 255};
    }
  pixels.SetBitsPerPixel(24);
}

}  // namespace

void DrawChannelLogoScaled(TCanvas& canvas, const TChannel& channel, int x, int y, int maxWidth, int maxHeight,
                           double factor) {
  const TExtPicture* logo = channel.Logo.get();
  if (!logo || !logo->HasGraphic()) return;
  TPixelBuffer pixels;
  logo->DrawToBitmap(pixels);
  if (pixels.Empty()) return;
  const bool gif = logo->GetGraphicKind() == TPictureKind::Gif;
  if (gif) KeyTransparentPixels(pixels);
  const int width = pixels.Width(), height = pixels.Height();
  const double ratio = static_cast<double>(width) / height * factor;
  TRect r{x, y, x + width, y + height};
  if (width > maxWidth && maxWidth > 0) {
    r.Right = x + maxWidth;
    r.Bottom = y + static_cast<int>(std::trunc(maxWidth / ratio));
  }
  if (r.Bottom - y > maxHeight && maxHeight > 0) {
    r.Bottom = y + maxHeight;
    r.Right = x + static_cast<int>(std::trunc(maxHeight * ratio));
  }
  TBitmap bitmap;
  bitmap.Assign(pixels);
  const TStretchMode mode = canvas.StretchMode;
  canvas.StretchMode = TStretchMode::smHalftone;
  if (gif) {
    bitmap.Transparent = true;
    bitmap.SetTransparentColor(LogoKeyColor);
    canvas.StretchDraw(r, bitmap);
  } else {
    canvas.CopyRect(r, bitmap, {0, 0, width, height});
  }
  canvas.StretchMode = mode;
}

}  // namespace qv

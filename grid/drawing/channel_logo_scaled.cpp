#include "grid/drawing/channel_logo_scaled.h"

#include "platform/gui/bitmap.h"

#include <cmath>

namespace qv {
namespace {

// The first frame over the key colour and one row higher, so that its transparent pixels and
// the row below it take the key.
TPixelBuffer KeyedFrame(const TPixelBuffer& frame) {
  const TBGRA key{static_cast<std::uint8_t>(LogoKeyColor >> 16), static_cast<std::uint8_t>(LogoKeyColor >> 8),
                  static_cast<std::uint8_t>(LogoKeyColor), 255};
  TPixelBuffer keyed(frame.Width(), frame.Height() + 1, 24, key);
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const TBGRA& pixel = frame.At(x, y);
      if (pixel.a != 0) keyed.At(x, y) = {pixel.b, pixel.g, pixel.r, 255};
    }
  return keyed;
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
  if (gif) pixels = KeyedFrame(pixels);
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
  // The stretch leaves the bitmap's last row out, as the logos were made for.
  const TRect source{0, 0, width, height - 1};
  const TStretchMode mode = canvas.StretchMode;
  canvas.StretchMode = TStretchMode::smHalftone;
  if (gif) {
    // A keyed copy takes a whole bitmap: the area first, then keyed onto the canvas.
    TBitmap area(source.Right, source.Bottom, 24);
    area.Canvas().CopyRect(source, bitmap, source);
    area.Transparent = true;
    area.SetTransparentColor(LogoKeyColor);
    canvas.StretchDraw(r, area);
  } else {
    canvas.CopyRect(r, bitmap, source);
  }
  canvas.StretchMode = mode;
}

}  // namespace qv

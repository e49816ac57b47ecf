#include "grid/drawing/channel_logo_scaled.h"

#include "platform/gui/picture_bitmap.h"

#include <cmath>

namespace qv {

void DrawChannelLogoScaled(TCanvas& canvas, const TChannel& channel, int x, int y, int maxWidth, int maxHeight,
                           double factor) {
  const TExtPicture* logo = channel.Logo.get();
  if (!logo || !logo->HasGraphic()) return;
  const bool gif = logo->GetGraphicKind() == TPictureKind::Gif;
  // The GIF gets one row more on its key colour; the stretch leaves the last row out in
  // every case, as the logos were made for.
  TBitmap bitmap;
  PictureToBitmap(*logo, bitmap, 1);
  const int width = bitmap.Width(), height = bitmap.Height();
  if (height <= 0) return;
  TRect r{0, 0, width, height};
  const double ratio = static_cast<double>(width) / height * factor;
  if (width > maxWidth && maxWidth > 0) {
    r.Right = maxWidth;
    r.Bottom = static_cast<int>(std::trunc(maxWidth / ratio));
  }
  if (r.Bottom > maxHeight && maxHeight > 0) {
    r.Bottom = maxHeight;
    r.Right = static_cast<int>(std::trunc(maxHeight * ratio));
  }
  r = {x, y, x + r.Right, y + r.Bottom};
  const TRect source{0, 0, width, height - 1};
  const TStretchMode mode = canvas.StretchMode;
  canvas.StretchMode = TStretchMode::smHalftone;
  if (gif) {
    // A keyed copy takes a whole bitmap: the area first, then keyed onto the target.
    TBitmap area(source.Right, source.Bottom, 24);
    area.Canvas().CopyRect(source, bitmap, source);
    area.Transparent = true;
    area.SetTransparentColor(GifKeyColor);
    canvas.StretchDraw(r, area);
  } else {
    canvas.CopyRect(r, bitmap, source);
  }
  canvas.StretchMode = mode;
}

}  // namespace qv

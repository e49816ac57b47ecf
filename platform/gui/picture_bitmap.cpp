/*
 * Draws a picture's pixels, alpha included, over a ground colour that depends on the picture's
 * kind.
 */
#include "platform/gui/picture_bitmap.h"

#include "platform/gui/qt_color.h"

#include <QPainter>

namespace qv {

QImage ImageOf(const TPixelBuffer& pixels) {
  TBitmap bitmap;
  bitmap.Assign(pixels);
  return bitmap.Image();
}

void PictureToBitmap(const TExtPicture& picture, TBitmap& bitmap, int gifExtraRows) {
  const TPixelBuffer& pixels = picture.Pixels();
  const bool gif = picture.GetGraphicKind() == TPictureKind::Gif;
  bitmap.SetPixelFormat(24);
  bitmap.SetSize(pixels.Width(), pixels.Height() + (gif ? gifExtraRows : 0));
  QImage& image = bitmap.Image();
  // The fill comes before the drawing, so transparent pixels and a GIF's extra rows at the bottom
  // keep the ground colour.
  image.fill(ToQColor(gif ? GifKeyColor : clWhite));
  QPainter painter(&image);
  painter.drawImage(0, 0, ImageOf(pixels));
}

}  // namespace qv

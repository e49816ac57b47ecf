#pragma once
// A program picture made drawable: onto a bitmap of its own, or as a Qt image.
#include "foundation/graphics/ext_picture.h"
#include "platform/gui/bitmap.h"

#include <QImage>

namespace qv {

// The ground a GIF's transparent pixels keep on its bitmap, and so the bitmap's key colour.
constexpr TColor GifKeyColor = 0x800080;

// Bitmap := the picture drawn on a new 24-bit bitmap of its size: a GIF's first frame, with its
// own transparency, on GifKeyColor and gifExtraRows higher; any other picture on white.
void PictureToBitmap(const TExtPicture& picture, TBitmap& bitmap, int gifExtraRows);
// The pixels as a Qt image with their alpha.
QImage ImageOf(const TPixelBuffer& pixels);

}  // namespace qv

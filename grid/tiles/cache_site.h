#pragma once
// One tile of a programme grid's content: a rectangle in content coordinates whose picture is
// rendered once and copied onto the window whenever the window needs that area.
#include "foundation/base/geometry.h"
#include "platform/gui/bitmap.h"

#include <memory>

namespace qv {

class TCachesite {
public:
  // Bitmap holds the tile's current picture.
  bool Rendered = false;
  TRect Bounds;
  // As large as Bounds while the tile has a picture.
  std::unique_ptr<TBitmap> Bitmap;
};

}  // namespace qv

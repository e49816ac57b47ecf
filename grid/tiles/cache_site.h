#pragma once
// One tile of a programme grid's content: a rectangle in content coordinates whose picture is
// rendered once and copied onto the window whenever the window needs that area.
#include "foundation/base/geometry.h"
#include "platform/gui/bitmap.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace qv {

class TCachesite {
public:
  // Bitmap holds the tile's current picture.
  bool Rendered = false;
  TRect Bounds;
  // As large as Bounds while the tile has a picture, also one begun and not finished.
  std::unique_ptr<TBitmap> Bitmap;
  // While the picture is rendered in pieces: how many of the tile's cells its renderer has
  // passed (drawn or skipped), its background drawn before them; none when not begun.
  std::optional<std::size_t> CellsDone;
};

}  // namespace qv

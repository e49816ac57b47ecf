#pragma once
// A program picture holding an image as a PNG file's bytes, as channel logos come.
#include "foundation/graphics/ext_picture.h"
#include "platform/gui/png_bytes.h"

#include <memory>
#include <vector>

#include <QImage>

namespace qv {

inline std::unique_ptr<TExtPicture> PngPicture(const QImage& image) {
  auto picture = std::make_unique<TExtPicture>();
  picture->LoadFromData(TPictureKind::Png, PngBytes(image));
  return picture;
}

}  // namespace qv

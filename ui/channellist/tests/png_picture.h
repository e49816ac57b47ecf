#pragma once
// A program picture holding an image as a PNG file's bytes, as channel logos come.
#include "foundation/graphics/ext_picture.h"

#include <memory>
#include <vector>

#include <QBuffer>
#include <QImage>

namespace qv {

inline std::unique_ptr<TExtPicture> PngPicture(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  auto picture = std::make_unique<TExtPicture>();
  picture->LoadFromData(TPictureKind::Png, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return picture;
}

}  // namespace qv

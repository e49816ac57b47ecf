/*
 * Lets Qt's PNG writer fill a buffer in memory, then copies the bytes into a plain vector.
 */
#include "platform/gui/png_bytes.h"

#include <QBuffer>
#include <QImage>

namespace qv {

std::vector<std::uint8_t> PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace qv

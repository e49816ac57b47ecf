/*
 * Encodes a picture in memory; converting to RGB888 first drops alpha and fixes 24 bits per pixel.
 */
#include "tvcard/setup/skin/bmp_bytes.h"

#include <QBuffer>
#include <QImage>

namespace qv {

std::string BmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  return bytes.toStdString();
}

}  // namespace qv

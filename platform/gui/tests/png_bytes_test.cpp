/*
 * Encodes a small picture with PngBytes, decodes it through Qt and compares the pixels, one of
 * them half transparent; a null picture must yield no bytes.
 */
#include "platform/gui/png_bytes.h"

#include <gtest/gtest.h>

#include <QImage>

namespace qv {
namespace {

TEST(PngBytes, APictureComesBackPixelForPixelAndAnEmptyOneGivesNoBytes) {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(qRgba(10, 20, 30, 255));
  image.setPixel(2, 1, qRgba(200, 0, 100, 128));
  const std::vector<std::uint8_t> bytes = PngBytes(image);
  // Byte 1 is read next, so a result that is too short ends the test here.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  const QImage back = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
  EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image);
  EXPECT_TRUE(PngBytes(QImage()).empty());
}

}  // namespace
}  // namespace qv

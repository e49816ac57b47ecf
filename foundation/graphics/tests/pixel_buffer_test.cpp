/*
 * Checks which sizes and depths a pixel buffer accepts, and that At and Row reach the same pixels.
 */
#include "foundation/graphics/pixel_buffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

TEST(PixelBuffer, RefusesSizesOutOfRange) {
  EXPECT_THROW(TPixelBuffer(-1, 5), std::length_error);
  EXPECT_THROW(TPixelBuffer(5, TPixelBuffer::MaxSide + 1), std::length_error);
  EXPECT_TRUE(TPixelBuffer(0, 7).Empty());
}

TEST(PixelBuffer, TwentyFourBitsDropsAlpha) {
  TPixelBuffer picture(3, 2, 32, {1, 2, 3, 40});
  picture.At(2, 1).r = 200;
  EXPECT_EQ(picture.Row(1)[2].r, 200);
  // Going to 24 bits overwrites the stored alpha of 40 with 255 and leaves the colours alone.
  picture.SetBitsPerPixel(24);
  EXPECT_EQ(picture.At(0, 0), (TBGRA{1, 2, 3, 255}));
  EXPECT_THROW(picture.SetBitsPerPixel(16), std::invalid_argument);
}

}  // namespace
}  // namespace qv

#pragma once
// A plain picture in memory: the form every decoder in foundation/ produces and every bitmap
// effect works on; platform/gui turns it into a drawable bitmap and back.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// One pixel as the platform's 32-bit DIBs store it: bytes blue, green, red, alpha in memory,
// i.e. 0xAARRGGBB as a little-endian word (the same layout as QImage::Format_ARGB32).
struct TBGRA {
  std::uint8_t b = 0, g = 0, r = 0, a = 255;
  friend bool operator==(const TBGRA&, const TBGRA&) = default;
};

class TPixelBuffer {
public:
  // Larger pictures are refused so that a size read from a damaged file never allocates gigabytes.
  static constexpr int MaxSide = 16384;

  TPixelBuffer() = default;
  // Throws std::length_error when a side is negative or above MaxSide.
  TPixelBuffer(int width, int height, int bitsPerPixel = 32, TBGRA fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // 24: the alpha byte is not part of the picture and stays 255; 32: it is.
  int BitsPerPixel() const { return bitsPerPixel_; }
  // Switching to 24 bits makes every pixel opaque, as dropping the alpha channel does.
  void SetBitsPerPixel(int bitsPerPixel);

  TBGRA& At(int x, int y) { return pixels_[Index(x, y)]; }
  const TBGRA& At(int x, int y) const { return pixels_[Index(x, y)]; }
  TBGRA* Row(int y) { return &pixels_[Index(0, y)]; }
  const TBGRA* Row(int y) const { return &pixels_[Index(0, y)]; }

  friend bool operator==(const TPixelBuffer&, const TPixelBuffer&) = default;

private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 32;
  std::vector<TBGRA> pixels_;
};

}  // namespace qv

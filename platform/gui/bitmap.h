#pragma once
// A drawable bitmap of 24 or 32 bits per pixel over a QImage (24: Format_RGB32, always
// opaque; 32: Format_ARGB32, whose bytes are blue, green, red, alpha as in TPixelBuffer). New
// pixels are white. A transparent bitmap is drawn with a colour key: its fixed transparent
// colour, or else the colour of its bottom-left pixel.
#include "foundation/graphics/color.h"
#include "foundation/graphics/pixel_buffer.h"
#include "platform/gui/canvas.h"

#include <cstdint>
#include <optional>

#include <QImage>

namespace qv {

class TBitmap {
public:
  // Bitmaps are made by the program, not sized from files: wider than a decoded picture may be,
  // so that a header strip or a tile spans a wide channel group.
  static constexpr int MaxSide = 65536;
  // New pictures of at least this many bytes take their memory from large pages.
  static constexpr std::int64_t LargePictureBytes = std::int64_t{256} << 10;

  // Throws std::length_error when a side is negative or above MaxSide, and
  // std::invalid_argument for bits other than 24 or 32.
  explicit TBitmap(int width = 0, int height = 0, int bitsPerPixel = 32);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool Empty() const { return image_.isNull(); }
  // What the pixels take in memory (a 24-bit bitmap is held at 32 bits a pixel).
  std::int64_t SizeInBytes() const { return image_.sizeInBytes(); }
  // Keeps the pixels that stay inside; the new ones are white.
  void SetSize(int width, int height);
  int PixelFormat() const { return bits_; }
  // To 24 bits every pixel becomes opaque.
  void SetPixelFormat(int bitsPerPixel);

  bool Transparent = false;
  TColor TransparentColor() const;
  // Fixes the key colour; ResetTransparentColor returns to the bottom-left pixel.
  void SetTransparentColor(TColor color) { transparentColor_ = color; }
  void ResetTransparentColor() { transparentColor_.reset(); }

  TCanvas& Canvas() { return canvas_; }
  // Frees the canvas's drawing resources; the picture stays.
  void Dormant() { canvas_.Release(); }
  // The pixels; painting is ended first so that they are complete.
  const QImage& Image() const;
  QImage& Image();

  void Assign(const TBitmap& other);
  void Assign(const TPixelBuffer& pixels);
  TPixelBuffer ToPixelBuffer() const;

private:
  static QImage NewImage(int width, int height, int bitsPerPixel);

  int bits_;
  QImage image_;
  mutable TCanvas canvas_;
  std::optional<TColor> transparentColor_;
};

}  // namespace qv

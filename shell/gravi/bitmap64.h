#pragma once
// A small pixel surface in memory of 15, 16, 24 or 32 bits per pixel, drawn on with integer
// lines, circles and an additive blend. The gravitation window draws its frames with it.
#include "foundation/graphics/color.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace qv {

class TBitmap64 {
public:
  TBitmap64(int Width, int Depth, int Height);
  virtual ~TBitmap64() = default;
  TBitmap64(const TBitmap64&) = delete;
  TBitmap64& operator=(const TBitmap64&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  int BytesPerLine() const { return bytesPerLine_; }

  int GetDepth() const { return depth_; }
  // Reallocates when the bytes per pixel change.
  virtual void SetDepth(int Depth);
  std::uint8_t* ScanLine(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_; }
  const std::uint8_t* ScanLine(int y) const { return bits_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_; }
  void SetWidth(int Width) { SetSize(Width, height_); }
  void SetHeight(int Height) { SetSize(width_, Height); }
  virtual void SetSize(int Width, int Height);

  // 0 outside the surface.
  std::uint32_t GetPixel(int x, int y) const;
  // Ignored outside the surface.
  void SetPixel(int x, int y, std::uint32_t Colour);
  // x2 itself is not drawn.
  void HLine(int x1, int y, std::uint32_t Colour, int x2);
  // Both ends drawn.
  void VLine(int x, int y1, std::uint32_t Colour, int y2);
  // Both corners inclusive.
  void FillRect(int x1, int y1, std::uint32_t Colour, int y2, int x2);
  void Rectangle(int x1, int y1, std::uint32_t Colour, int y2, int x2);
  void Line(int x1, int y1, std::uint32_t Colour, int y2, int x2);
  void FillCircle(int x, int y, std::uint32_t Colour, int Radius);
  // Exchanges the red and blue fields of every pixel of a 15-, 16- or 32-bit surface.
  void SwapRedBlue();

  // Adds Source (clipped) at (x, y), each channel scaled by its factor and saturating at the
  // channel's maximum; Source pixels of its transparent colour are skipped when that is on.
  // Throws std::runtime_error unless both have the same depth of 15/16 or 32 bits.
  void BlendBitmap(int x, int y, float RedFactor, float GreenFactor, float BlueFactor, const TBitmap64& Source);

  // A TColor (0x00BBGGRR) as this surface's pixel value.
  std::uint32_t ColorToNative(TColor Colour) const;
  static std::uint32_t RGBToNative(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>((r & 0xF8) << 7) + static_cast<std::uint32_t>((g & 0xF8) << 2) +
           static_cast<std::uint32_t>(b >> 3);
  }
  struct TRGB {
    std::uint8_t r, g, b;
    friend bool operator==(const TRGB&, const TRGB&) = default;
  };
  // A 15-bit value as three 8-bit channels.
  static TRGB NativeToRGB(std::uint32_t Colour) {
    return {static_cast<std::uint8_t>((Colour >> 10 & 0x1F) * 8), static_cast<std::uint8_t>((Colour >> 5 & 0x1F) * 8),
            static_cast<std::uint8_t>((Colour & 0x1F) * 8)};
  }

  // An uncompressed BMP of 16 (taken as 5-5-5), 24 or 32 bits per pixel, as a 15-bit surface.
  // Throws std::runtime_error for anything else, leaving the surface as it was.
  void LoadFromStream(std::span<const std::uint8_t> Data);

  std::uint32_t TransparentColour = 0;
  bool Transparent = false;

protected:
  // Pixels in memory the surface does not own, bytesPerLine apart.
  void Borrow(std::uint8_t* Bits, int Width, int Height, int BytesPerLine);
  void SetFormat(int Depth);

private:
  void Allocate(int Width, int Height);

  int width_ = 0, height_ = 0, depth_ = 15, bytesPerPixel_ = 2, bytesPerLine_ = 0;
  std::uint32_t redMask_ = 0x7C00, greenMask_ = 0x3E0, blueMask_ = 0x1F;
  int redShift_ = 10, greenShift_ = 5;
  std::vector<std::uint8_t> own_;
  std::uint8_t* bits_ = nullptr;
};

}  // namespace qv

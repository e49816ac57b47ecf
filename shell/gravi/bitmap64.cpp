/*
 * Keeps pixels as little-endian values of one to four bytes, in rows bytesPerLine_ apart, and
 * draws into them with integer steps. SetFormat chooses the masks and bytes per pixel and Allocate
 * sizes the buffer from them, so the format has to be set first. The drawing methods take colours
 * already in the surface's own format and cut shapes to its edges. bits_ points either into own_
 * or at borrowed memory, and ScanLine serves both.
 */
#include "shell/gravi/bitmap64.h"

#include "foundation/graphics/image_decoders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

std::uint32_t LoadLE(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

void StoreLE(std::uint8_t* p, int bytes, std::uint32_t value) {
  for (int i = 0; i < bytes; ++i, value >>= 8) p[i] = static_cast<std::uint8_t>(value);
}

// Gives the right shift that brings a channel mask down to bit 0: 0x7E0 gives 5. An empty mask
// gives 0 instead of looping forever.
int LowestBit(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
  return shift;
}

}  // namespace

TBitmap64::TBitmap64(int Width, int Depth, int Height) {
  SetFormat(Depth);
  Allocate(Width, Height);
}

// Checks the depth before a field changes, so a refused depth leaves the old format whole. The
// buffer is not resized here; that is left to the caller.
void TBitmap64::SetFormat(int Depth) {
  if (Depth != 8 && Depth != 15 && Depth != 16 && Depth != 24 && Depth != 32)
    throw std::invalid_argument("Unsupported pixel format!");
  depth_ = Depth;
  bytesPerPixel_ = (Depth + 7) / 8;
  switch (Depth) {
    case 15: redMask_ = 0x7C00, greenMask_ = 0x3E0, blueMask_ = 0x1F, redShift_ = 10, greenShift_ = 5; break;
    case 16: redMask_ = 0xF800, greenMask_ = 0x7E0, blueMask_ = 0x1F, redShift_ = 11, greenShift_ = 5; break;
    default: redMask_ = 0xFF0000, greenMask_ = 0xFF00, blueMask_ = 0xFF, redShift_ = 16, greenShift_ = 8; break;
  }
}

void TBitmap64::SetDepth(int Depth) {
  const int before = bytesPerPixel_;
  SetFormat(Depth);
  // Going from 15 to 16 bits keeps the owned buffer, whose bytes are then read with the new masks.
  // Borrowed memory is replaced by a zeroed buffer of its own.
  if (bytesPerPixel_ != before || bits_ != own_.data()) Allocate(width_, height_);
}

void TBitmap64::SetSize(int Width, int Height) { Allocate(Width, Height); }

void TBitmap64::Allocate(int Width, int Height) {
  if (Width < 0 || Height < 0) throw std::invalid_argument("Invalid bitmap size");
  width_ = Width;
  height_ = Height;
  bytesPerLine_ = Width * bytesPerPixel_;
  // Rows follow each other without padding and start as zeros, so no old picture survives a
  // resize.
  own_.assign(static_cast<std::size_t>(bytesPerLine_) * static_cast<std::size_t>(Height), 0);
  bits_ = own_.data();
}

// Frees the own buffer and draws into Bits from here on. The depth must already match that memory,
// which has to stay valid until Allocate switches back to own_.
void TBitmap64::Borrow(std::uint8_t* Bits, int Width, int Height, int BytesPerLine) {
  own_.clear();
  own_.shrink_to_fit();
  bits_ = Bits;
  width_ = Width;
  height_ = Height;
  bytesPerLine_ = BytesPerLine;
}

std::uint32_t TBitmap64::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return LoadLE(ScanLine(y) + x * bytesPerPixel_, bytesPerPixel_);
}

void TBitmap64::SetPixel(int x, int y, std::uint32_t Colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  StoreLE(ScanLine(y) + x * bytesPerPixel_, bytesPerPixel_, Colour);
}

// Sorted ends make 5 to 2 fill the same pixels as 2 to 5: 2, 3 and 4. The open end is why x2 is
// cut to width_ and not width_ - 1.
void TBitmap64::HLine(int x1, int y, std::uint32_t Colour, int x2) {
  if (y < 0 || y >= height_) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_);
  std::uint8_t* p = ScanLine(y) + x1 * bytesPerPixel_;
  for (int x = x1; x < x2; ++x, p += bytesPerPixel_) StoreLE(p, bytesPerPixel_, Colour);
}

void TBitmap64::VLine(int x, int y1, std::uint32_t Colour, int y2) {
  if (x < 0 || x >= width_) return;
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y) SetPixel(x, y, Colour);
}

void TBitmap64::FillRect(int x1, int y1, std::uint32_t Colour, int y2, int x2) {
  if (y1 > y2) std::swap(y1, y2);
  if (x1 > x2) std::swap(x1, x2);
  for (int y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y) HLine(x1, y, Colour, x2 + 1);
}

void TBitmap64::Rectangle(int x1, int y1, std::uint32_t Colour, int y2, int x2) {
  // HLine stops short of its right end; VLine draws both of its ends and so closes the corners.
  HLine(x1, y1, Colour, x2);
  HLine(x1, y2, Colour, x2);
  VLine(x1, y1, Colour, y2);
  VLine(x2, y1, Colour, y2);
}

namespace {

// Cuts the line to the rectangle [0, width) x [0, height) (Liang-Barsky), so that a line from
// a body far outside costs only its visible part; false when nothing of it is inside.
bool ClipLine(int width, int height, int& x1, int& y1, int& x2, int& y2) {
  // Points on the line are start + t * (dx, dy), and each edge narrows the range of t. From (-50,
  // 10) to (50, 10) the left edge gives t = -50 / -100 = 0.5, so the line now starts at x = -50 +
  // 0.5 * 100 = 0.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  double from = 0, to = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(x1), width - 1.0 - x1, static_cast<double>(y1), height - 1.0 - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) from = std::max(from, t);
    else to = std::min(to, t);
    if (from > to) return false;
  }
  // Kept because x1 and y1 are overwritten before the far end is worked out.
  const int startX = x1, startY = y1;
  x1 = static_cast<int>(std::lround(startX + from * dx));
  y1 = static_cast<int>(std::lround(startY + from * dy));
  x2 = static_cast<int>(std::lround(startX + to * dx));
  y2 = static_cast<int>(std::lround(startY + to * dy));
  return true;
}

}  // namespace

void TBitmap64::Line(int x1, int y1, std::uint32_t Colour, int y2, int x2) {
  if (!ClipLine(width_, height_, x1, y1, x2, y2)) return;
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // One error term serves every slope because dy is negative. From (0, 0) to (3, 1) it starts at 3
  // - 1 = 2, and the loop plots (0, 0), (1, 0), (2, 1) and (3, 1).
  int error = dx + dy;
  for (;;) {
    SetPixel(x1, y1, Colour);
    if (x1 == x2 && y1 == y2) return;
    const int doubled = 2 * error;
    if (doubled >= dy) error += dy, x1 += sx;
    if (doubled <= dx) error += dx, y1 += sy;
  }
}

void TBitmap64::FillCircle(int x, int y, std::uint32_t Colour, int Radius) {
  if (Radius < 0) return;
  // Walk the rows from the top; the half width only ever grows towards the middle. The bound
  // r² + r takes the points the midpoint circle takes, so small circles come out round.
  int half = 0;
  // Radius 2 has the bound 6 and half widths 1, 2, 2 for dy 2, 1, 0, so rows of 3, 5, 5, 5 and 3
  // pixels. The + 1 makes up for HLine's open end.
  for (int dy = Radius; dy >= 0; --dy) {
    while ((half + 1) * (half + 1) + dy * dy <= Radius * Radius + Radius) ++half;
    HLine(x - half, y - dy, Colour, x + half + 1);
    if (dy != 0) HLine(x - half, y + dy, Colour, x + half + 1);
  }
}

void TBitmap64::SwapRedBlue() {
  if (depth_ != 15 && depth_ != 16 && depth_ != 32) return;
  // Red and blue fields have the same width in every format that swaps (5 or 8 bits).
  const int redAt = redShift_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t value = GetPixel(x, y);
      const std::uint32_t red = (value & redMask_) >> redAt & blueMask_;
      const std::uint32_t blue = value & blueMask_;
      SetPixel(x, y, (value & ~redMask_ & ~blueMask_) | blue << redAt | red);
    }
}

void TBitmap64::BlendBitmap(int x, int y, float RedFactor, float GreenFactor, float BlueFactor,
                            const TBitmap64& Source) {
  const bool blendable = depth_ == 15 || depth_ == 16 || depth_ == 32;
  if (Source.depth_ != depth_ || !blendable) throw std::runtime_error("Sorry, can't ....");
  struct TChannel {
    std::uint32_t mask;
    int shift;
    int factor;
  };
  // Factors become 128ths, so 0.5 is 64; a negative factor takes colour away.
  const TChannel channels[3] = {{redMask_, LowestBit(redMask_), static_cast<int>(RedFactor * 128)},
                                {greenMask_, LowestBit(greenMask_), static_cast<int>(GreenFactor * 128)},
                                {blueMask_, 0, static_cast<int>(BlueFactor * 128)}};
  const int fromX = std::max(0, -x), toX = std::min(Source.width_, width_ - x);
  const int fromY = std::max(0, -y), toY = std::min(Source.height_, height_ - y);
  for (int sy = fromY; sy < toY; ++sy)
    for (int sx = fromX; sx < toX; ++sx) {
      const std::uint32_t source = Source.GetPixel(sx, sy);
      // Compared as a raw pixel value, so TransparentColour must be in the source's own format.
      if (Source.Transparent && source == Source.TransparentColour) continue;
      const std::uint32_t target = GetPixel(x + sx, y + sy);
      std::uint32_t blended = target & ~(redMask_ | greenMask_ | blueMask_);
      for (const TChannel& c : channels) {
        const int maximum = static_cast<int>(c.mask >> c.shift);
        // A 5-bit source value of 20 at factor 64 adds 20 * 64 >> 7 = 10. On a target of 25 that
        // makes 35, held at 31 so that it can't spill into the next field.
        const int added = static_cast<int>((source & c.mask) >> c.shift) * c.factor >> 7;
        const int sum = std::clamp(static_cast<int>((target & c.mask) >> c.shift) + added, 0, maximum);
        blended |= static_cast<std::uint32_t>(sum) << c.shift;
      }
      SetPixel(x + sx, y + sy, blended);
    }
}

std::uint32_t TBitmap64::ColorToNative(TColor Colour) const {
  // Red is the low byte of a TColor but the high field here: 0x0000FF becomes 0x7C00 at 15 bits
  // and 0xF800 at 16.
  const auto r = static_cast<std::uint8_t>(Colour), g = static_cast<std::uint8_t>(Colour >> 8),
             b = static_cast<std::uint8_t>(Colour >> 16);
  switch (depth_) {
    case 15: return RGBToNative(r, g, b);
    case 16: return static_cast<std::uint32_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    default: return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  }
}

void TBitmap64::LoadFromStream(std::span<const std::uint8_t> Data) {
  if (Data.size() < FileHeaderSize + InfoHeaderSize || Data[0] != 'B' || Data[1] != 'M')
    throw std::runtime_error("Not a bitmap");
  const std::uint32_t bits = LoadLE(&Data[FileHeaderSize + 14], 2);
  const std::uint32_t compression = LoadLE(&Data[FileHeaderSize + 16], 4);
  if ((bits != 16 && bits != 24 && bits != 32) || compression != 0) throw std::runtime_error("Unsupported bitmap");
  TPixelBuffer pixels;
  // The refusals all come before SetFormat, which is how a rejected file leaves the old picture in
  // place.
  if (DecodeBmp(Data, pixels) != TDecodeResult::Decoded) throw std::runtime_error("Damaged bitmap");
  // The file keeps blue first; each channel keeps its top five bits, red in the high field.
  SetFormat(15);
  Allocate(pixels.Width(), pixels.Height());
  for (int y = 0; y < height_; ++y) {
    const TBGRA* row = pixels.Row(y);
    for (int x = 0; x < width_; ++x) SetPixel(x, y, RGBToNative(row[x].r, row[x].g, row[x].b));
  }
}

}  // namespace qv

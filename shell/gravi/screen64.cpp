/*
 * Keeps a QImage and the bitmap drawing into it in step. Each change of size or depth makes a new
 * zeroed image and lends its memory to the base class, so the old picture is lost.
 */
#include "shell/gravi/screen64.h"

#include <QWidget>

namespace qv {

namespace {

QImage::Format FormatOf(int depth) {
  switch (depth) {
    case 8: return QImage::Format_Grayscale8;
    case 15: return QImage::Format_RGB555;
    case 16: return QImage::Format_RGB16;
    case 32: return QImage::Format_RGB32;
    default: throw std::invalid_argument("Unsupported pixel format!");
  }
}

// Checks inside the initialiser list, so a bad depth throws before the base is built.
int CheckedDepth(int depth) {
  FormatOf(depth);
  return depth;
}

}  // namespace

TScreen64::TScreen64(int Width, int Depth, int Height) : TBitmap64(0, CheckedDepth(Depth), 0) {
  Rebuild(Width, Height);
}

void TScreen64::SetDepth(int Depth) {
  // The format must change first, because Rebuild reads it back through GetDepth.
  SetFormat(CheckedDepth(Depth));
  Rebuild(Width(), Height());
}

void TScreen64::SetSize(int Width, int Height) { Rebuild(Width, Height); }

void TScreen64::Rebuild(int Width, int Height) {
  if (Width < 0 || Height < 0) throw std::invalid_argument("Invalid bitmap size");
  image_ = QImage(Width, Height, FormatOf(GetDepth()));
  image_.fill(0);
  // Must follow every new image_, whose predecessor's memory may be gone. QImage pads lines to
  // four bytes: five 15-bit pixels take 12 bytes, not 10.
  Borrow(image_.bits(), Width, Height, static_cast<int>(image_.bytesPerLine()));
}

void TScreen64::Clear(std::uint32_t Colour) { FillRect(0, 0, Colour, Height() - 1, Width() - 1); }

void TScreen64::Flip() {
  if (Target) Target->repaint();
}

}  // namespace qv

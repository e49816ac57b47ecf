#pragma once
// A TBitmap64 whose pixels live in a QImage of the matching format, so that a frame drawn in
// memory reaches the screen with one blit.
#include "shell/gravi/bitmap64.h"

#include <QImage>

class QWidget;

namespace qv {

class TScreen64 : public TBitmap64 {
public:
  // Depth 8, 15, 16 or 32; any other throws "Unsupported pixel format!".
  TScreen64(int Width, int Depth, int Height);

  void SetDepth(int Depth) override;
  void SetSize(int Width, int Height) override;

  void Clear(std::uint32_t Colour);
  // Paints the frame at (0, 0) of the target widget (asks it to repaint).
  void Flip();

  QWidget* Target = nullptr;
  const QImage& Image() const { return image_; }

private:
  void Rebuild(int Width, int Height);
  QImage image_;
};

}  // namespace qv

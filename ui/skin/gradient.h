#pragma once
// A panel filled with a two-colour gradient, from ColorBegin (left or top) to ColorEnd; radial,
// from ColorBegin in the middle to ColorEnd in the corners.
#include <memory>

#include <QWidget>

#include "foundation/graphics/color.h"

namespace qv {

class TBitmap;

class TGradient : public QWidget {
public:
  explicit TGradient(QWidget* parent = nullptr);
  ~TGradient() override;

  TColor ColorBegin() const { return colorBegin_; }
  TColor ColorEnd() const { return colorEnd_; }
  bool Horizontal() const { return horizontal_; }
  // Radial ignores Horizontal.
  bool Radial() const { return radial_; }
  // Each setter repaints when the value changes.
  void SetColorBegin(TColor color);
  void SetColorEnd(TColor color);
  void SetHorizontal(bool horizontal);
  void SetRadial(bool radial);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The radial picture is worked out per pixel: kept until the size or a colour changes.
  const TBitmap& RadialPicture();

  TColor colorBegin_ = clBlue;
  TColor colorEnd_ = clBlack;
  bool horizontal_ = true;
  bool radial_ = false;
  std::unique_ptr<TBitmap> radialPicture_;
  TColor radialBegin_ = clNone;
  TColor radialEnd_ = clNone;
};

}  // namespace qv

/*
 * Paints a two-colour gradient over the whole widget. Setters store a value and ask for a repaint;
 * the paint then draws a linear gradient directly or copies a kept radial picture, which is
 * rebuilt only when it no longer fits.
 */
#include "ui/skin/gradient.h"

#include "foundation/graphics/gradient.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas_gradient.h"
#include "platform/gui/store_and_repaint.h"

namespace qv {

TGradient::TGradient(QWidget* parent) : QWidget(parent) {}

TGradient::~TGradient() = default;

void TGradient::SetColorBegin(TColor color) { StoreAndRepaint(*this, colorBegin_, color); }
void TGradient::SetColorEnd(TColor color) { StoreAndRepaint(*this, colorEnd_, color); }
void TGradient::SetHorizontal(bool horizontal) { StoreAndRepaint(*this, horizontal_, horizontal); }
void TGradient::SetRadial(bool radial) { StoreAndRepaint(*this, radial_, radial); }

const TBitmap& TGradient::RadialPicture() {
  // The picture is checked here, at paint time, so neither the setters nor a resize has to drop
  // it. Horizontal is not compared, as it has no part in the radial picture.
  if (!radialPicture_ || radialPicture_->Width() != width() || radialPicture_->Height() != height() ||
      radialBegin_ != colorBegin_ || radialEnd_ != colorEnd_) {
    TPixelBuffer pixels(width(), height(), 24);
    DrawRadialGradient(pixels, colorBegin_, colorEnd_);
    radialPicture_ = std::make_unique<TBitmap>();
    radialPicture_->Assign(pixels);
    radialBegin_ = colorBegin_;
    radialEnd_ = colorEnd_;
  }
  return *radialPicture_;
}

void TGradient::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  if (radial_)
    canvas.Draw(0, 0, RadialPicture());
  else
    DrawGradientRect(canvas, {0, 0, width(), height()}, colorBegin_, colorEnd_, horizontal_);
}

}  // namespace qv

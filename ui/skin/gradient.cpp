#include "ui/skin/gradient.h"

#include "platform/gui/canvas_gradient.h"

namespace qv {

TGradient::TGradient(QWidget* parent) : QWidget(parent) {}

void TGradient::SetColorBegin(TColor color) {
  if (color == colorBegin_) return;
  colorBegin_ = color;
  update();
}

void TGradient::SetColorEnd(TColor color) {
  if (color == colorEnd_) return;
  colorEnd_ = color;
  update();
}

void TGradient::SetHorizontal(bool horizontal) {
  if (horizontal == horizontal_) return;
  horizontal_ = horizontal;
  update();
}

void TGradient::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  DrawGradientRect(canvas, {0, 0, width(), height()}, colorBegin_, colorEnd_, horizontal_);
}

}  // namespace qv

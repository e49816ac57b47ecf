#include "ui/skin/gradient.h"

#include "platform/gui/canvas_gradient.h"
#include "platform/gui/store_and_repaint.h"

namespace qv {

TGradient::TGradient(QWidget* parent) : QWidget(parent) {}

void TGradient::SetColorBegin(TColor color) { StoreAndRepaint(*this, colorBegin_, color); }
void TGradient::SetColorEnd(TColor color) { StoreAndRepaint(*this, colorEnd_, color); }
void TGradient::SetHorizontal(bool horizontal) { StoreAndRepaint(*this, horizontal_, horizontal); }

void TGradient::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  DrawGradientRect(canvas, {0, 0, width(), height()}, colorBegin_, colorEnd_, horizontal_);
}

}  // namespace qv

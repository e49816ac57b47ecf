/*
 * Draws one of six figures with a stored pen and brush, centred in the widget when its sides must
 * be equal. The setters only store a value and ask for a repaint; PaintOn turns the values into a
 * figure and works on any canvas passed to it.
 */
#include "ui/controls/custom_shape.h"

#include "platform/gui/store_and_repaint.h"

#include <algorithm>

namespace qv {

TCustomShape::TCustomShape(QWidget* parent) : QWidget(parent) { resize(65, 65); }

void TCustomShape::SetPen(const TPen& pen) {
  pen_ = pen;
  update();
}

void TCustomShape::SetBrush(const TBrush& brush) {
  brush_ = brush;
  update();
}

void TCustomShape::SetRoundSize(int size) {
  if (size == roundSize_) return;
  // A request for 100 on a control 65 wide and 40 high ends as 40. The limits are those of the
  // size at the time of the call.
  roundSize_ = std::min(std::clamp(size, 0, std::max(0, width())), height());
  update();
}

void TCustomShape::SetShape(TShapeType shape) {
  StoreAndRepaint(*this, shape_, shape);
}

void TCustomShape::PaintOn(TCanvas& canvas) const {
  canvas.Pen = pen_;
  canvas.Brush = brush_;
  int x = pen_.Width / 2, y = pen_.Width / 2;
  // With a pen of 3 on a width of 65, x is 1 and w is 63: the figure runs from 1 to 64 and leaves
  // room for the pen's outer half.
  int w = width() - pen_.Width + 1, h = height() - pen_.Width + 1;
  // A zero-width pen still draws one pixel, so the figure keeps inside the control.
  if (pen_.Width == 0) {
    --w;
    --h;
  }
  if (shape_ == TShapeType::stSquare || shape_ == TShapeType::stRoundSquare || shape_ == TShapeType::stCircle) {
    // The shorter side counts: 80 by 50 becomes 50 by 50, moved right by 15.
    const int side = std::min(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  const TRect figure{x, y, x + w, y + h};
  switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: canvas.Rectangle(figure); break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: canvas.RoundRect(figure, roundSize_, roundSize_); break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: canvas.Ellipse(figure); break;
  }
}

void TCustomShape::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  PaintOn(canvas);
}

}  // namespace qv

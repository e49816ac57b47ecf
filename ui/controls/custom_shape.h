#pragma once
// A windowless control that draws one figure with its own pen and brush, with a settable corner
// size for the rounded figures.
#include "platform/gui/canvas.h"

#include <QWidget>

namespace qv {

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TCustomShape : public QWidget {
public:
  explicit TCustomShape(QWidget* parent = nullptr);

  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  int RoundSize() const { return roundSize_; }
  TShapeType Shape() const { return shape_; }

  void SetPen(const TPen& pen);
  void SetBrush(const TBrush& brush);
  // Kept within 0..Width and at most Height.
  void SetRoundSize(int size);
  void SetShape(TShapeType shape);

  // The figure on a canvas of the control's size.
  void PaintOn(TCanvas& canvas) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TPen pen_;
  TBrush brush_;
  int roundSize_ = 10;
  TShapeType shape_ = TShapeType::stRectangle;
};

}  // namespace qv

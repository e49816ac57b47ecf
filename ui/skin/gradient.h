#pragma once
// A panel filled with a two-colour gradient, from ColorBegin (left or top) to ColorEnd.
#include <QWidget>

#include "foundation/graphics/color.h"

namespace qv {

class TGradient : public QWidget {
public:
  explicit TGradient(QWidget* parent = nullptr);

  TColor ColorBegin() const { return colorBegin_; }
  TColor ColorEnd() const { return colorEnd_; }
  bool Horizontal() const { return horizontal_; }
  // Each setter repaints when the value changes.
  void SetColorBegin(TColor color);
  void SetColorEnd(TColor color);
  void SetHorizontal(bool horizontal);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TColor colorBegin_ = clBlue;
  TColor colorEnd_ = clBlack;
  bool horizontal_ = true;
};

}  // namespace qv

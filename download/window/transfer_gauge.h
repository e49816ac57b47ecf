#pragma once
// A transfer's progress: a thin vertical bar that fills from the bottom, without border or text.
#include <functional>

#include <QWidget>

#include "foundation/graphics/color.h"

namespace qv {

class TTransferGauge : public QWidget {
public:
  explicit TTransferGauge(QWidget* parent);
  void SetProgress(int Position, int Max);
  TColor BackColor = clWhite, ForeColor = clNavy;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int position_ = 0, max_ = 1;
};

// A control that leaves its painting to its owner.
class TPaintBox : public QWidget {
public:
  using TPaint = std::function<void(QWidget& Box)>;
  TPaintBox(QWidget* parent, TPaint Paint) : QWidget(parent), paint_(std::move(Paint)) {}

protected:
  void paintEvent(QPaintEvent*) override { paint_(*this); }

private:
  TPaint paint_;
};

}  // namespace qv

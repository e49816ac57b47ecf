/*
 * Keeps a clamped position and maximum, repaints only when either changes, and draws their ratio
 * as a bar growing upwards.
 */
#include "download/window/transfer_gauge.h"

#include <algorithm>

#include "platform/gui/canvas.h"

namespace qv {

TTransferGauge::TTransferGauge(QWidget* parent) : QWidget(parent) {}

void TTransferGauge::SetProgress(int Position, int Max) {
  // At least 1, since paintEvent divides by it.
  Max = std::max(1, Max);
  Position = std::clamp(Position, 0, Max);
  if (Position == position_ && Max == max_) return;
  position_ = Position;
  max_ = Max;
  update();
}

void TTransferGauge::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Brush.Color = BackColor;
  canvas.FillRect({0, 0, width(), height()});
  // Multiplied in 64 bits before dividing: 3 of 8 at height 40 fills 15 rows, painted from y 25
  // down.
  const int filled = static_cast<int>(static_cast<long long>(height()) * position_ / max_);
  canvas.Brush.Color = ForeColor;
  canvas.FillRect({0, height() - filled, width(), height()});
}

}  // namespace qv

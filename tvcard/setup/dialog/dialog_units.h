#pragma once
// Dialog units: positions and sizes given in quarters of the font's average character width
// and eighths of its height, as dialog templates give them.
#include <QFont>
#include <QRect>

namespace qv {

class TDialogUnits {
public:
  explicit TDialogUnits(const QFont& font);
  int X(int units) const { return units * baseX_ / 4; }
  int Y(int units) const { return units * baseY_ / 8; }
  QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }

private:
  int baseX_;
  int baseY_;
};

}  // namespace qv

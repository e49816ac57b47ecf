#pragma once
// Dialog units of a dialog font in pixels, as the platform maps a dialog template: a
// horizontal unit is a quarter of the font's average character width, a vertical one an
// eighth of its height.
#include "foundation/base/geometry.h"
#include "platform/gui/font.h"

#include <QRect>

namespace qv {

class CDialogUnits {
public:
  explicit CDialogUnits(const TFont& font);

  int X(int units) const;
  int Y(int units) const;
  // A rectangle given as left, top, width, height in dialog units.
  QRect Map(int left, int top, int width, int height) const;

private:
  int baseX_;
  int baseY_;
};

}  // namespace qv

/*
 * Measures a font once at construction and converts dialog units to pixels from that.
 */
#include "tvcard/setup/skin/dialog_units.h"

#include "platform/gui/text_measure.h"

namespace qv {
namespace {

// MulDiv: rounded to the nearest.
int Scale(int value, int numerator, int denominator) {
  // Adding half the denominator before dividing rounds: 50 units at base 7 are 350 / 4 = 87.5,
  // giving 88.
  return static_cast<int>((static_cast<long long>(value) * numerator * 2 + denominator) / (2LL * denominator));
}

}  // namespace

CDialogUnits::CDialogUnits(const TFont& font) {
  const TTextMeasure measure(font);
  const int alphabet = measure.Width(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Rounded average of 52 letters: 338 pixels give 13, then 14 / 2 = 7.
  baseX_ = (alphabet / 26 + 1) / 2;
  baseY_ = measure.Height();
}

int CDialogUnits::X(int units) const { return Scale(units, baseX_, 4); }
int CDialogUnits::Y(int units) const { return Scale(units, baseY_, 8); }

QRect CDialogUnits::Map(int left, int top, int width, int height) const {
  return QRect(X(left), Y(top), X(width), Y(height));
}

}  // namespace qv

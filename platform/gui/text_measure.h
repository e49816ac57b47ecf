#pragma once
// The numbers text is laid out with. Normally they come from the substituted face; in the
// fixed-metrics mode for tests every character is half the character height wide and the cell
// is exactly the character height, so layout results can be stated exactly (the canvas then
// also paints each non-blank character as a solid box filling its cell).
#include "platform/gui/font.h"

#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace qv {

class TTextMeasure {
public:
  explicit TTextMeasure(const TFont& font);

  const QFont& Font() const { return font_; }
  bool Fixed() const { return !metrics_; }
  int Ascent() const;
  int Height() const;
  int Width(const QString& text) const;
  // One character's advance, with its fraction: summed, a close guess of a text's width.
  double Advance(QChar letter) const;
  // Width with its fraction.
  double Advance(const QString& text) const;
  // Fixed mode only: the advance of every character.
  int FixedCharWidth() const { return (fixedEm_ + 1) / 2; }
  // Whether measures made now are made in the fixed mode.
  static bool FixedModeOn();

private:
  QFont font_;
  std::optional<QFontMetrics> metrics_;
  int fixedEm_ = 0;
};

// Switches the fixed-metrics mode on for its lifetime (main thread, tests).
class ScopedFixedFontMetrics {
public:
  ScopedFixedFontMetrics();
  ~ScopedFixedFontMetrics();
  ScopedFixedFontMetrics(const ScopedFixedFontMetrics&) = delete;
  ScopedFixedFontMetrics& operator=(const ScopedFixedFontMetrics&) = delete;

private:
  bool previous_;
};

}  // namespace qv

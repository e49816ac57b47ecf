/*
 * Measures text with Qt's font metrics or, in the fixed mode, by arithmetic on the pixel size. The
 * shared flag is read when a measure is constructed; after that the presence of metrics_ decides,
 * so switching the flag leaves existing measures as they are.
 */
#include "platform/gui/text_measure.h"

#include <QFontMetricsF>

namespace qv {
namespace {

bool fixedMetrics = false;

}  // namespace

TTextMeasure::TTextMeasure(const TFont& font) : font_(ToQFont(font)) {
  if (fixedMetrics)
    fixedEm_ = font_.pixelSize();
  else
    metrics_.emplace(font_);
}

bool TTextMeasure::FixedModeOn() { return fixedMetrics; }

// In the fixed mode a fifth of the height lies below the baseline: a size of 10 gives 10 - 2 = 8.
int TTextMeasure::Ascent() const { return metrics_ ? metrics_->ascent() : fixedEm_ - fixedEm_ / 5; }

int TTextMeasure::Height() const { return metrics_ ? metrics_->ascent() + metrics_->descent() : fixedEm_; }

int TTextMeasure::Width(const QString& text) const {
  return metrics_ ? metrics_->horizontalAdvance(text) : FixedCharWidth() * static_cast<int>(text.size());
}

double TTextMeasure::Advance(QChar letter) const {
  return metrics_ ? QFontMetricsF(font_).horizontalAdvance(letter) : FixedCharWidth();
}

double TTextMeasure::Advance(const QString& text) const {
  return metrics_ ? QFontMetricsF(font_).horizontalAdvance(text) : FixedCharWidth() * static_cast<double>(text.size());
}

// Keeping the previous value lets scopes nest: the end of an inner one leaves the mode on.
ScopedFixedFontMetrics::ScopedFixedFontMetrics() : previous_(fixedMetrics) { fixedMetrics = true; }

ScopedFixedFontMetrics::~ScopedFixedFontMetrics() { fixedMetrics = previous_; }

}  // namespace qv

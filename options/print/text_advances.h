#pragma once
// A text's width told from the advance of each of its characters and the kerning of each
// neighbouring pair, each measured once per font: for text whose shaping acts only within
// pairs of characters this is what measuring the text gives, found without shaping it.
#include <cstdint>
#include <unordered_map>

#include <QChar>

#include "platform/gui/text_measure.h"

namespace qv {

class TTextAdvances {
public:
  explicit TTextAdvances(const TTextMeasure& Measure) : measure_(Measure) {}

  // The width a text gains with Letter after Previous (none: a null QChar).
  double Step(QChar Previous, QChar Letter);

private:
  double Advance(QChar Letter);

  TTextMeasure measure_;
  std::unordered_map<char16_t, double> advances_;
  std::unordered_map<std::uint32_t, double> kerning_;
};

}  // namespace qv

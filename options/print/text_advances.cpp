/*
 * Fills two caches on first use, one by character and one by ordered pair, from which a caller
 * adds up a text's width.
 */
#include "options/print/text_advances.h"

#include <QString>

namespace qv {

double TTextAdvances::Advance(QChar Letter) {
  const auto [at, added] = advances_.try_emplace(Letter.unicode(), 0.0);
  if (added) at->second = measure_.Advance(QString(Letter));
  return at->second;
}

double TTextAdvances::Step(QChar Previous, QChar Letter) {
  const double advance = Advance(Letter);
  if (Previous.isNull()) return advance;
  // 'A' then 'V' gives 0x00410056, so AV and VA keep separate entries.
  const std::uint32_t pair = (std::uint32_t{Previous.unicode()} << 16) | Letter.unicode();
  const auto [at, added] = kerning_.try_emplace(pair, 0.0);
  if (added) at->second = measure_.Advance(QString(Previous) + Letter) - Advance(Previous) - advance;
  return advance + at->second;
}

}  // namespace qv

#include "grid/drawing/fitting_length.h"

#include <gtest/gtest.h>

#include <QString>

namespace qv {
namespace {

// From every guess, for every text length and every place where starts stop fitting, the search
// finds what a walk one character at a time finds; a right guess takes two measures, one when
// the whole text fits.
TEST(FittingLength, FindsWhatAWalkFindsFromEveryGuess) {
  const QString text(40, QChar('x'));
  for (qsizetype size = 0; size <= text.size(); ++size) {
    const QStringView rest = QStringView(text).left(size);
    for (qsizetype limit = 0; limit <= size; ++limit) {
      int measures = 0;
      const auto fits = [&](QStringView start) {
        ++measures;
        EXPECT_FALSE(start.isEmpty());
        return start.size() <= limit;
      };
      for (qsizetype guess = 0; guess <= size + 1; ++guess) {
        measures = 0;
        ASSERT_EQ(FittingLength(rest, guess, fits), limit) << "size " << size << " limit " << limit << " guess " << guess;
        if (guess == limit && limit > 0) {
          EXPECT_EQ(measures, limit == size ? 1 : 2) << "size " << size << " limit " << limit;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv

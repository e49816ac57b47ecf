/*
 * Searches by folding each term the way the constructor folded the text, so a case-sensitive
 * comparison serves both modes; Mask repeats that search to mark whole hits.
 */
#include "grid/drawing/search_terms.h"

#include "foundation/base/accent_folding.h"

namespace qv {

TTermMatcher::TTermMatcher(const QString& text, bool exact)
    : text_(exact ? text : QString::fromStdString(LowerCaseAccented(text.toStdString()))), exact_(exact) {}

QString TTermMatcher::Fold(const std::string& text) const {
  return QString::fromStdString(exact_ ? text : LowerCaseAccented(text));
}

int TTermMatcher::Find(const std::string& term, int from) const {
  // An empty string would otherwise match at from.
  if (term.empty()) return -1;
  return static_cast<int>(text_.indexOf(Fold(term), from, Qt::CaseSensitive));
}

std::vector<bool> TTermMatcher::Mask(TSearchTerms terms) const {
  std::vector<bool> mask(static_cast<std::size_t>(text_.size()), false);
  for (const std::string& term : terms) {
    const int length = Length(term);
    // Going on one character later, not after the hit, catches overlaps: "aa" in "aaa" hits at 0
    // and 1 and marks all three.
    for (int p = Find(term); p >= 0; p = Find(term, p + 1))
      for (int i = p; i < p + length; ++i) mask[static_cast<std::size_t>(i)] = true;
  }
  return mask;
}

}  // namespace qv

#pragma once
// Where search words occur in a text that is drawn with them highlighted: exactly, or both
// folded with the accent-aware lowering (which keeps every character's place).
#include <span>
#include <string>
#include <vector>

#include <QString>

namespace qv {

// The red search words are drawn in.
constexpr int HighlightColor = 0x0000FF;

using TSearchTerms = std::span<const std::string>;

class TTermMatcher {
public:
  TTermMatcher(const QString& text, bool exact);
  // The character position of the first occurrence of term from `from` on; -1 when none or
  // when the term is empty.
  int Find(const std::string& term, int from = 0) const;
  // Every character covered by an occurrence of any term.
  std::vector<bool> Mask(TSearchTerms terms) const;
  static int Length(const std::string& term) { return static_cast<int>(QString::fromStdString(term).size()); }

private:
  QString Fold(const std::string& text) const;

  QString text_;
  bool exact_;
};

}  // namespace qv

#pragma once
// The small search expressions of the broadcast search and the favourites: words joined by
// AND, NOT and OR, written in English, German or as symbols. AND and NOT bind more strongly
// than OR; there are no parentheses. Operators count only in capitals with their blanks, so a
// lower-case "und" is an ordinary word; "_" inside a word stands for a blank.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/trigram_signature.h"

namespace qv {

// Operators to their internal forms, in this order and each for all occurrences:
// " AND ", " UND ", " &" to " +"; " NOT ", " NICHT ", " /-" to " \"; " OR ", " ODER ", " |"
// to " *"; then trimmed.
std::string NormalizeSearchExpression(std::string_view Expression);

// Whether Text satisfies Expression; an empty text or expression never matches. Without
// CaseSensitive both sides are folded with UpperCaseAccented.
bool MatchSearchExpression(std::string_view Text, std::string_view Expression, bool CaseSensitive);

// One expression made ready for matching many texts: normalised, folded when the case does not
// count and split into its groups and terms once, with the same results as
// MatchSearchExpression.
class TSearchExpression {
public:
  TSearchExpression(std::string_view Expression, bool CaseSensitive);

  bool CaseSensitive() const { return caseSensitive_; }
  bool Matches(std::string_view Text) const;
  // For a text that is folded with UpperCaseAccented already when the case does not count.
  bool MatchesFolded(std::string_view Text) const;
  // False only where MatchesFolded is false for every part of a text whose signature is
  // Signature: no group has all its words' sequences there.
  bool MayMatch(const TTrigramSignature& Signature) const;
  // The words a matching text holds for it: the terms that are not negated, as the matching
  // cuts them, in the order they stand and each once. Folded when the case does not count.
  std::vector<std::string> PositiveWords() const;

private:
  struct TTerm {
    std::string word;  // blanks for "_"; an empty word never occurs
    bool negated;
  };
  using TGroup = std::vector<TTerm>;  // every term must be satisfied

  bool caseSensitive_;
  std::vector<TGroup> groups_;  // one satisfied group is enough; none for an empty expression
  // For each group, the sequences of its words that must occur.
  std::vector<TTrigramSignature> needs_;
};

// Appends the positive words of Expression (in its own case) to Terms; nothing without Terms.
// Unlike the matching, this cuts at the operator characters wherever they stand.
void ExtractSearchTerms(std::string_view Expression, std::vector<std::string>* Terms);

}  // namespace qv

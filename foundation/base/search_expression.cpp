/*
 * Turns a typed search expression into OR groups of AND and NOT terms and tests texts against
 * them. The constructor normalises the operators, folds the case if asked and cuts the result into
 * groups_, with one entry in needs_ at the same index for each group. Matches folds a text and
 * hands it to MatchesFolded, which looks each word up through Occurs or a one-letter search.
 * MayMatch tests signatures alone, so a caller can rule texts out before looking at them.
 * ExtractSearchTerms walks the normalised expression by itself, with its own cutting rule.
 */
#include "foundation/base/search_expression.h"

#include "foundation/base/accent_folding.h"
#include "foundation/base/string_utils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qv {
namespace {

// The leading blank is part of each internal form, so in matching "C+" stays a word while "C +x"
// is cut. An expression typed with these forms is split just the same.
constexpr std::string_view AndOperator = " +";
constexpr std::string_view NotOperator = " \\";
constexpr std::string_view OrOperator = " *";

// In the order in which they are replaced.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> OperatorForms = {{
    {" AND ", AndOperator},
    {" UND ", AndOperator},
    {" &", AndOperator},
    {" NOT ", NotOperator},
    {" NICHT ", NotOperator},
    {" /-", NotOperator},
    {" OR ", OrOperator},
    {" ODER ", OrOperator},
    {" |", OrOperator},
}};

std::string UnderscoresAsBlanks(std::string_view word) {
  std::string result(word);
  std::replace(result.begin(), result.end(), '_', ' ');
  return result;
}

// Whether a word of two or more letters occurs in text: its first two and its last letters are
// compared at sixteen places at once, and only where all three agree are the letters between.
bool Occurs(std::string_view text, std::string_view word) {
  using TLanes = std::uint8_t __attribute__((vector_size(16)));
  using THalves = std::uint64_t __attribute__((vector_size(16)));
  // The word needs at least two letters: word[1] is read and length - 2 must not wrap.
  const std::size_t length = word.size();
  if (length > text.size()) return false;
  // The number of places where the word can start. With at + 16 <= starts the last byte loaded is
  // at + length + 14, at most text.size() - 1.
  const std::size_t starts = text.size() - length + 1;
  const auto matchesAt = [&](std::size_t at) {
    return std::memcmp(text.data() + at + 1, word.data() + 1, length - 2) == 0;
  };
  const auto lanesOf = [](char letter) { return TLanes{} + static_cast<std::uint8_t>(letter); };
  const TLanes first = lanesOf(word[0]), second = lanesOf(word[1]), last = lanesOf(word.back());
  std::size_t at = 0;
  // The second letter's lanes end at most where the last letter's do, inside the text.
  for (; at + 16 <= starts; at += 16) {
    TLanes heads, seconds, tails;
    std::memcpy(&heads, text.data() + at, 16);
    std::memcpy(&seconds, text.data() + at + 1, 16);
    std::memcpy(&tails, text.data() + at + length - 1, 16);
    const auto halves = reinterpret_cast<THalves>((heads == first) & (seconds == second) & (tails == last));
    if ((halves[0] | halves[1]) == 0) continue;
    for (std::size_t half = 0; half < 2; ++half)
      // One bit per lane where the letters agree.
      for (std::uint64_t lanes = halves[half] & 0x8080808080808080u; lanes != 0; lanes &= lanes - 1)
        if (matchesAt(at + 8 * half + static_cast<std::size_t>(std::countr_zero(lanes)) / 8)) return true;
  }
  for (; at < starts; ++at)
    if (text[at] == word.front() && text[at + length - 1] == word.back() && matchesAt(at)) return true;
  return false;
}

}  // namespace

TSearchExpression::TSearchExpression(std::string_view Expression, bool CaseSensitive) : caseSensitive_(CaseSensitive) {
  std::string expression = NormalizeSearchExpression(Expression);
  if (expression.empty()) return;
  // Folding has to follow the normalising: the other way round, " und " would become " UND " and
  // count as an operator.
  if (!CaseSensitive) UpperCaseAccentedInPlace(expression);
  std::string_view rest = expression;
  for (;;) {
    const std::size_t orCut = rest.find(OrOperator);
    // A group's terms begin at each AND or NOT operator; an empty group is one empty term.
    std::string_view group = Trim(rest.substr(0, orCut));
    TGroup& terms = groups_.emplace_back();
    // "News & Sport NOT Golf | Film" arrives as "News + Sport \Golf * Film" and gives the groups
    // {News, Sport, not Golf} and {Film}.
    do {
      const std::size_t cut = std::min(group.find(AndOperator), group.find(NotOperator));
      std::string_view term = group.substr(0, cut);
      // Trim takes the operator's blank away, so the sign stands first in the next term and the
      // next search starts past this operator. With the blank left, the cut would be 0 each time
      // and the loop would not end.
      group = cut == std::string_view::npos ? std::string_view() : Trim(group.substr(cut));
      bool negated = false;
      if (term.starts_with('+')) {
        term.remove_prefix(1);
      } else if (term.starts_with('\\')) {
        negated = true;
        term.remove_prefix(1);
      }
      // Underscores turn into blanks only after the cutting, so "a_+b" stays one word, "a +b".
      terms.push_back({UnderscoresAsBlanks(Trim(term)), negated});
    } while (!group.empty());
    // Negated words stay out of the need, because a matching text may lack their sequences.
    TTrigramSignature& need = needs_.emplace_back();
    for (const TTerm& term : terms)
      if (!term.negated) need.Add(term.word);
    if (orCut == std::string_view::npos) return;
    rest = Trim(rest.substr(orCut + OrOperator.size()));
  }
}

bool TSearchExpression::MayMatch(const TTrigramSignature& Signature) const {
  return std::any_of(needs_.begin(), needs_.end(), [&Signature](const TTrigramSignature& need) {
    return Signature.Covers(need);
  });
}

// The words are collected across the groups: "A | A & B" gives A and B.
std::vector<std::string> TSearchExpression::PositiveWords() const {
  std::vector<std::string> words;
  for (const TGroup& group : groups_)
    for (const TTerm& term : group)
      if (!term.negated && !term.word.empty() && std::find(words.begin(), words.end(), term.word) == words.end())
        words.push_back(term.word);
  return words;
}

bool TSearchExpression::Matches(std::string_view Text) const {
  if (caseSensitive_) return MatchesFolded(Text);
  std::string folded(Text);
  UpperCaseAccentedInPlace(folded);
  return MatchesFolded(folded);
}

bool TSearchExpression::MatchesFolded(std::string_view Text) const {
  // Without this check a group of negated terms alone would accept an empty text.
  if (Text.empty()) return false;
  return std::any_of(groups_.begin(), groups_.end(), [Text](const TGroup& group) {
    return std::all_of(group.begin(), group.end(), [Text](const TTerm& term) {
      // One-letter words take the plain search because Occurs needs two letters. An empty word
      // counts as not occurring, so it fails its group when positive and is satisfied when
      // negated.
      const bool occurs = term.word.size() == 1 ? Text.find(term.word.front()) != std::string_view::npos
                                                : !term.word.empty() && Occurs(Text, term.word);
      return occurs != term.negated;
    });
  });
}


std::string NormalizeSearchExpression(std::string_view Expression) {
  std::string result(Expression);
  for (const auto& [form, internal] : OperatorForms)
    if (result.find(form) != std::string::npos) result = ReplaceAll(result, form, internal);
  // Trimming comes last because the word operators need both blanks: "News AND " becomes "News +",
  // but trimmed first it would keep AND as text.
  return std::string(Trim(result));
}

// The expression is parsed anew on each call; for many texts, keep one TSearchExpression.
bool MatchSearchExpression(std::string_view Text, std::string_view Expression, bool CaseSensitive) {
  return !Text.empty() && TSearchExpression(Expression, CaseSensitive).Matches(Text);
}

// An operator at the front sets negated for the word behind it, and the flag is cleared after that
// word. "News \Golf * Film" appends News, skips Golf and appends Film. Repeated words are appended
// again.
void ExtractSearchTerms(std::string_view Expression, std::vector<std::string>* Terms) {
  if (Terms == nullptr) return;
  const std::string expression = NormalizeSearchExpression(Expression);
  std::string_view rest = expression;
  bool negated = false;
  while (!rest.empty()) {
    const std::size_t at = rest.find_first_of("+\\*");
    if (at == std::string_view::npos) {
      if (!negated) Terms->push_back(UnderscoresAsBlanks(rest));
      return;
    }
    if (at == 0) {
      negated = rest.front() == '\\';
      rest = Trim(rest.substr(1));
    } else {
      if (!negated) Terms->emplace_back(Trim(UnderscoresAsBlanks(rest.substr(0, at))));
      rest = Trim(rest.substr(at));
      negated = false;
    }
  }
}

}  // namespace qv

#include "foundation/base/search_expression.h"

#include "foundation/base/accent_folding.h"
#include "foundation/base/string_utils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qv {
namespace {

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

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    result.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  return result.append(text.substr(start));
}

std::string UnderscoresAsBlanks(std::string_view word) {
  std::string result(word);
  std::replace(result.begin(), result.end(), '_', ' ');
  return result;
}

bool TermSatisfied(std::string_view text, std::string_view term) {
  bool negated = false;
  if (term.starts_with('+')) {
    term.remove_prefix(1);
  } else if (term.starts_with('\\')) {
    negated = true;
    term.remove_prefix(1);
  }
  const std::string word = UnderscoresAsBlanks(Trim(term));
  const bool occurs = !word.empty() && text.find(word) != std::string_view::npos;
  return occurs != negated;
}

// Every term of the group must be satisfied; an empty group is one empty term and fails.
bool GroupMatches(std::string_view text, std::string_view group) {
  std::string_view rest = group;
  do {
    const std::size_t cut = std::min(rest.find(AndOperator), rest.find(NotOperator));
    const std::string_view term = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : Trim(rest.substr(cut));
    if (!TermSatisfied(text, term)) return false;
  } while (!rest.empty());
  return true;
}

bool NormalizedMatches(std::string_view text, std::string_view expression) {
  std::string_view rest = expression;
  for (;;) {
    const std::size_t cut = rest.find(OrOperator);
    if (GroupMatches(text, Trim(rest.substr(0, cut)))) return true;
    if (cut == std::string_view::npos) return false;
    rest = Trim(rest.substr(cut + OrOperator.size()));
  }
}

}  // namespace

std::string NormalizeSearchExpression(std::string_view Expression) {
  std::string result(Expression);
  for (const auto& [form, internal] : OperatorForms)
    if (result.find(form) != std::string::npos) result = ReplaceAll(result, form, internal);
  return std::string(Trim(result));
}

bool MatchSearchExpression(std::string_view Text, std::string_view Expression, bool CaseSensitive) {
  if (Text.empty()) return false;
  const std::string expression = NormalizeSearchExpression(Expression);
  if (expression.empty()) return false;
  if (CaseSensitive) return NormalizedMatches(Text, expression);
  return NormalizedMatches(UpperCaseAccented(Text), UpperCaseAccented(expression));
}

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

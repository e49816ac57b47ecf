#include "foundation/base/search_expression.h"

#include "foundation/base/accent_folding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

TEST(SearchExpression, OperatorsBecomeTheirInternalForms) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a AND b UND c & d &e", "a +b +c + d +e"},
      {"a NOT b NICHT c /-d", "a \\b \\c \\d"},
      {"  a OR b ODER c | d  ", "a *b *c * d"},
      {"a and b und c or d", "a and b und c or d"},
      {"a&b ANDb", "a&b ANDb"},
      {" NOT b", "\\b"},
  };
  for (const auto& [expression, normalized] : cases) EXPECT_EQ(NormalizeSearchExpression(expression), normalized);
}

struct MatchCase {
  const char* text;
  const char* expression;
  bool caseSensitive;
  bool matches;
};

const std::vector<MatchCase>& MatchCases() {
  static const std::vector<MatchCase> cases = {
      // One word, in other letter case and with accented letters of either case.
      {"Krimi am Abend", "Krimi", true, true},
      {"KRIMI AM ABEND", "Krimi", true, false},
      {"KRIMI AM ABEND", "Krimi", false, true},
      {"Caf\xC3\xA9 M\xC3\xBCnster", "CAF\xC3\x89 m\xC3\xBCnster", false, true},
      {"CR\xC3\x88ME", "cr\xC3\xA8me", false, false},
      // AND in its three forms, and the lower-case phrase.
      {"Tatort: Krimi aus M\xC3\xBCnster", "Krimi UND Tatort", true, true},
      {"Krimi am Abend", "Krimi UND Tatort", true, false},
      {"Tatort: Krimi", "Krimi AND Tatort", true, true},
      {"Tatort: Krimi", "Krimi & Tatort", true, true},
      {"Tatort: Krimi", "Krimi &Tatort", true, true},
      {"Tatort: Krimi", "Krimi +Tatort", true, true},
      {"Tatort: Krimi", "Krimi& Tatort", true, false},
      {"Krimi& Tatort", "Krimi& Tatort", true, true},
      {"Tatort: Krimi", "Krimi und Tatort", false, false},
      {"Ein Krimi und Tatort", "Krimi und Tatort", true, true},
      // NOT binds before OR.
      {"Krimi am Abend", "Krimi NICHT Tatort ODER Doku", true, true},
      {"Krimi: Tatort", "Krimi NICHT Tatort ODER Doku", true, false},
      {"Doku \xC3\xBC" "ber den Tatort", "Krimi NICHT Tatort ODER Doku", true, true},
      {"Natur", "Krimi NICHT Tatort ODER Doku", true, false},
      {"Krimi: Tatort", "Krimi NOT Tatort OR Doku", true, false},
      {"Natur-Doku", "Krimi /-Tatort | Doku", true, true},
      {"Natur-Doku", "Krimi \\Tatort *Doku", true, true},
      // Underscores stand for blanks.
      {"Tatort M\xC3\xBCnster", "Tatort_M\xC3\xBCnster", true, true},
      {"Tatort aus M\xC3\xBCnster", "Tatort_M\xC3\xBCnster", true, false},
      // A group may begin with a negated term.
      {"Krimi am Abend", "\\Tatort", true, true},
      {"Tatort", "\\Tatort", true, false},
      {"Krimi am Abend", " NOT Tatort", true, true},
      {"Krimi am Abend", "NOT Tatort", true, false},
      {"Doku", "Krimi ODER NICHT Tatort", true, true},
      {"Tatort", "Krimi ODER NICHT Tatort", true, false},
      // Empty terms never occur; empty groups never match.
      {"Krimi", "Krimi AND ", true, false},
      {"Krimi", "Krimi NICHT ", true, true},
      {"Krimi", "Krimi ODER ", true, true},
      {"Doku", "Krimi ODER ", true, false},
      {"", "Krimi", false, false},
      {"Krimi", "", false, false},
      {"Krimi", "   ", false, false},
  };
  return cases;
}

TEST(SearchExpression, Matches) {
  for (const auto& c : MatchCases())
    EXPECT_EQ(MatchSearchExpression(c.text, c.expression, c.caseSensitive), c.matches)
        << '"' << c.text << "\" with \"" << c.expression << '"';
}

// The signature of a folded text never rules out an expression that matches the text or a part
// of it, and rules out words whose sequences the text lacks.
TEST(SearchExpression, SignatureRulesOutOnlyWhatCannotMatch) {
  for (const auto& c : MatchCases()) {
    const TSearchExpression expression(c.expression, false);
    const std::string text = UpperCaseAccented(c.text);
    const TTrigramSignature signature(text);
    for (std::size_t from = 0; from <= text.size(); ++from)
      for (std::size_t length = 0; from + length <= text.size(); ++length)
        if (expression.MatchesFolded(text.substr(from, length))) {
          EXPECT_TRUE(expression.MayMatch(signature)) << '"' << c.text << "\" with \"" << c.expression << '"';
        }
  }
  const TTrigramSignature signature(UpperCaseAccented("Krimi am Abend"));
  EXPECT_FALSE(TSearchExpression("Tatort", false).MayMatch(signature));
  EXPECT_FALSE(TSearchExpression("Krimi UND Tatort", false).MayMatch(signature));
  EXPECT_TRUE(TSearchExpression("Krimi ODER Tatort", false).MayMatch(signature));
  EXPECT_TRUE(TSearchExpression("Abend NICHT Krimi", false).MayMatch(signature));
  EXPECT_TRUE(TSearchExpression(" NICHT Tatort", false).MayMatch(signature));
  EXPECT_FALSE(TSearchExpression("", false).MayMatch(signature));
}

TEST(SearchExpression, ExtractsThePositiveWords) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Krimi NICHT Tatort ODER Doku", {"Krimi", "Doku"}},
      {"Krimi NICHT Tatort", {"Krimi"}},
      {"NOT Krimi", {"NOT Krimi"}},
      {" NOT Krimi UND Tatort_M\xC3\xBCnster", {"Tatort M\xC3\xBCnster"}},
      {"krimi und tatort", {"krimi und tatort"}},
      {"Ab+cd", {"Ab", "cd"}},
      {"Krimi AND ", {"Krimi"}},
      {"A ODER A", {"A", "A"}},
  };
  for (const auto& [expression, words] : cases) {
    std::vector<std::string> terms;
    ExtractSearchTerms(expression, &terms);
    EXPECT_EQ(terms, words) << expression;
  }

  std::vector<std::string> terms = {"Film"};
  ExtractSearchTerms("Doku", &terms);
  EXPECT_THAT(terms, testing::ElementsAre("Film", "Doku"));
  ExtractSearchTerms("Doku", nullptr);
}

// What a search highlights in its results: the terms it looked for, cut as the matching cuts
// them, so that a phrase stays one and an operator character inside a word stays in it.
TEST(SearchExpression, PositiveWordsAreTheTermsTheMatchingLooksFor) {
  struct Case {
    std::string expression;
    std::vector<std::string> words;
    bool allWordsMatch;  // a text of all the words matches
  };
  const Case cases[] = {
      {"Tatort UND Kommissar", {"Tatort", "Kommissar"}, true},
      {"Tatort AND Kommissar &Wien", {"Tatort", "Kommissar", "Wien"}, true},
      {"Tatort Kommissar", {"Tatort Kommissar"}, true},
      {"krimi und tatort", {"krimi und tatort"}, true},
      {"\"Tatort\" ODER Polizeiruf", {"\"Tatort\"", "Polizeiruf"}, true},
      {"Tatort_M\xC3\xBCnster NICHT Wien", {"Tatort M\xC3\xBCnster"}, true},
      {"Krimi NICHT Tatort ODER Doku", {"Krimi", "Doku"}, true},
      {"Krimi /-Tatort | Doku", {"Krimi", "Doku"}, true},
      {" NICHT Tatort", {}, false},
      {"NICHT Tatort", {"NICHT Tatort"}, true},
      {"C++ ODER AC/DC", {"C++", "AC/DC"}, true},
      {"Ab+cd", {"Ab+cd"}, true},
      {"Krimi AND ", {"Krimi"}, false},  // the empty term after AND is never found
      {"A ODER A UND B", {"A", "B"}, true},
      {"", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TSearchExpression(c.expression, true).PositiveWords(), c.words) << c.expression;
    std::string text;
    for (const std::string& word : c.words) text += word + " ; ";
    EXPECT_EQ(MatchSearchExpression(text, c.expression, true), c.allWordsMatch) << c.expression;
  }
  EXPECT_EQ(TSearchExpression("Tatort und Kommissar", false).PositiveWords(),
            std::vector<std::string>{"TATORT UND KOMMISSAR"});
}

// A word is found wherever it stands: at the start and the end of texts of every length around
// the sixteen places compared at once, in a text shorter than the word, and once for a letter
// that only almost repeats it.
TEST(SearchExpression, WordsFoundWhereverTheyStand) {
  const std::string words[] = {"ab", "abc", "Kommissar", "aaaa", "a_b"};
  for (const std::string& word : words) {
    const std::string wanted = word == "a_b" ? "a b" : word;
    for (std::size_t size = 0; size < 40; ++size) {
      for (std::size_t at = 0; at + wanted.size() <= size; ++at) {
        std::string text(size, 'a');
        for (std::size_t k = 0; k < size; ++k) text[k] = "xaqb"[k % 4];
        text.replace(at, wanted.size(), wanted);
        SCOPED_TRACE(word + " in " + text);
        EXPECT_TRUE(MatchSearchExpression(text, word, true));
        text.replace(at, wanted.size(), std::string(wanted.size(), 'y'));
        EXPECT_EQ(MatchSearchExpression(text, word, true), text.find(wanted) != std::string::npos);
      }
    }
    EXPECT_FALSE(MatchSearchExpression(wanted.substr(1), word, true));
  }
  EXPECT_FALSE(MatchSearchExpression(std::string(64, 'a') + "Kommissa", "Kommissar", true));
  EXPECT_TRUE(MatchSearchExpression(std::string(64, 'a') + "Kommissar", "Kommissar", true));
}

// Places where the first and the last letter of the word agree, and the second or a letter
// between does not, are no match, in texts long enough to be compared sixteen places at once.
TEST(SearchExpression, AlmostTheWordIsNotTheWord) {
  const auto repeated = [](const std::string& part) {
    std::string text;
    for (int k = 0; k < 8; ++k) text += part;
    return text;
  };
  struct TCase {
    std::string text;
    const char* word;
    bool found;
  } cases[] = {
      {repeated("TBTORT "), "TATORT", false},  // the second letter differs
      {repeated("TATOXT "), "TATORT", false},  // a letter between differs
      {repeated("TBTORT ") + "TATORT", "TATORT", true},
      {repeated("KXMMISSAR ") + "KOMMISSAR", "KOMMISSAR", true},
      {repeated("ab") + "b", "bb", true},
      {repeated("ab"), "bb", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " in " + c.text);
    EXPECT_EQ(MatchSearchExpression(c.text, c.word, true), c.found);
  }
}

}  // namespace
}  // namespace qv

/*
 * Splits a command line into option words and the values behind them, and joins an argument list
 * into such a line. Parse goes through the text once, with `at` on the start of a token and `end`
 * just past it, and files each value under the option word that is current; GetArgument reads
 * those lists by position afterwards.
 */
#include "tvcard/recorder/command_line_options.h"

namespace qv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

std::size_t TokenEnd(std::string_view text, std::size_t at) {
  const std::size_t blank = text.find(' ', at);
  return blank == std::string_view::npos ? text.size() : blank;
}

}  // namespace

bool CommandLineOptions::Parse(std::string_view text) {
  values_.clear();
  if (text.empty()) return false;
  std::size_t end = TokenEnd(text, 0);
  std::string current(text.substr(0, end));
  // The entry is made even without values, so that HasOption finds the word.
  values_[current];
  for (std::size_t at = SkipBlanks(text, end); at < text.size(); at = SkipBlanks(text, end)) {
    const char first = text[at];
    // "-a" and a lone "-" are option words, while "-5" is a value.
    const bool optionWord =
        first == '/' || (first == '-' && !(at + 1 < text.size() && IsDigit(text[at + 1])));
    if (optionWord) {
      end = TokenEnd(text, at);
      std::string word(text.substr(at, end - at));
      // A word met again is not added again, and the option before it stays current.
      if (values_.try_emplace(word).second) current = std::move(word);
      continue;
    }
    if (first == '"' || first == '\'') {
      const std::size_t closing = text.find(first, at + 1);
      // Words and values read before the open quote stay in values_.
      if (closing == std::string_view::npos) return false;
      end = closing + 1;
    } else {
      end = TokenEnd(text, at);
    }
    values_[current].emplace_back(text.substr(at, end - at));
  }
  return true;
}

bool CommandLineOptions::GetArgument(const std::string& option, std::size_t index,
                                     std::string& value) const {
  const auto found = values_.find(option);
  if (found == values_.end() || index >= found->second.size()) return false;
  value = found->second[index];
  return true;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += argument + " ";
  return text;
}

}  // namespace qv

#pragma once
// The console recorder's command line: option words ("-a", "/a"; a minus followed by a digit
// starts a value, so negative numbers are values) each with the list of values after it.
// A value in single or double quotes runs to the next quote of its kind, quotes included, so a
// quoted title rejoins the words the start-up split apart.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class CommandLineOptions {
public:
  // Splits the text; the first token (the program path) becomes an option word too. False for
  // an empty text and for a quote that is not closed.
  bool Parse(std::string_view text);
  // The value at `index` of the option's list; false when the option or the value is missing.
  bool GetArgument(const std::string& option, std::size_t index, std::string& value) const;
  bool HasOption(const std::string& option) const { return values_.contains(option); }

private:
  std::map<std::string, std::vector<std::string>> values_;
};

// The arguments joined as one text, each followed by a blank, the program path first.
std::string JoinArguments(const std::vector<std::string>& arguments);

}  // namespace qv

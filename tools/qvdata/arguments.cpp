/*
 * Looks up a subcommand's options by name and turns number options into checked values.
 */
#include <charconv>

#include "tools/qvdata/command.h"

namespace qv::qvdata {

std::string TArguments::Option(const std::string& name) const {
  const auto found = options.find(name);
  return found == options.end() ? std::string() : found->second;
}

long long TArguments::NumberOption(const std::string& name, long long minimum, long long maximum,
                                   long long fallback) const {
  const auto found = options.find(name);
  if (found == options.end()) return fallback;
  const std::string& text = found->second;
  long long value = minimum - 1;
  // from_chars skips no leading blanks and stops at the first character that is no digit, so "12x"
  // leaves end short of the text's end and is refused. An option given with an empty text is
  // refused too, not replaced by the fallback.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
    throw ECommandError(name + " must be a number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum));
  return value;
}

}  // namespace qv::qvdata

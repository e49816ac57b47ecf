/*
 * Checks the split command line and converts it into a typed request. The fields common to both
 * kinds of request, KANUM and start, are read first; title and duration follow only for an add.
 * The first failure is reported through the callback and ends the reading, so the request may then
 * be partly filled.
 */
#include "tvcard/recorder/tapewell_request.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "platform/com/ole_date.h"

namespace qv {
namespace {

// The five numbers of "yyyy:m:d:h:n", each one or more decimal digits.
std::optional<SYSTEMTIME> StartFields(const std::string& text) {
  std::uint32_t fields[5] = {};
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    // A colon is needed before each field but the first, and the test for the end comes first so
    // that nothing is read past the text.
    if (i > 0 && (at == end || *at++ != ':')) return std::nullopt;
    const auto [next, error] = std::from_chars(at, end, fields[i]);
    // A missing digit, a minus sign and a number beyond 32 bits all fail here.
    if (error != std::errc()) return std::nullopt;
    at = next;
  }
  // Anything after the minutes, such as a sixth field for seconds, makes the start invalid.
  if (at != end) return std::nullopt;
  // A number too large for its field is no date at all, never one wrapped into range.
  const auto word = [](std::uint32_t value) {
    // A plain cast would turn month 65537 into 1; here it becomes 65535, which is no month.
    return static_cast<WORD>(std::min<std::uint32_t>(value, std::numeric_limits<WORD>::max()));
  };
  SYSTEMTIME time;
  time.wYear = word(fields[0]);
  time.wMonth = word(fields[1]);
  time.wDay = word(fields[2]);
  time.wHour = word(fields[3]);
  time.wMinute = word(fields[4]);
  return time;
}

// The decimal integer the text begins with ("15abc" is 15, "-5" is -5).
std::optional<std::int32_t> LeadingInteger(const std::string& text) {
  std::int32_t value = 0;
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

bool ProcessCommandLine(const CommandLineOptions& options, TTapewellRequest& request,
                        const std::function<void(const std::string&)>& debugMessage) {
  const auto fail = [&](const char* text) {
    debugMessage(text);
    return false;
  };
  if (!options.GetArgument("-c", 0, request.Kanum)) {
    return fail("ProcessCommandLine: GetArgument -c failed!");
  }
  std::string start;
  if (!options.GetArgument("-s", 0, start)) return fail("ProcessCommandLine: GetArgument -s failed!");
  const std::optional<SYSTEMTIME> time = StartFields(start);
  if (!time) return fail("ProcessCommandLine: Wrong start time string format!");
  // StartFields checks only the form, so the ranges of the fields are left to this conversion.
  if (!SystemTimeToVariantTime(&*time, &request.Start)) {
    return fail("ProcessCommandLine: Start time not valid DateTime!");
  }
  request.Add = options.HasOption("-a");
  // A delete leaves Title and Duration as the caller passed them.
  if (!request.Add) return options.HasOption("-d") || fail("ProcessCommandLine: -d expected!");

  // Only the first value counts, so an unquoted title ends at its first blank.
  if (!options.GetArgument("-t", 0, request.Title)) {
    return fail("ProcessCommandLine: GetArgument -t failed!");
  }
  if (!request.Title.empty() && (request.Title.front() == '\'' || request.Title.front() == '"')) {
    // Parse keeps the quotes on a value: 'News' has 6 characters, and substr(1, 4) gives News. For
    // a lone quote size() - 2 would wrap round, hence the count of 0.
    request.Title = request.Title.substr(1, request.Title.size() >= 2 ? request.Title.size() - 2 : 0);
  }
  std::string duration;
  if (!options.GetArgument("-k", 0, duration)) {
    return fail("ProcessCommandLine: GetArgument -k failed!");
  }
  const std::optional<std::int32_t> seconds = LeadingInteger(duration);
  if (!seconds) return fail("ProcessCommandLine: Wrong duration string format!");
  request.Duration = *seconds;
  return true;
}

}  // namespace qv

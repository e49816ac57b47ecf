/*
 * Holds the text formats shared with Tapewell, free of any recorder state. The time text is made
 * first and handed to the argument builders, the exit code of the run is mapped back, and the
 * channel lines are searched for a KANUM.
 */
#include "recording/tvcard/tapewell_calls.h"

#include <charconv>
#include <sstream>

#include "foundation/listings/kanum_text.h"
#include "foundation/time/format_date_time.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

// The whole word must be a number: "12x" stops before the end and is refused.
bool ToNumber(const std::string& Word, std::int64_t& Value) {
  const char* end = Word.data() + Word.size();
  const auto [last, error] = std::from_chars(Word.data(), end, Value);
  return error == std::errc() && last == end;
}

}  // namespace

// The quoted colons are literal text, and nn stands for minutes because mm is the month: 19:15 on
// 24 December 2008 gives 2008:12:24:19:15.
std::string FormatTapewellTime(TDateTime Time) { return FormatDateTime(R"(yyyy":"mm":"dd":"hh":"nn)", Time); }

std::string TapewellAddArguments(std::int32_t Kanum, const std::string& Title, const std::string& StartText,
                                 std::int32_t Seconds) {
  return "-a -c " + KanumText(Kanum) + " -t '" + Title + "' -s " + StartText + " -k " + std::to_string(Seconds);
}

std::string TapewellDeleteArguments(std::int32_t Kanum, const std::string& StartText) {
  return "-d -c " + KanumText(Kanum) + " -s " + StartText;
}

std::int32_t MapTapewellExitCode(std::uint32_t ExitCode) {
  switch (ExitCode) {
    case 0: return 0;
    case 1: return 281005028;
    case 2:
    case 3: return RecChannelFileNotFound;
    case 4: return RecUnknownKanum;
    case 5: return 281005029;
    case 6: return 281005045;
    case 7: return 281005046;
    case 8: return 281005047;
    // 9 to 14: the scheduler's own failures, in its order.
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    // Code 9 gives 281005030 and code 14 gives 281005035.
    case 14: return 281005030 + static_cast<std::int32_t>(ExitCode - 9);
    default: return RecUnknownError;
  }
}

std::int32_t LookupKanum(const std::vector<std::string>& Lines, std::int32_t DeviceType, std::int32_t ChannelId) {
  for (const std::string& line : Lines) {
    std::istringstream words(line);
    std::string kanumWord, deviceWord, channelWord;
    if (!(words >> kanumWord >> deviceWord >> channelWord)) continue;
    std::int64_t kanum = 0, device = 0, channel = 0;
    if (!ToNumber(kanumWord, kanum) || !ToNumber(deviceWord, device) || !ToNumber(channelWord, channel)) continue;
    // The words were read as 64-bit numbers, so a KANUM too large for the result is noticed here;
    // such a line is passed over and the search goes on.
    if (device == DeviceType && channel == ChannelId && kanum >= 0 && kanum <= INT32_MAX)
      return static_cast<std::int32_t>(kanum);
  }
  return 0;
}

}  // namespace qv

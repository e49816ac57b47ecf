#include "tools/qvdata/listing_commands.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "foundation/time_zone.h"
#include "tools/listings/listings_generator.h"

namespace qv::qvdata {
namespace {

// A whole number option within minimum..maximum, or fallback when absent.
long long NumberOption(const TArguments& arguments, const std::string& name, long long minimum, long long maximum,
                       long long fallback) {
  const auto found = arguments.options.find(name);
  if (found == arguments.options.end()) return fallback;
  const std::string& text = found->second;
  long long value = minimum - 1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
    throw ECommandError(name + " must be a number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
  return value;
}

}  // namespace

int MakeListings(const TArguments& arguments) {
  InitTimeZone();
  listings::TListingsOptions options;
  options.Channels = static_cast<int>(NumberOption(arguments, "--channels", 1, 999, options.Channels));
  options.Days = static_cast<int>(NumberOption(arguments, "--days", 1, 366, options.Days));
  const auto today = static_cast<long long>(std::trunc(ConvertUtcToLocal(NowUtc())));
  options.FirstDay = static_cast<int>(NumberOption(arguments, "--first-day", 7, 99999 - 366, today));
  options.Seed = static_cast<std::uint32_t>(NumberOption(arguments, "--seed", 0, 4294967295LL, options.Seed));
  const listings::TListingsResult result = listings::WriteListings(arguments.files[0], options);
  std::cout << result.DayFiles.size() << " day files with " << result.Broadcasts << " broadcasts, channel file "
            << result.ChannelFile << "\n";
  return 0;
}

}  // namespace qv::qvdata

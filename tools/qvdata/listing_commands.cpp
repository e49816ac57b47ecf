/*
 * Turns command-line options into calls of the listings generator, the demo picture maker and the
 * settings writer. Options left out keep the generator's defaults, and failures leave as
 * exceptions.
 */
#include "tools/qvdata/listing_commands.h"

#include <cmath>
#include <iostream>

#include "foundation/settings/user.h"
#include "foundation/time/time_zone.h"
#include "tools/listings/demo_pictures.h"
#include "tools/listings/listings_generator.h"
#include "tools/qvdata/file_io.h"

namespace qv::qvdata {

int MakeListings(const TArguments& arguments) {
  InitTimeZone();
  listings::TListingsOptions options;
  // Read before --channels, whose upper limit depends on it: 9999 with unusual listings, else 999.
  options.Unusual = arguments.NumberOption("--unusual", 0, 1, 0) == 1;
  options.Channels = static_cast<int>(arguments.NumberOption("--channels", 1, options.Unusual ? 9999 : 999, options.Channels));
  options.Days = static_cast<int>(arguments.NumberOption("--days", 1, 366, options.Days));
  // The whole part of a date value is its day number, so cutting the fraction off local time gives
  // today.
  const auto today = static_cast<long long>(std::trunc(ConvertUtcToLocal(NowUtc())));
  // Even the longest run keeps five-digit day numbers: starting at 99633, 366 days end at 99998.
  options.FirstDay = static_cast<int>(arguments.NumberOption("--first-day", 7, 99999 - 366, today));
  options.Seed = static_cast<std::uint32_t>(arguments.NumberOption("--seed", 0, 4294967295LL, options.Seed));
  options.LogoBaseUrl = arguments.Option("--logo-url");
  const listings::TListingsResult result = listings::WriteListings(arguments.files[0], options);
  std::cout << result.DayFiles.size() << " day files with " << result.Broadcasts << " broadcasts, channel file "
            << result.ChannelFile << "\n";
  return 0;
}

int MakeBanner(const TArguments& arguments) {
  WriteOutputFile(arguments.files[0], listings::DemoBannerPng());
  return 0;
}

int MakeSettings(const TArguments& arguments) {
  TUser user;
  user.FileName = arguments.files[0];
  user.CommzOn = arguments.NumberOption("--banners", 0, 1, 0) == 1;
  // SaveToFile reports failure by its result, which must become an exception to reach the user.
  if (!user.SaveToFile()) throw ECommandError("cannot write " + arguments.files[0]);
  return 0;
}

}  // namespace qv::qvdata

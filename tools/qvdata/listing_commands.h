#pragma once
// The subcommand that makes up programme listings for tests, benchmarks and the demo.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// FOLDER receives TVConfig/ with a channel file and TVData/ with the day files; the first day
// is today unless --first-day gives its day number.
// With --logo-url the channels get logo addresses below that address, and TVLogos/ the logos.
int MakeListings(const TArguments& arguments);
// OUT receives the demo's advertising banner as a PNG picture.
int MakeBanner(const TArguments& arguments);
// OUT receives a new user's settings file (config.dat), with the banners on when --banners 1.
int MakeSettings(const TArguments& arguments);

}  // namespace qv::qvdata

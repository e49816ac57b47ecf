#pragma once
// The subcommand that makes up programme listings for tests, benchmarks and the demo.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// FOLDER receives TVConfig/ with a channel file and TVData/ with the day files; the first day
// is today unless --first-day gives its day number.
int MakeListings(const TArguments& arguments);

}  // namespace qv::qvdata

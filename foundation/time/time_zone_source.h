#pragma once
// Where the platform keeps the local time zone: the TZ environment variable (a POSIX rule or a
// zone file name) or the zone file /etc/localtime, whose TZif footer holds the POSIX rule.
#include "foundation/time/time_zone_rule.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct TTimeZoneSource {
  std::optional<std::string> TZ;  // the variable's value; nullopt when it is not set
  std::filesystem::path LocalTimeFile = "/etc/localtime";
  std::filesystem::path ZoneInfoDir = "/usr/share/zoneinfo";
};

// The source of this process: TZ and TZDIR from the environment.
TTimeZoneSource SystemTimeZoneSource();

// The POSIX rule in the footer of a TZif file of version 2 or later; nullopt when the data is
// no such file or its footer is empty.
std::optional<std::string> ReadTzifFooter(std::string_view fileData);

// The zone the source names: an empty TZ is UTC; a TZ that parses as a POSIX rule is that rule;
// any other TZ names a zone file (absolute, or below ZoneInfoDir; a leading ":" is dropped;
// names with ".." are refused); without TZ the local time file. nullopt when that fails.
std::optional<TTimeZoneInformation> QueryTimeZone(const TTimeZoneSource& source);

}  // namespace qv

#pragma once
// The local time zone of the program: read once at start-up from the platform, then used to
// convert between local time and UTC by the rules of each date, and to name the zone.
#include "foundation/time/time_zone_rule.h"
#include "foundation/time/time_zone_source.h"
#include "platform/core/clock.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The query's answer.
constexpr int ZoneModeNoDaylight = 0;
constexpr int ZoneModeStandard = 1;
constexpr int ZoneModeDaylight = 2;
constexpr int ZoneModeFailed = -1;

// Reads the zone from the platform (TZ, else /etc/localtime). A zone that cannot be read (no
// zone file, an unknown TZ name) is UTC, as for the C library, with one warning in the log;
// false then.
bool InitTimeZone(const TTimeZoneSource& source);
bool InitTimeZone();
// Installs a zone as if the platform had reported it; nullopt stands for a failed query.
// Returns whether a zone was installed. Tests and InitTimeZone use it.
bool SetTimeZone(const std::optional<TTimeZoneInformation>& zone);
// SetTimeZone of a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3"); a malformed rule fails the query.
bool SetTimeZoneRule(std::string_view posixRule);

// The installed zone (all zero after a failed query), the query's mode at installation and the
// bias of that moment's period in minutes (bias plus the period's extra bias; 0 after a failure).
TTimeZoneInformation ZoneInfo();
int ZoneMode();
int CurrentUtcBias();

// Minutes to add to UTC for local time on that local date, by the rules of its year.
int GetUtcOffsetMinutes(TDateTime local);
// By the period valid on the date; only the plain bias when the zone has no daylight time.
TDateTime ConvertLocalToUtc(TDateTime local);
TDateTime ConvertUtcToLocal(TDateTime utc);

struct TZoneState;
// ConvertUtcToLocal for many times in a row, by the zone installed when it was made: it keeps
// the last year's daylight period, so the broadcasts of a day file, which all fall within a
// year or two, work the rules out once or twice rather than twice each.
class TUtcToLocal {
public:
  TUtcToLocal();
  TDateTime operator()(TDateTime utc);

private:
  std::shared_ptr<const TZoneState> state_;
  std::optional<TDaylightYear> year_;
};

// "<name> (ID_STANDARD)", "<name> (ID_DAYLIGHT)" or, without daylight time, "<standard name>
// (ID_UNKNOWN)"; "error TZI" after a failed query. The period is the one holding now.
std::string GetTimeZoneText();

// By the period holding now rather than on the value's date; 0 after a failed query.
TDateTime LocalTimeToUTC(TDateTime local);
TDateTime UTCToLocalTime(TDateTime utc);

}  // namespace qv

/*
 * Converts between local time and UTC by one zone that the whole program shares. Installing a zone
 * builds a complete TZoneState and swaps it in under the lock; readers copy the shared pointer and
 * work on that snapshot unlocked, so a state must not change once installed. The Convert functions
 * choose the bias by the date given, while LocalTimeToUTC, UTCToLocalTime and GetTimeZoneText go
 * by the period holding now. Until a zone is installed the mode is ZoneModeFailed.
 */
#include "foundation/time/time_zone.h"

#include "foundation/time/time_zone_source.h"
#include "platform/core/diagnostics.h"

#include <memory>
#include <mutex>

namespace qv {

struct TZoneState {
  TTimeZoneInformation Info;
  int Mode = ZoneModeFailed;
  int UtcBias = 0;
};

namespace {

constexpr double MinutesPerDay = 1440;

// The day-file loader converts on its own thread while the start window may install the zone.
std::mutex& StateLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<const TZoneState>& StateCell() {
  static std::shared_ptr<const TZoneState> state = std::make_shared<TZoneState>();
  return state;
}

std::shared_ptr<const TZoneState> State() {
  std::lock_guard guard(StateLock());
  return StateCell();
}

int ModeNow(const TZoneState& state) {
  // The other two modes only say that the zone has rules. Which period holds is asked of the clock
  // on each call, as the stored answer goes stale at the next transition.
  if (state.Mode == ZoneModeFailed || state.Mode == ZoneModeNoDaylight) return state.Mode;
  return IsDaylightAtUtc(state.Info, NowUtc()) ? ZoneModeDaylight : ZoneModeStandard;
}

// The bias of a mode's period; nullopt for a failed query.
std::optional<int> BiasOfMode(const TTimeZoneInformation& info, int mode) {
  switch (mode) {
    case ZoneModeNoDaylight: return info.Bias;
    case ZoneModeStandard: return info.Bias + info.StandardBias;
    case ZoneModeDaylight: return info.Bias + info.DaylightBias;
    default: return std::nullopt;
  }
}

bool UsesRules(const TZoneState& state) {
  return state.Mode == ZoneModeStandard || state.Mode == ZoneModeDaylight;
}

}  // namespace

bool InitTimeZone(const TTimeZoneSource& source) {
  // A failed query first installs the failed state, which UTC0 then replaces, so the mode ends as
  // ZoneModeNoDaylight although the result is false.
  if (SetTimeZone(QueryTimeZone(source))) return true;
  const std::string named = source.TZ ? "TZ \"" + *source.TZ + "\"" : source.LocalTimeFile.string();
  PlatformLog(LogWarning, "time zone of " + named + " not readable, using UTC");
  SetTimeZoneRule("UTC0");
  return false;
}

bool InitTimeZone() { return InitTimeZone(SystemTimeZoneSource()); }

bool SetTimeZone(const std::optional<TTimeZoneInformation>& zone) {
  auto state = std::make_shared<TZoneState>();
  if (zone) {
    state->Info = *zone;
    // Standard is provisional: ModeNow asks the clock only when the mode is neither failed nor
    // without daylight time, so this must be set before the call.
    state->Mode = HasDaylightSaving(*zone) ? ZoneModeStandard : ZoneModeNoDaylight;
    state->Mode = ModeNow(*state);
    state->UtcBias = BiasOfMode(state->Info, state->Mode).value_or(0);
  }
  std::lock_guard guard(StateLock());
  StateCell() = std::move(state);
  return zone.has_value();
}

bool SetTimeZoneRule(std::string_view posixRule) { return SetTimeZone(ParsePosixTimeZone(posixRule)); }

TTimeZoneInformation ZoneInfo() { return State()->Info; }
int ZoneMode() { return State()->Mode; }
int CurrentUtcBias() { return State()->UtcBias; }

int GetUtcOffsetMinutes(TDateTime local) {
  const auto state = State();
  const TTimeZoneInformation& info = state->Info;
  // Bias leads from local time to UTC and the offset the other way, hence the minus: -60 and -60
  // give 120.
  if (UsesRules(*state) && IsDaylightAtLocal(info, local)) return -(info.Bias + info.DaylightBias);
  return -(info.Bias + info.StandardBias);
}

TDateTime ConvertLocalToUtc(TDateTime local) {
  const auto state = State();
  if (!UsesRules(*state)) return local + state->Info.Bias / MinutesPerDay;
  return local - GetUtcOffsetMinutes(local) / MinutesPerDay;
}

TDateTime ConvertUtcToLocal(TDateTime utc) { return TUtcToLocal()(utc); }

TUtcToLocal::TUtcToLocal() : state_(State()) {}

TDateTime TUtcToLocal::operator()(TDateTime utc) {
  const TTimeZoneInformation& info = state_->Info;
  int extra = 0;
  if (HasDaylightSaving(info)) {
    // The rules are worked out again only when utc leaves the kept year. This changes year_, so
    // two threads must not share one object.
    if (!year_ || !year_->Covers(utc)) year_.emplace(info, utc);
    extra = year_->Holds(utc) ? info.DaylightBias : info.StandardBias;
  }
  return utc - (info.Bias + extra) / MinutesPerDay;
}

std::string GetTimeZoneText() {
  const auto state = State();
  switch (ModeNow(*state)) {
    case ZoneModeNoDaylight: return state->Info.StandardName + " (ID_UNKNOWN)";
    case ZoneModeStandard: return state->Info.StandardName + " (ID_STANDARD)";
    case ZoneModeDaylight: return state->Info.DaylightName + " (ID_DAYLIGHT)";
    default: return "error TZI";
  }
}

TDateTime LocalTimeToUTC(TDateTime local) {
  const auto state = State();
  const auto bias = BiasOfMode(state->Info, ModeNow(*state));
  // After a failed query this is 0, whereas ConvertLocalToUtc then returns its argument unchanged,
  // the bias being 0.
  return bias ? local + *bias / MinutesPerDay : 0;
}

TDateTime UTCToLocalTime(TDateTime utc) {
  const auto state = State();
  const auto bias = BiasOfMode(state->Info, ModeNow(*state));
  return bias ? utc - *bias / MinutesPerDay : 0;
}

}  // namespace qv

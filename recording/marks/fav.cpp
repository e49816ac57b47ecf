/*
 * Copies a favourite's settings and plan from another, and keeps the set of days the planner has
 * scanned. The three day methods reduce their date with WholeDay first, so they agree on what
 * counts as the same day, and the check in AddScannedDay keeps each day in the list once.
 */
#include "recording/marks/fav.h"

#include <algorithm>

namespace qv {
namespace {

// The cast drops the time of day: 45291.25 and 45291.75 both give 45291.
std::int32_t WholeDay(TDateTime Date) { return static_cast<std::int32_t>(Date); }

}  // namespace

void TFav::Assign(const TFav& Source) {
  if (&Source == this) return;
  Name = Source.Name;
  SearchText = Source.SearchText;
  SearchDescriptions = Source.SearchDescriptions;
  ExactTitle = Source.ExactTitle;
  Remind = Source.Remind;
  Record = Source.Record;
  UseTimeWindow = Source.UseTimeWindow;
  WindowFrom = Source.WindowFrom;
  WindowTo = Source.WindowTo;
  // A fresh list is built rather than sharing the source's, so a later change to either
  // favourite's channels leaves the other alone.
  if (Source.Channels) {
    Channels = std::make_unique<TIntObjList>();
    Channels->Assign(*Source.Channels);
  } else {
    Channels.reset();
  }
  Reminders = Source.Reminders;
  Recordings = Source.Recordings;
  MatchedCasts.Assign(Source.MatchedCasts);
  LastPlanned = Source.LastPlanned;
  Modified = Source.Modified;
  ScannedDays = Source.ScannedDays;
  SpareFlag = Source.SpareFlag;
  Spare = Source.Spare;
}

void TFav::AddScannedDay(TDateTime Date) {
  if (!IsDayScanned(Date)) ScannedDays.push_back(WholeDay(Date));
}

void TFav::RemoveScannedDay(TDateTime Date) { std::erase(ScannedDays, WholeDay(Date)); }

bool TFav::IsDayScanned(TDateTime Date) const {
  return std::find(ScannedDays.begin(), ScannedDays.end(), WholeDay(Date)) != ScannedDays.end();
}

}  // namespace qv

#pragma once
// The time ranges of the search window's range box, as the dates a search keeps.
#include <cstdint>

#include "foundation/listings/tv_dat.h"

namespace qv {

struct TSearchRange {
  TDateTime From = 0, To = 0;
  friend bool operator==(const TSearchRange&, const TSearchRange&) = default;
};

// The range box's entries, in their order.
enum TSearchRangeIndex : std::uint8_t {
  srNextTwoWeeks, srAllData, srToday, srTomorrow, srThisWeek, srNextThreeWeeks, srLastWeek, srRangeCount
};

// The range of an entry for Today (a date without time); weeks begin on Sunday. An index
// outside the box counts as its first entry.
TSearchRange SearchRangeOf(int Index, TDateTime Today);
// Narrowed to the days that hold data: From no earlier than FirstDay, To no later than the day
// after LastDay. A day of 0 (no data file known) narrows nothing.
TSearchRange NarrowToData(TSearchRange Range, TDateTime FirstDay, TDateTime LastDay);

}  // namespace qv

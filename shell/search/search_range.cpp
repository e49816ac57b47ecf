/*
 * Builds each range by adding whole days to Today and can then clip it to the days with data.
 */
#include "shell/search/search_range.h"

#include <cmath>

namespace qv {
namespace {

constexpr TDateTime EndOfAllData = 9999999.0;

// Sunday is 1, as the platform counts; day 1 of TDateTime was a Sunday.
int DayOfWeek(TDateTime Day) {
  const auto days = static_cast<long long>(std::floor(Day));
  // The remainder of a negative number is negative in C++, hence the + 7: day 0 gives (-1 + 7) % 7
  // + 1 = 7, a Saturday.
  return static_cast<int>(((days - 1) % 7 + 7) % 7) + 1;
}

}  // namespace

TSearchRange SearchRangeOf(int Index, TDateTime Today) {
  const TDateTime weekStart = Today - (DayOfWeek(Today) - 1);
  switch (Index) {
    case srAllData: return {0, EndOfAllData};
    case srToday: return {Today, Today + 1};
    case srTomorrow: return {Today + 1, Today + 2};
    // On a Wednesday (4) this is Today + 4, the following Sunday.
    case srThisWeek: return {weekStart, Today + (8 - DayOfWeek(Today))};
    case srNextThreeWeeks: return {Today, Today + 22};
    case srLastWeek: return {weekStart - 7, weekStart};
    default: return {Today, Today + 15};
  }
}

TSearchRange NarrowToData(TSearchRange Range, TDateTime FirstDay, TDateTime LastDay) {
  if (FirstDay > 0 && FirstDay > Range.From) Range.From = FirstDay;
  if (LastDay > 0 && LastDay < Range.To) Range.To = LastDay + 1;
  return Range;
}

}  // namespace qv

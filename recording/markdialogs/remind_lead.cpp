#include "recording/markdialogs/remind_lead.h"

#include <array>

namespace qv {
namespace {

constexpr int Hour = 60, Day = 24 * Hour;
// As the list names them: entry 14 reads "8 Stunden vorher", and the band of an existing
// lead reaches up to each hour entry's own lead.
constexpr std::array<int, LeadEntryCount> LeadMinutes = {
    0, 1, 3, 5, 10, 20, 30, 45, Hour, 2 * Hour, 3 * Hour, 4 * Hour, 5 * Hour, 6 * Hour, 8 * Hour, 10 * Hour,
    Day, 2 * Day, 3 * Day, 5 * Day};

// The highest minutes each entry takes, from entry 1 on.
struct TBand {
  int UpTo;
  int Index;
};
constexpr std::array<TBand, 17> Bands = {{{1, 1},     {3, 2},     {5, 3},     {14, 4},    {24, 5},    {35, 6},
                                          {50, 7},    {80, 8},    {120, 9},   {180, 10},  {240, 11},  {300, 12},
                                          {360, 13},  {480, 14},  {1000, 15}, {2000, 16}, {3000, 17}}};

}  // namespace

int LeadMinutesOfIndex(int Index) {
  return Index >= 0 && Index < LeadEntryCount ? LeadMinutes[static_cast<std::size_t>(Index)] : 0;
}

int LeadIndexOfMinutes(int Minutes) {
  if (Minutes <= 0) return -1;
  for (const TBand& band : Bands)
    if (Minutes <= band.UpTo) return band.Index;
  return -1;
}

}  // namespace qv

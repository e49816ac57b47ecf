/*
 * Answers what a view number implies without touching the window: a fixed row of switches for the
 * view, the edge-button mask with the button states read from it, and the dates to load.
 * ComputeEdgeMask and EdgeButtonsOf work as a pair: the first gathers the bits, the second picks
 * the today or the other-day bits for the first edge button, so both need the same
 * CalendarShowsToday. No state is kept between calls.
 */
#include "shell/mainwin/main_views.h"

#include <array>
#include <cmath>

namespace qv {
namespace {

using enum TPageStyle;

// Views 1 to 9 (index 0 unused).
const std::array<TViewRow, 10> ViewRows = {{
    {},
    {true, psSummary, true, true, true, true, true, true, false},
    {true, psFavor, true, false, true, true, true, true, false},
    {true, psNone, true, false, true, true, true, true, false},
    {true, psFastView, false, true, true, true, true, true, false},
    {true, psTopView, true, true, true, true, true, true, false},
    {true, psSearch, false, false, false, true, false, false, true},
    {true, psSearch, false, false, false, false, false, false, true},
    {false, psNone, false, false, false, false, false, false, false},
    {false, psNone, false, false, true, true, true, true, false},
}};

constexpr TDateTime FourHours = 4.0 / 24, ThreeHours = 3.0 / 24;

}  // namespace

// The number is checked before it indexes the table, so 0 and vwReapply reach neither the unused
// row nor past the end.
const TViewRow& ViewRow(std::uint8_t View) { return ViewRows[View >= 1 && View <= 9 ? View : vwUnchanged]; }

bool IsGridHomeView(std::uint8_t View) {
  return View == vwSummary || View == vwFavorites || View == vwFastView || View == vwTops;
}
bool IsSearchView(std::uint8_t View) { return View == vwSearch || View == vwSearchLocked; }
bool IsWebPageView(std::uint8_t View) { return View == vwFullsizePage || View == vwNewsPage; }

std::uint16_t ComputeEdgeMask(const TEdgeMaskInput& Input) {
  static constexpr std::array<std::uint16_t, 10> PerView = {0,     0x1A5, 0x1A7, 0x184, 0x1EF,
                                                            0x1E7, 0x190, 0x190, 0x110, 0x110};
  // The steps below build on each other, so their order counts: the summary in the week style is
  // 0x1A5 | 0x40 = 0x1E5, without cell navigation 0x165, and the compact layout clears even that.
  std::uint16_t mask = Input.View < PerView.size() ? PerView[Input.View] : 0;
  if (Input.EmptyState != esNone) {
    mask = Input.CalendarShowsToday ? emEdge1OtherDayDisabled : (Input.EmptyState == esNoData ? 0x104 : 0x100);
  }
  if (Input.WeekStyle) mask |= emJumpsDisabled;
  if (!Input.CellNavigation) mask &= ~emSplit;
  if (Input.CompactLayout) mask = 0;
  return mask;
}

TEdgeButtonStates EdgeButtonsOf(std::uint16_t Mask, bool CalendarShowsToday) {
  TEdgeButtonStates s;
  s.Edge1Visible = Mask & (CalendarShowsToday ? emEdge1Today : emEdge1OtherDay);
  s.Edge1Enabled = !(Mask & (CalendarShowsToday ? emEdge1TodayDisabled : emEdge1OtherDayDisabled));
  s.BackVisible = Mask & emBack;
  s.JumpsVisible = Mask & emJumps;
  s.JumpsEnabled = !(Mask & emJumpsDisabled);
  s.SplitVisible = Mask & emSplit;
  s.LeftVisVisible = Mask & emLeftVis;
  return s;
}

TDateRange ViewRange(bool WeekStyle, TDateTime CalendarDate, TDateTime RangeStart, TDateTime RangeEnd,
                     TDateTime Now) {
  if (WeekStyle) return {std::floor(RangeStart), std::floor(RangeEnd) + 1};
  const TDateTime day = std::floor(CalendarDate);
  TDateRange range{day, day + 1 + FourHours};
  // With CalendarDate 100 and Now 100.1 (02:24) the range runs from 99.875 to about 101.167; once
  // Now reaches 04:00 it starts at 100.
  if (Now - std::floor(Now) < FourHours && std::floor(Now) == day) range.From = day - ThreeHours;
  return range;
}

}  // namespace qv

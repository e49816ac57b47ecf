#pragma once
// The main window's views and the rules that follow from them: what each view shows and
// enables, the edge-button mask and the buttons it makes visible, and the time range a refresh
// asks of the data base. Plain rules, no window.
#include <cstdint>

#include "foundation/listings/tv_dat.h"
#include "grid/cells/page_style.h"

namespace qv {

// ViewIndex values; a request of 0 is ignored and 10 re-applies the current view.
constexpr std::uint8_t vwNone = 0, vwSummary = 1, vwFavorites = 2, vwUnchanged = 3, vwFastView = 4, vwTops = 5,
                       vwSearch = 6, vwSearchLocked = 7, vwFullsizePage = 8, vwNewsPage = 9, vwReapply = 10;
// EmptyState values.
constexpr std::uint8_t esNone = 0, esNoData = 1, esNoFavorites = 2;

struct TViewRow {
  bool ShowsGrid = true;                       // Browser, else the full-size web page
  TPageStyle Style = TPageStyle::psNone;       // psNone: the grid keeps its style
  bool CalendarEnabled = false;
  bool ChannelListEnabled = false;
  bool FastViewEnabled = false;
  bool SummaryEnabled = true;
  bool FavoritesEnabled = true;
  bool TopsEnabled = true;
  bool SummaryDown = false;  // the search views keep the summary button down
};

// The row of views 1 to 9; any other number gives view 3's row.
const TViewRow& ViewRow(std::uint8_t View);
// Views the back button returns to.
bool IsGridHomeView(std::uint8_t View);
bool IsSearchView(std::uint8_t View);
bool IsWebPageView(std::uint8_t View);

// Bits of EdgeMask.
constexpr std::uint16_t emEdge1Today = 0x001, emEdge1TodayDisabled = 0x002, emEdge1OtherDay = 0x004,
                        emEdge1OtherDayDisabled = 0x008, emBack = 0x010, emJumps = 0x020, emJumpsDisabled = 0x040,
                        emSplit = 0x080, emLeftVis = 0x100;

struct TEdgeMaskInput {
  std::uint8_t View = vwNone;
  std::uint8_t EmptyState = esNone;
  bool CalendarShowsToday = false;
  bool WeekStyle = false;
  bool CellNavigation = false;
  bool CompactLayout = false;
};
std::uint16_t ComputeEdgeMask(const TEdgeMaskInput& Input);

struct TEdgeButtonStates {
  bool Edge1Visible = false, Edge1Enabled = false;
  bool BackVisible = false;
  bool JumpsVisible = false, JumpsEnabled = false;
  bool SplitVisible = false;
  bool LeftVisVisible = false;
};
TEdgeButtonStates EdgeButtonsOf(std::uint16_t Mask, bool CalendarShowsToday);

struct TDateRange {
  TDateTime From = 0, To = 0;
};
// The range a refresh shows. A programme day runs until 04:00 of the next: the day style shows
// the calendar's day from 00:00 to 04:00 of the next day, and from 21:00 of the day before
// while it is today and not yet 04:00; the week style whole days from the range start to the
// day after the range end.
TDateRange ViewRange(bool WeekStyle, TDateTime CalendarDate, TDateTime RangeStart, TDateTime RangeEnd,
                     TDateTime Now);

}  // namespace qv

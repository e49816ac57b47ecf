#pragma once
// Which cells a grid shows in its page style and time range, with their scores and marks, and
// when the running marks must be looked at again.
#include <cstdint>

#include "foundation/listings/remark_queries.h"
#include "grid/cells/cell_list.h"
#include "grid/cells/cell_probe.h"
#include "grid/cells/page_style.h"

namespace qv {

class TChSetup;

// The time that never comes: nothing to refresh.
constexpr TDateTime NeverRefresh = 4294967295.0;
// The running marks are looked at again at least this often (two minutes, in days).
constexpr TDateTime RunningRefreshStep = 0.0013889;

struct TCellFilter {
  TPageStyle PageStyle = TPageStyle::psSummary;
  TDateTime FromDate = 0, ToDate = 0;
  TDateTime Now = 0;
  std::int32_t ActiveChannelId = -1;  // the one channel of psDetail
  const TTVDat* FocusDat = nullptr;   // the one broadcast of psSingle
  TChSetup* Channels = nullptr;
  TRemarkQueries* Marks = nullptr;
  TCellProbe GenreMatch;  // unbound: every shown cell matches
  TCellProbe ExtraScore;  // asked in psTopView
};

struct TCellFilterResult {
  int VisibleCount = 0;
  int GenreMatchCount = 0;
  TDateTime NextRefresh = NeverRefresh;          // the next start, at most two minutes ahead
  TDateTime NextFastViewRefresh = NeverRefresh;  // the next start of a shown cell
};

// The cell order a page style is laid out in; coUnsorted for psSingle and psNone, which keep
// the order the cells have.
std::uint8_t CellOrderOf(TPageStyle Style);

// Scores, marks, genre matches and running marks of every cell; the cells must be in the order
// CellOrderOf gives (the fast view counts per channel, the top view keeps the first of a title).
TCellFilterResult FilterCellList(TCellList& Cells, const TCellFilter& Filter);

// The genre match of a shown cell's broadcast (every one matches without a probe).
bool MatchesGenre(const TCellProbe& GenreMatch, const TTVDat& Dat);

// Whether the cell's broadcast runs at Now: started before and its end (one hour after a start
// without stop) still ahead.
bool IsRunningAt(const TCell& Cell, TDateTime Now);

}  // namespace qv

#include "grid/cells/cell_filter.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "grid/cells/cell_marks.h"
#include "grid/cells/top_view_score.h"

namespace qv {

namespace {

constexpr TDateTime TwoHours = 2.0 / 24.0;

bool InChannelGroupStyle(TPageStyle style) {
  return style == TPageStyle::psSummary || style == TPageStyle::psFastView || style == TPageStyle::psTopView;
}

// The fast view's running count of broadcasts shown so far in the current channel.
struct TFastViewCounter {
  std::int32_t channel = 0;
  bool started = false;
  int shown = 0;

  bool Admit(const TTVDat& dat, TDateTime now) {
    if (!started || dat.ChannelId != channel) {
      started = true;
      channel = dat.ChannelId;
      shown = 0;
    }
    if (now > dat.Stop || dat.Start > now + TwoHours) return false;
    return shown++ <= 1;
  }
};

// The top view drops what has ended: with a range of one day only what ended today, so that
// the highlights of a day already past stay on show.
bool TopViewEnded(const TTVDat& dat, const TCellFilter& filter) {
  const bool oneDay = std::floor(filter.ToDate) - 1 == std::floor(filter.FromDate);
  if (oneDay && std::floor(dat.Stop) != std::floor(filter.Now)) return false;
  return dat.Stop < filter.Now;
}

// Whether a channel's broadcasts may be shown: a known channel, in the current group where the
// page style shows one (an empty group holds every channel). The channel set-up finds a channel
// by walking its lists, so the channels that pass are taken into a set once.
class TChannelTest {
public:
  explicit TChannelTest(const TCellFilter& filter) {
    const TIntObjList& known = filter.Channels->GetChannels();
    const TIntObjList* group = InChannelGroupStyle(filter.PageStyle) ? filter.Channels->GetCurrentGroup() : nullptr;
    std::unordered_set<std::int32_t> inGroup;
    if (group)
      for (int i = 0; i < group->GetCount(); ++i) inGroup.insert(group->GetKey(i));
    for (int i = 0; i < known.GetCount(); ++i) {
      const std::int32_t id = known.GetKey(i);
      if (id >= 1 && (inGroup.empty() || inGroup.contains(id))) passing_.insert(id);
    }
  }

  // Cells in channel order mostly ask for the channel asked last.
  bool Passes(std::int32_t channelId) {
    if (asked_ && channelId == channel_) return passes_;
    asked_ = true;
    channel_ = channelId;
    passes_ = passing_.contains(channelId);
    return passes_;
  }

private:
  std::unordered_set<std::int32_t> passing_;
  bool asked_ = false;
  std::int32_t channel_ = 0;
  bool passes_ = false;
};

// Whether the cell is shown before the page style's own test.
bool InRange(const TCell& cell, const TCellFilter& filter, TChannelTest& channels) {
  if (!channels.Passes(cell.ChannelId)) return false;
  if (filter.PageStyle != TPageStyle::psSingle && (cell.Start < filter.FromDate || cell.Start >= filter.ToDate)) return false;
  return true;
}

// Whether a page style's filter reads more of a broadcast than the cell holds.
bool ReadsRecords(TPageStyle style) {
  return style == TPageStyle::psFastView || style == TPageStyle::psTopView;
}

}  // namespace

std::uint8_t CellOrderOf(TPageStyle Style) {
  switch (Style) {
    case TPageStyle::psSummary:
    case TPageStyle::psFastView:
      return coChannelThenTime;
    case TPageStyle::psDetail:
    case TPageStyle::psFavor:
    case TPageStyle::psSearch:
    case TPageStyle::psTopView:
      return coTimeThenChannel;
    default:
      return coUnsorted;
  }
}

bool MatchesGenre(const TCellProbe& GenreMatch, const TTVDat& Dat) {
  std::uint8_t value = 1;
  if (GenreMatch) GenreMatch(Dat, value, ProbeGenreMatch);
  return value > 0;
}

bool IsRunningAt(const TCell& Cell, TDateTime Now) { return Cell.Start < Now && Cell.End > Now; }

TCellFilterResult FilterCellList(TCellList& Cells, const TCellFilter& Filter) {
  TCellFilterResult result;
  if (!Filter.Channels) return result;
  const TDateTime now = Filter.Now;
  const TPageStyle style = Filter.PageStyle;
  TFastViewCounter fastView;
  TTopViewTitles titles;
  TChannelTest channels(Filter);
  std::vector<TCell*> shownCells;
  // What a shown cell adds to the result; in the one pass over the cells, unless the marks or
  // the top view's best may still take its score away.
  const auto takeShown = [&](TCell& cell) {
    ++result.VisibleCount;
    cell.GenreMatch = MatchesGenre(Filter.GenreMatch, *cell.Dat);
    if (cell.GenreMatch) ++result.GenreMatchCount;
    if (now < cell.Start && cell.Start < result.NextRefresh) {
      result.NextRefresh = cell.Start;
      if (now + RunningRefreshStep < result.NextRefresh) result.NextRefresh = now + RunningRefreshStep;
    }
    if (now < cell.Start && cell.Start < result.NextFastViewRefresh) result.NextFastViewRefresh = cell.Start;
    cell.IsRunning = IsRunningAt(cell, now);
  };
  const bool scoresFollow = style == TPageStyle::psFavor || style == TPageStyle::psTopView;
  // A genre probe is the host's handler, which reads the broadcast.
  const bool readsRecords = ReadsRecords(style) || Filter.GenreMatch;

  shownCells.reserve(Cells.size());
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    PrefetchCellAhead(Cells, i, readsRecords);
    TCell* cell = Cells[i].get();
    cell->Score = 1;
    if (!cell->Dat) continue;
    const TTVDat& dat = *cell->Dat;
    bool shown = InRange(*cell, Filter, channels);
    if (shown) {
      switch (style) {
        case TPageStyle::psDetail: shown = cell->ChannelId == Filter.ActiveChannelId; break;
        case TPageStyle::psSingle: shown = &dat == Filter.FocusDat; break;
        case TPageStyle::psFastView: shown = fastView.Admit(dat, now); break;
        case TPageStyle::psTopView: shown = !TopViewEnded(dat, Filter); break;
        default: break;
      }
    }
    if (shown && style == TPageStyle::psTopView) {
      cell->Score = TopViewScore(dat, Filter.ExtraScore, IsFavoriteCast(Filter.Marks, dat));
      if (cell->Score > 0 && !titles.Add(dat.Title)) cell->Score = 0;
    } else if (!shown) {
      cell->Score = 0;
    }
    if (cell->Score == 0) continue;
    shownCells.push_back(cell);
    if (!scoresFollow) takeShown(*cell);
  }
  ReadCellMarks(shownCells, Filter.Marks);
  if (style == TPageStyle::psFavor)
    for (TCell* cell : shownCells)
      if (!cell->IsFavorite && !cell->HasReminder && cell->RecordState == rsNone) cell->Score = 0;

  if (style == TPageStyle::psTopView) KeepBestCells(Cells, TopViewMaxCells);

  if (scoresFollow)
    for (std::size_t i = 0; i < shownCells.size(); ++i) {
      PrefetchCellAhead(shownCells, i, Filter.GenreMatch != nullptr);
      if (shownCells[i]->Score > 0) takeShown(*shownCells[i]);
    }
  return result;
}

}  // namespace qv

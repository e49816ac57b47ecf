/*
 * Checks which cells the filter shows in several page styles, with broadcasts placed by hour
 * around one day. A test adds records through the fixture, runs Filter, which builds new cells and
 * scores them, and then looks the cells up by broadcast with CellOf. A Score of 0 means hidden and
 * a positive one shown; in the top view its size also ranks the cells. Settings such as the active
 * channel, the focused broadcast or a probe are fixture members and have to be set before the
 * Filter call that is to see them.
 */
#include "grid/cells/cell_filter.h"

#include <gtest/gtest.h>

#include "grid/cells/tests/cell_fixture.h"

namespace qv::test {
namespace {

using CellFilter = CellTest;

TEST_F(CellFilter, FastViewShowsTheFirstTwoUnendedBroadcastsStartingWithinTwoHoursPerChannel) {
  // At 20:10 the two-hour window reaches to 22:10. A3 (21:30) and B3 (21:00) start inside it but
  // are third on their channels, "Spaeter" (22:30) starts after it, and "Vorbei" ended at 19:30.
  const TDateTime now = Day + 20 * Hour + 10 * Minute;
  TTVDat* a1 = Add({1, Day + 20 * Hour, Day + 21 * Hour, "A1"});  // running
  TTVDat* a2 = Add({1, Day + 21 * Hour, Day + 21.5 * Hour, "A2"});
  TTVDat* a3 = Add({1, Day + 21.5 * Hour, Day + 22 * Hour, "A3"});
  TTVDat* b1 = Add({2, Day + 19.5 * Hour, Day + 20.5 * Hour, "B1"});  // running
  TTVDat* b2 = Add({2, Day + 20.5 * Hour, Day + 21 * Hour, "B2"});
  TTVDat* b3 = Add({2, Day + 21 * Hour, Day + 22 * Hour, "B3"});
  TTVDat* ended = Add({2, Day + 18 * Hour, Day + 19.5 * Hour, "Vorbei"});
  TTVDat* later = Add({1, Day + 22.5 * Hour, Day + 23 * Hour, "Spaeter"});

  const TCellFilterResult result = Filter(TPageStyle::psFastView, now);
  EXPECT_EQ(result.VisibleCount, 4);
  for (const TTVDat* shown : {a1, a2, b1, b2}) EXPECT_GT(CellOf(shown).Score, 0) << shown->Title;
  for (const TTVDat* hidden : {a3, b3, ended, later}) EXPECT_EQ(CellOf(hidden).Score, 0) << hidden->Title;
  EXPECT_TRUE(CellOf(a1).IsRunning);
  EXPECT_TRUE(CellOf(b1).IsRunning);
  EXPECT_FALSE(CellOf(a2).IsRunning);
  // 20:30 is the first change among the shown cells: B1 ends and B2 starts, half an hour before A1
  // gives way to A2.
  EXPECT_DOUBLE_EQ(result.NextFastViewRefresh, b2->Start);
  EXPECT_DOUBLE_EQ(result.NextRefresh, now + RunningRefreshStep);
}

TEST_F(CellFilter, ChannelsOutsideTheSetUpTheGroupOrTheRangeAreHidden) {
  TTVDat* inGroup = Add({1, Day + 10 * Hour});
  TTVDat* outsideGroup = Add({3, Day + 10 * Hour});
  TTVDat* unknown = Add({9, Day + 10 * Hour});
  TTVDat* beforeRange = Add({1, Day - Hour});
  // The range excludes its end, so a start at exactly Day + 1 is already out.
  TTVDat* atRangeEnd = Add({1, Day + 1});

  Filter(TPageStyle::psSummary, Day);
  EXPECT_EQ(CellOf(inGroup).Score, 1);
  for (const TTVDat* hidden : {outsideGroup, unknown, beforeRange, atRangeEnd}) EXPECT_EQ(CellOf(hidden).Score, 0);

  // The search list does not go by the group.
  Filter(TPageStyle::psSearch, Day);
  EXPECT_EQ(CellOf(outsideGroup).Score, 1);
  // Channel 9 is not in the line-up at all, and the search list still asks for that.
  EXPECT_EQ(CellOf(unknown).Score, 0);
}

TEST_F(CellFilter, DetailShowsTheActiveChannelAndSingleItsOneBroadcastWhateverTheRange) {
  TTVDat* one = Add({1, Day + 10 * Hour});
  TTVDat* two = Add({2, Day + 10 * Hour});
  // On the active channel too, but five days on, so the range keeps it off the detail page and the
  // count there stays 1.
  TTVDat* farAway = Add({2, Day + 5});
  activeChannel_ = 2;
  EXPECT_EQ(Filter(TPageStyle::psDetail, Day).VisibleCount, 1);
  EXPECT_EQ(CellOf(two).Score, 1);
  EXPECT_EQ(CellOf(one).Score, 0);

  focus_ = farAway;
  EXPECT_EQ(Filter(TPageStyle::psSingle, Day).VisibleCount, 1);
  EXPECT_EQ(CellOf(farAway).Score, 1);
}

TEST_F(CellFilter, TopViewScoresStartTimePictureRatingHighlightAndFavourite) {
  struct Case {
    TCast cast;
    bool favorite;
    int score;
  };
  // The first film gets 1 to begin with, 1 for starting after 17:59, 1 for starting between 19:59
  // and 23:59, 2 for the picture, 1 for 20:15 exactly, 10 for rating 5 and 3 for the highlight:
  // 19. A favourite adds 4. The time limits are exclusive, so 17:59 has only 1 + 4 for its rating,
  // and 23:59 only the first time point. A bare 1 becomes 0, and rating 1 gives 0 whatever else
  // counts.
  const Case cases[] = {
      {{1, Day + 20.25 * Hour, Day + 22 * Hour, "Film", 5, true, 1}, false, 19},
      {{1, Day + 20.25 * Hour, Day + 22 * Hour, "Film", 5, true, 1}, true, 23},
      {{1, Day + 17 * Hour + 59 * Minute, Day + 19 * Hour, "Frueh", 4}, false, 5},
      {{1, Day + 18 * Hour, Day + 19 * Hour, "Abend", 0}, false, 2},
      {{1, Day + 23 * Hour + 59 * Minute, Day + 1, "Spaet", 0}, false, 2},
      {{1, Day + 10 * Hour, Day + 11 * Hour, "Nichts", 0}, false, 0},
      {{1, Day + 20.25 * Hour, Day + 22 * Hour, "Schlecht", 1, true, 1}, true, 0},
  };
  for (const Case& c : cases) {
    data_.Clear();
    TTVDat* dat = Add(c.cast);
    TFakeMarks marks;
    if (c.favorite) marks.favoriteOf = dat;
    Filter(TPageStyle::psTopView, Day, &marks);
    EXPECT_EQ(CellOf(dat).Score, c.score) << c.cast.title << " favourite " << c.favorite;
  }
}

TEST_F(CellFilter, TopViewAsksTheExtraScoreClampedToSix) {
  TTVDat* dat = Add({1, Day + 10 * Hour, Day + 11 * Hour, "Nichts"});
  // A probe that is set brings 2 points by itself plus its answer cut to 6, so 200 counts as 6.
  // The 10:00 start earns no time point.
  extraScore_ = [](const TTVDat&, std::uint8_t& value, std::uint8_t mode) { value = mode == ProbeScore ? 200 : 0; };
  Filter(TPageStyle::psTopView, Day);
  EXPECT_EQ(CellOf(dat).Score, 1 + 2 + 6);
}

TEST_F(CellFilter, TopViewKeepsTheFirstOfATitleAndTheThirtyBest) {
  TTVDat* first = Add({1, Day + 20 * Hour, Day + 21 * Hour, "Tatort", 0});
  // By points this one would reach 15 against 3 for the first, yet it is dropped: list order
  // decides between equal titles, not the score.
  TTVDat* repeat = Add({2, Day + 22 * Hour, Day + 23 * Hour, "TATORT", 5, true});
  EXPECT_EQ(Filter(TPageStyle::psTopView, Day).VisibleCount, 1);
  EXPECT_GT(CellOf(first).Score, 0);
  EXPECT_EQ(CellOf(repeat).Score, 0);

  data_.Clear();
  std::vector<TTVDat*> good, plain;
  for (int i = 0; i < 40; ++i) {
    // Ten with a picture (score 4), thirty without (score 2), in mixed order.
    const bool picture = i % 4 == 0;
    TTVDat* dat = Add({1 + i % 2, Day + 18 * Hour + i * Minute, Day + 23 * Hour, "Titel " + std::to_string(i), 0, picture});
    (picture ? good : plain).push_back(dat);
  }
  // The ten with a picture take ten of the thirty places, which leaves twenty for the plain ones:
  // plain[19] (i = 26) is the last kept, plain[20] (i = 27) the first hidden.
  EXPECT_EQ(Filter(TPageStyle::psTopView, Day).VisibleCount, 30);
  for (const TTVDat* dat : good) EXPECT_EQ(CellOf(dat).Score, 4);
  // Of the plain ones, the first twenty in list (time) order stay.
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(CellOf(plain[i]).Score > 0, i < 20) << i;
}

TEST_F(CellFilter, TopViewOfOneDayHidesOnlyWhatEndedToday) {
  const TDateTime now = Day + 21 * Hour;
  TTVDat* endedToday = Add({1, Day + 18 * Hour, Day + 20 * Hour, "Heute vorbei"});
  // This range closes at today's midnight, so a broadcast that finished yesterday stays although
  // its end lies before now.
  from_ = Day - 1;
  to_ = Day;  // yesterday's highlights, seen today
  TTVDat* yesterday = Add({1, Day - 1 + 18 * Hour, Day - 1 + 20 * Hour, "Gestern"});
  Filter(TPageStyle::psTopView, now);
  EXPECT_GT(CellOf(yesterday).Score, 0);

  from_ = Day - 1;
  to_ = Day + 1;  // two days: everything ended is hidden
  Filter(TPageStyle::psTopView, now);
  EXPECT_EQ(CellOf(yesterday).Score, 0);
  EXPECT_EQ(CellOf(endedToday).Score, 0);
}

TEST_F(CellFilter, FavourViewShowsOnlyMarkedBroadcastsWithTheirMarks) {
  TTVDat* fav = Add({1, Day + 10 * Hour, Day + 11 * Hour, "Fav"});
  TTVDat* rem = Add({1, Day + 11 * Hour, Day + 12 * Hour, "Rem"});
  TTVDat* rec = Add({2, Day + 11 * Hour, Day + 12 * Hour, "Rec"});
  TTVDat* none = Add({2, Day + 12 * Hour, Day + 13 * Hour, "Nichts"});
  TFakeMarks marks;
  marks.favoriteOf = fav;
  marks.reminderOf = rem;
  marks.recordOf = rec;
  // With no attempts counted, a transfer state of 1 reads as pending; left at 0 it would read as
  // planned.
  marks.record.TransferState = 1;
  EXPECT_EQ(Filter(TPageStyle::psFavor, Day, &marks).VisibleCount, 3);
  EXPECT_TRUE(CellOf(fav).IsFavorite);
  EXPECT_TRUE(CellOf(rem).HasReminder);
  EXPECT_EQ(CellOf(rec).RecordState, rsPending);
  EXPECT_EQ(CellOf(none).Score, 0);
}

TEST_F(CellFilter, GenreMatchesAreCountedAndEveryCellMatchesWithoutAProbe) {
  Add({1, Day + 10 * Hour, Day + 11 * Hour, "Sport"});
  Add({2, Day + 10 * Hour, Day + 11 * Hour, "Film"});
  // Channel 3 is outside the group, so this one must stay out of both counts.
  Add({3, Day + 10 * Hour, Day + 11 * Hour, "Versteckt"});
  TCellFilterResult result = Filter(TPageStyle::psSummary, Day);
  EXPECT_EQ(result.VisibleCount, 2);
  EXPECT_EQ(result.GenreMatchCount, result.VisibleCount);

  genreMatch_ = [](const TTVDat& dat, std::uint8_t& value, std::uint8_t mode) {
    value = mode == ProbeGenreMatch && dat.Title == "Film" ? 1 : 0;
  };
  result = Filter(TPageStyle::psSummary, Day);
  EXPECT_EQ(result.GenreMatchCount, 1);
}

TEST_F(CellFilter, ABroadcastWithoutStopRunsForOneHour) {
  // A stop of 0 passes through MakeCast unchanged, unlike a negative one, and the end is then
  // taken as 11:00.
  TTVDat* open = Add({1, Day + 10 * Hour, 0, "Offen"});
  Filter(TPageStyle::psSummary, Day + 10.5 * Hour);
  EXPECT_TRUE(CellOf(open).IsRunning);
  Filter(TPageStyle::psSummary, Day + 11.5 * Hour);
  EXPECT_FALSE(CellOf(open).IsRunning);
}

TEST_F(CellFilter, WithoutChannelSetUpNothingIsComputed) {
  Add({1, Day + 10 * Hour});
  // Built by hand because the fixture's Filter always hands over the line-up, and the case here is
  // a filter whose Channels is left unset.
  cells_ = MakeCells(&data_);
  TCellFilter filter;
  filter.FromDate = Day;
  filter.ToDate = Day + 1;
  const TCellFilterResult result = FilterCellList(cells_, filter);
  EXPECT_EQ(result.VisibleCount, 0);
  EXPECT_EQ(cells_[0]->Score, 0);
}

}  // namespace
}  // namespace qv::test

/*
 * Supplies the cell tests with a line-up, records and a filter run in one call. Add turns a TCast
 * into a record held by data_, and Filter makes cells from those records, sorts them for the page
 * style, copies the fixture's settings into a TCellFilter and runs it. CellOf then finds the cell
 * of a record. TFakeMarks stands in for the store of favourites, reminders and recordings.
 */
#pragma once
// A small line-up and data base for the cell tests: channels 1, 2 and 3, of which the current
// group holds 1 and 2, and broadcasts made from a few fields.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "grid/cells/cell_filter.h"

namespace qv::test {

// A Wednesday, 00:00.
constexpr TDateTime Day = 46000.0;
// Times count in days, so Day + 20.25 * Hour is 20:15.
constexpr TDateTime Hour = 1.0 / 24;
constexpr TDateTime Minute = Hour / 60;

inline void LoadLineUp(TChSetup& channels) {
  TMemoryStream stream(ChannelFile({{1, 101, "Eins", 49, 18, "DE"}, {2, 102, "Zwei", 49, 18, "DE"},
                                    {3, 103, "Drei", 49, 18, "DE"}}));
  ASSERT_TRUE(channels.LoadFromStream(&stream));
  channels.LoadGroups({"group=[Favoriten]=1;2;"});
  channels.SelectGroup(0);
}

// Tests fill this by position in braces, so the order of the fields matters and new ones belong at
// the end.
struct TCast {
  std::int32_t channel = 1;
  TDateTime start = Day;
  TDateTime stop = -1;  // -1: one hour after the start
  std::string title = "Nachrichten";
  std::uint8_t rating = 0;  // overall rating 0..5
  bool picture = false;
  std::uint8_t highlight = 0;
};

inline std::unique_ptr<TTVDat> MakeCast(const TCast& c) {
  auto dat = std::make_unique<TTVDat>();
  dat->ChannelId = c.channel;
  dat->Start = c.start;
  // Only a negative stop gets the default hour; 0 is kept, to make a broadcast without a stop.
  dat->Stop = c.stop < 0 ? c.start + Hour : c.stop;
  dat->Title = c.title;
  // The overall rating sits from bit 18 up, where GetRating2 finds it for the top view score.
  dat->Ratings = static_cast<std::uint32_t>(c.rating) << 18;
  if (c.picture) dat->Picture = std::make_unique<TExtPicture>();
  dat->Byte17 = c.highlight;
  return dat;
}

class CellTest : public ::testing::Test {
protected:
  void SetUp() override { LoadLineUp(channels_); }

  TTVDat* Add(const TCast& cast) {
    data_.Add(MakeCast(cast));
    // The record stays with data_; callers only borrow the pointer.
    return data_.Records.back();
  }

  // Cells of the data base in the style's order, filtered at `now` over one day from Day.
  TCellFilterResult Filter(TPageStyle style, TDateTime now, TRemarkQueries* marks = nullptr) {
    // The old cells are destroyed here, so a reference from an earlier CellOf must not be used
    // after another Filter.
    cells_ = MakeCells(&data_);
    SortCells(cells_, CellOrderOf(style));
    TCellFilter filter;
    filter.PageStyle = style;
    filter.FromDate = from_;
    filter.ToDate = to_;
    filter.Now = now;
    filter.Channels = &channels_;
    filter.Marks = marks;
    filter.GenreMatch = genreMatch_;
    filter.ExtraScore = extraScore_;
    filter.ActiveChannelId = activeChannel_;
    filter.FocusDat = focus_;
    return FilterCellList(cells_, filter);
  }

  const TCell& CellOf(const TTVDat* dat) const {
    for (const auto& cell : cells_)
      if (cell->Dat == dat) return *cell;
    // Throwing makes the test fail at once if the record was added after the last Filter.
    throw std::logic_error("no cell");
  }
  int Shown() const {
    int n = 0;
    for (const auto& cell : cells_) n += cell->Score > 0;
    return n;
  }

  TChSetup channels_;
  TVD data_;
  TCellList cells_;
  TDateTime from_ = Day, to_ = Day + 1;
  TCellProbe genreMatch_, extraScore_;
  std::int32_t activeChannel_ = 1;
  const TTVDat* focus_ = nullptr;
};

// Marks answered from sets of broadcasts.
class TFakeMarks : public TRemarkQueries {
public:
  TCastMark favorite, reminder;
  TRecordMark record;
  const TTVDat* favoriteOf = nullptr;
  const TTVDat* reminderOf = nullptr;
  const TTVDat* recordOf = nullptr;
  // Matches by address, not by content, so an equal broadcast elsewhere gets no mark. While
  // favoriteOf is null nothing matches. The returned mark belongs to this object.
  TCastMark* FindFavoriteOfCast(const TTVDat& cast) override { return &cast == favoriteOf ? &favorite : nullptr; }
  TCastMark* FindReminderOfCast(const TTVDat& cast) override { return &cast == reminderOf ? &reminder : nullptr; }
  TRecordMark* FindRecordOfCast(const TTVDat& cast) override { return &cast == recordOf ? &record : nullptr; }
};

}  // namespace qv::test

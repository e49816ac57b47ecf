#pragma once
// The questions a view of broadcasts asks about the user's marks on one broadcast: is it a
// favourite's match, has it a reminder, is a recording planned. The user marks store
// (recording/marks, TRemarks) answers them; programme grids and the windows that host them get
// the store through this interface, so that they need nothing above the programme data.
//
// Every look-up runs on the main thread, takes the store's lock of the list it reads (a batch
// all three at once) and returns the store's own object or nullptr (also while the store is
// loading or saving). The object stays the store's: use it at once, never keep it across a
// message or a pump, because the reminder planner may delete marks in between.
#include <cstdint>
#include <span>

#include "foundation/listings/tv_dat.h"

namespace qv {

// Any of the user's marks on a broadcast: a favourite (TFav), a reminder (TRem) or a planned
// recording (TRec). A view tests it only for being there.
class TCastMark {
public:
  virtual ~TCastMark() = default;
};

// The part of a planned recording (TRec) that a grid cell shows besides its being there: a
// pending TransferState draws the recording as waiting for its recorder, Attempts above 0 as
// having failed at least once.
class TRecordMark : public TCastMark {
public:
  // 0 = in step with the recorder, 1 = add pending, 3 = delete pending.
  std::uint8_t TransferState = 0;
  // Failed transfer attempts so far.
  std::int32_t Attempts = 0;
};

// The three marks of one broadcast, as the look-ups below find them.
struct TCastMarks {
  TCastMark* Favorite = nullptr;
  TCastMark* Reminder = nullptr;
  TRecordMark* Record = nullptr;
};

class TRemarkQueries {
public:
  // The first favourite whose matched broadcasts hold the broadcast's CastId.
  virtual TCastMark* FindFavoriteOfCast(const TTVDat& Cast) = 0;
  // The first reminder of the same channel id, start and title.
  virtual TCastMark* FindReminderOfCast(const TTVDat& Cast) = 0;
  // The first planned recording on any recorder of the same channel (by channel id, by KANUM
  // when either channel id is below 1) and start; the title is not compared, so a recording
  // keeps its mark when the data renames the broadcast.
  virtual TRecordMark* FindRecordOfCast(const TTVDat& Cast) = 0;
  // The three look-ups for each of Casts, into Marks (as many), for a view that asks about all
  // its broadcasts at once: the store answers them under one hold of its locks.
  virtual void FindMarksOfCasts(std::span<const TTVDat* const> Casts, std::span<TCastMarks> Marks);

protected:
  ~TRemarkQueries() = default;
};

}  // namespace qv

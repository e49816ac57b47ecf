#pragma once
// What a programme grid knows about one broadcast of its data base: whether and how it is
// shown in the current page style, the user's marks on it, where it lies and which tile draws it.
#include <cstdint>

#include "foundation/base/geometry.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

class TCachesite;

// RecordState values.
constexpr std::uint8_t rsNone = 0;         // no planned recording
constexpr std::uint8_t rsPlanned = 1;
constexpr std::uint8_t rsPending = 2;      // planned, its transfer to the recorder still pending
constexpr std::uint8_t rsFailed = 3;       // planned, a transfer to the recorder failed before

struct TCell {
  // 0: not shown; 1: shown; in the top view the highlight score.
  std::uint8_t Score = 0;
  TRect Bounds;  // content coordinates, set by the layout
  bool IsFavorite = false;
  bool HasReminder = false;
  std::uint8_t RecordState = rsNone;
  bool IsRunning = false;   // started before now and ends after now
  bool GenreMatch = false;  // matches the user's genre selection
  TTVDat* Dat = nullptr;    // the data base's record
  // The record's start, end (GetEndTime) and channel id, copied as the cell is made (0 without
  // a record): the passes over every cell of a week read them beside the cell, not in records
  // that lie all over the heap.
  TDateTime Start = 0, End = 0;
  std::int32_t ChannelId = 0;
  TCachesite* Tile = nullptr;  // the tile cache's tile that draws the cell
  bool TitleCut = false;    // the painter had to cut the title
  std::uint8_t SizeClass = 0;  // passed to the painter; the layouts set 0
  std::int32_t NavAngle = 0;   // degrees from the keyboard's active cell
  std::uint16_t NavDistance = 0;  // distance from the keyboard's active cell
};

}  // namespace qv

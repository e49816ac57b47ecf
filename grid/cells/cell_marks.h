#pragma once
// The user's marks on a cell's broadcast, from the marks store's look-ups, and how the cells
// follow the store's change messages. A missing look-up finds nothing.
#include <cstdint>
#include <functional>
#include <span>

#include "foundation/listings/remark_queries.h"
#include "platform/core/messages.h"
#include "grid/cells/cell_list.h"

namespace qv {

// Called for every cell whose mark changed, so that it is drawn anew.
using TCellRepaint = std::function<void(TCell& Cell)>;

// rsNone without a record; rsFailed after a failed transfer, else rsPending while a transfer
// waits, else rsPlanned.
std::uint8_t RecordStateOf(const TRecordMark* Record);

bool IsFavoriteCast(TRemarkQueries* Marks, const TTVDat& Dat);
bool HasReminderCast(TRemarkQueries* Marks, const TTVDat& Dat);
std::uint8_t RecordStateOfCast(TRemarkQueries* Marks, const TTVDat& Dat);

// All three marks of each of the cells, which all have a broadcast, asked in one batch.
void ReadCellMarks(std::span<TCell* const> Cells, TRemarkQueries* Marks);

// Change masks of the store's messages, as their bits are read here.
constexpr WPARAM FavoriteMaskAll = 1 | 2 | 4 | 8 | 16;
constexpr WPARAM ReminderMaskAll = 1 | 2 | 4;
constexpr WPARAM RecordingMaskAll = 1 | 2 | 4 | 8;

// Favourites changed: bits 1, 8 and 16 recompute every cell; bit 2 lets shown cells that are
// no favourite become one; bit 4 lets favourite cells stop being one.
void UpdateFavoriteMarks(TCellList& Cells, TRemarkQueries* Marks, WPARAM Mask, const TCellRepaint& Repaint);
// Reminders or recordings changed: every cell recomputed when the mask holds one of their bits.
void UpdateReminderMarks(TCellList& Cells, TRemarkQueries* Marks, WPARAM Mask, const TCellRepaint& Repaint);
void UpdateRecordMarks(TCellList& Cells, TRemarkQueries* Marks, WPARAM Mask, const TCellRepaint& Repaint);

}  // namespace qv

/*
 * Fills the favourite, reminder and recording marks of the cells in two ways. ReadCellMarks writes
 * all three for a list of cells in batches and repaints nothing, while the Update functions follow
 * a change mask, ask cell by cell and go through Store, which repaints only where a mark differs.
 * Neither way touches Score, so a cell that loses its last mark stays shown until the cells are
 * filtered again.
 */
#include "grid/cells/cell_marks.h"

#include <algorithm>
#include <array>

namespace qv {

std::uint8_t RecordStateOf(const TRecordMark* Record) {
  if (!Record) return rsNone;
  if (Record->Attempts > 0) return rsFailed;
  return Record->TransferState != 0 ? rsPending : rsPlanned;
}

bool IsFavoriteCast(TRemarkQueries* Marks, const TTVDat& Dat) {
  return Marks && Marks->FindFavoriteOfCast(Dat);
}

bool HasReminderCast(TRemarkQueries* Marks, const TTVDat& Dat) {
  return Marks && Marks->FindReminderOfCast(Dat);
}

std::uint8_t RecordStateOfCast(TRemarkQueries* Marks, const TTVDat& Dat) {
  return Marks ? RecordStateOf(Marks->FindRecordOfCast(Dat)) : rsNone;
}

void ReadCellMarks(std::span<TCell* const> Cells, TRemarkQueries* Marks) {
  // In batches of a size that stays in the processor's cache: the answers for a week of
  // matches would take megabytes, each batch is asked, stored and forgotten at once.
  constexpr std::size_t Batch = 256;
  std::array<const TTVDat*, Batch> casts;
  std::array<TCastMarks, Batch> found;
  for (std::size_t first = 0; first < Cells.size(); first += Batch) {
    // The last batch is shorter: 600 cells give 256, 256 and 88. Only that many entries of the two
    // arrays are filled and read.
    const std::span<TCell* const> cells = Cells.subspan(first, std::min(Batch, Cells.size() - first));
    const std::span<TCastMarks> marks(found.data(), cells.size());
    if (Marks) {
      std::transform(cells.begin(), cells.end(), casts.begin(), [](const TCell* cell) { return cell->Dat; });
      // Answers are matched by position: marks[i] belongs to casts[i], and so to cells[i].
      Marks->FindMarksOfCasts({casts.data(), cells.size()}, marks);
    } else {
      std::fill(marks.begin(), marks.end(), TCastMarks{});
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i]->IsFavorite = marks[i].Favorite != nullptr;
      cells[i]->HasReminder = marks[i].Reminder != nullptr;
      cells[i]->RecordState = RecordStateOf(marks[i].Record);
    }
  }
}

namespace {

template <typename T>
void Store(TCell& cell, T& field, T value, const TCellRepaint& repaint) {
  if (field == value) return;
  // Stored before the call, so that the repaint finds the new mark in the cell.
  field = value;
  if (repaint) repaint(cell);
}

}  // namespace

void UpdateFavoriteMarks(TCellList& Cells, TRemarkQueries* Marks, WPARAM Mask, const TCellRepaint& Repaint) {
  if ((Mask & FavoriteMaskAll) == 0) return;
  const bool all = (Mask & (1 | 8 | 16)) != 0;
  const bool added = (Mask & 2) != 0;
  const bool removed = (Mask & 4) != 0;
  for (auto& cell : Cells) {
    if (!cell->Dat) continue;
    // Mask 6 asks for shown cells without the mark and for every favourite, shown or not; a hidden
    // cell without it is skipped and keeps its false.
    const bool ask = all || (added && cell->Score > 0 && !cell->IsFavorite) || (removed && cell->IsFavorite);
    if (ask) Store(*cell, cell->IsFavorite, IsFavoriteCast(Marks, *cell->Dat), Repaint);
  }
}

void UpdateReminderMarks(TCellList& Cells, TRemarkQueries* Marks, WPARAM Mask, const TCellRepaint& Repaint) {
  if ((Mask & ReminderMaskAll) == 0) return;
  for (auto& cell : Cells)
    if (cell->Dat) Store(*cell, cell->HasReminder, HasReminderCast(Marks, *cell->Dat), Repaint);
}

void UpdateRecordMarks(TCellList& Cells, TRemarkQueries* Marks, WPARAM Mask, const TCellRepaint& Repaint) {
  if ((Mask & RecordingMaskAll) == 0) return;
  for (auto& cell : Cells)
    if (cell->Dat) Store(*cell, cell->RecordState, RecordStateOfCast(Marks, *cell->Dat), Repaint);
}

}  // namespace qv

#include "grid/cells/cell_marks.h"

#include <algorithm>
#include <vector>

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
  if (Cells.empty()) return;
  std::vector<TCastMarks> found(Cells.size());
  if (Marks) {
    std::vector<const TTVDat*> casts(Cells.size());
    std::transform(Cells.begin(), Cells.end(), casts.begin(), [](const TCell* cell) { return cell->Dat; });
    Marks->FindMarksOfCasts(casts, found);
  }
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    Cells[i]->IsFavorite = found[i].Favorite != nullptr;
    Cells[i]->HasReminder = found[i].Reminder != nullptr;
    Cells[i]->RecordState = RecordStateOf(found[i].Record);
  }
}

namespace {

template <typename T>
void Store(TCell& cell, T& field, T value, const TCellRepaint& repaint) {
  if (field == value) return;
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

#include "grid/cells/cell_marks.h"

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

void ReadCellMarks(TCell& Cell, TRemarkQueries* Marks) {
  if (!Cell.Dat) return;
  Cell.IsFavorite = IsFavoriteCast(Marks, *Cell.Dat);
  Cell.HasReminder = HasReminderCast(Marks, *Cell.Dat);
  Cell.RecordState = RecordStateOfCast(Marks, *Cell.Dat);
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

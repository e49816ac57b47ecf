// How the grid follows its data managers: the data base, the user settings, the marks store,
// the genre table and the clock.
#include "grid/browser/tv_browser.h"

#include "foundation/listings/tvd.h"
#include "grid/cells/cell_filter.h"
#include "grid/cells/cell_marks.h"
#include "platform/core/program_messages.h"

namespace qv {

namespace {

// With wParam 1 and lParam 0: the genre table goes, the grid stops asking it.
constexpr UINT GenreQueryUnbindMessage = WM_USER + 21;

}  // namespace

LRESULT TTVBrowser::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_QV_TVDCHANGED: OnDataChanged(); break;
    case WM_QV_TVDCLEARED: OnDataCleared(); break;
    case WM_QV_TVDMARKED: OnCastMarked(reinterpret_cast<const TTVDat*>(WParam)); break;
    case WM_QV_SETTINGSCHANGED: OnSettingsChanged(); break;
    case WM_QV_REMINDERSCHANGED:
    case WM_QV_RECORDINGSCHANGED:
    case WM_QV_FAVORITESCHANGED: OnRemarksChanged(Msg, WParam); break;
    case WM_QV_GENRESCHANGED: OnGenresChanged(); break;
    case GenreQueryUnbindMessage:
      if (WParam == 1 && LParam == 0) OnGenreMatch = nullptr;
      break;
    case WM_TIMECHANGE: OnTimeChanged(); break;
    default: break;
  }
  return 0;
}

void TTVBrowser::OnDataChanged() {
  extraTitle_.reset();
  InvalidateLayout();
  cellsBuilt_ = false;
  reloadPending_ = false;
  nextRefresh_ = nextFastViewRefresh_ = NeverRefresh;
  Invalidate();
  Fire(OnDataEntriesChanged);
}

void TTVBrowser::OnDataCleared() {
  // The records go after this message: no cell may reach them while the data reloads.
  DropCells();
  reloadPending_ = true;
}

void TTVBrowser::OnCastMarked(const TTVDat* Dat) {
  for (auto& cell : cells_)
    if (cell->Dat == Dat) RepaintCell(*cell);
}

void TTVBrowser::OnSettingsChanged() {
  if (!user_) return;
  TakeUserSettings();
  RedrawAfterLayoutChange();
}

void TTVBrowser::OnRemarksChanged(UINT Msg, WPARAM Mask) {
  if (!data_) return;
  const TCellRepaint repaint = [this](TCell& cell) { RepaintCell(cell); };
  if (Msg == WM_QV_FAVORITESCHANGED) {
    UpdateFavoriteMarks(cells_, remarkQueries_, Mask, repaint);
  } else if (Msg == WM_QV_RECORDINGSCHANGED) {
    UpdateRecordMarks(cells_, remarkQueries_, Mask, repaint);
  } else if (cellsBuilt_ && !reloadPending_) {
    UpdateReminderMarks(cells_, remarkQueries_, Mask, repaint);
  }
}

void TTVBrowser::OnGenresChanged() {
  if (!data_) return;
  genreMatchCount_ = 0;
  const TCellProbe probe = Probe(OnGenreMatch);
  // The probe is the host's handler.
  WalkCells([&](TCell& cell) {
    if (!cell.Dat || cell.Score == 0) return true;
    const bool match = MatchesGenre(probe, *cell.Dat);
    if (match) ++genreMatchCount_;
    if (match == cell.GenreMatch) return true;
    cell.GenreMatch = match;
    RepaintCell(cell);
    return true;
  });
  Fire(OnSelectCountChanged);
}

void TTVBrowser::OnTimeChanged() {
  if (updateLock_ || !data_ || !channels_) return;
  if (pageStyle_ == TPageStyle::psFastView) {
    RebuildView();
  } else {
    RefreshRunning();
  }
}

}  // namespace qv

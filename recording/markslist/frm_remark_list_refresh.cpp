// TfrmRemarkList: the grids and the connection list in step with the store, and their cells.
#include "recording/markslist/frm_remark_list.h"

#include "foundation/settings/user.h"
#include "platform/core/threads.h"
#include "recording/manager/recorders.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/marks/store_lock.h"
#include "recording/markslist/mark_grid_rows.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Brings one grid in step with one of the store's lists, the store's lock counter and the
// list's lock held meanwhile; its count line after it.
template <class TList, class TFill>
void RefreshGrid(TMarkGrid& Grid, TRemarks& Remarks, const TList& List, std::uint8_t ListLock, const TFill& Fill,
                 QLabel& Count, const std::string& Suffix) {
  // Painting is held back while rows go, come and change, so the grid repaints once with the
  // finished state.
  Grid.setUpdatesEnabled(false);
  // Stays until the function ends. The lock in the inner block has the same name but covers the
  // list only while it is read.
  const TStoreLock lock(&Remarks);
  int count = 0;
  {
    TMarkLocks lock(ListLock);
    Grid.Model.Refresh(List, Fill);
    // Counted under the same lock as the refresh, so the label agrees with the rows just built.
    count = List.GetCount();
  }
  Grid.setUpdatesEnabled(true);
  Count.setText(QString::fromStdString(CountLabelText(count) + Suffix));
}

}  // namespace

void TfrmRemarkList::RefreshFavorites() {
  WaitForStore();
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // The time is taken once, so all rows of one refresh are filled against the same moment.
  const TMarkRowContext context{nullptr, {}, UserClockNow()};
  lstConn->setUpdatesEnabled(false);
  // A favourites refresh holds the locks of all three lists; the reminders and recordings
  // refreshes hold only their own.
  RefreshGrid(*lstFav, *remarks, remarks->Favorites, mlFavorites | mlReminders | mlRecordings,
              [&context](const TFav& Fav, int Row, TMarkGridRow& Target) { FillFavoriteRow(Fav, Row, context, Target); },
              *labFavCount, "");
  lstConn->setUpdatesEnabled(true);
  UpdateButtons();
}

void TfrmRemarkList::RefreshReminders() {
  WaitForStore();
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // The fill lambda holds the context by reference. That works because the context is a local that
  // outlives the RefreshGrid call.
  const TMarkRowContext context{MarkServices().ChannelSetup, {}, UserClockNow()};
  RefreshGrid(*lstRem, *remarks, remarks->Reminders, mlReminders,
              [&context](const TRem& Rem, int Row, TMarkGridRow& Target) { FillReminderRow(Rem, Row, context, Target); },
              *labRemCount, "");
  UpdateButtons();
}

// Besides the rows it builds the suffix of the count line. With two queued tasks the suffix is two
// spaces and then, in brackets, the number 2 and the window text; with none it stays empty.
void TfrmRemarkList::RefreshRecordings() {
  WaitForStore();
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  TRecorders* recorders = services_.Recorders;
  TMarkRowContext context{MarkServices().ChannelSetup, {}, UserClockNow()};
  std::string suffix;
  if (recorders) {
    // Set only when there is a recorder manager; without one the context's name function stays
    // empty.
    context.RecorderName = [recorders](std::int32_t Id) { return recorders->GetRecorderName(Id); };
    std::size_t tasks = 0;
    {
      // Released before RefreshGrid takes the store and list locks, so this method does not hold
      // them together.
      TCriticalSectionGuard lock(recorders->TaskLock());
      tasks = recorders->TaskQueue().size();
    }
    if (tasks > 0) suffix = "  (" + std::to_string(tasks) + " " + WindowText(114090350) + ")";
  }
  RefreshGrid(*lstRec, *remarks, remarks->Recordings, mlRecordings,
              [&context](const TRec& Rec, int Row, TMarkGridRow& Target) { FillRecordingRow(Rec, Row, context, Target); },
              *labRecCount, suffix);
  UpdateButtons();
}

// Shows the connections of the topmost selected favourite. Without a selection, or when that
// favourite has left the store, the list keeps its contents; emptying it is left to
// ClearConnections.
void TfrmRemarkList::RefreshConnections() {
  TRemarks* remarks = MarkServices().Remarks;
  const std::vector<int> selected = lstFav->SelectedRows();
  if (!remarks || selected.empty()) return;
  // All lists stay locked until the items are built, since the favourite is used through a pointer
  // into the store.
  TMarkLocks lock(mlAll);
  const auto favorites = MarksOfRows(remarks->Favorites, lstFav->Model.Rows(), {selected.front()});
  if (favorites.empty()) return;
  // The form keeps a copy of its own, so it does not need the store's favourite after the locks
  // are released.
  favoriteSnapshot_ = std::make_unique<TFav>();
  favoriteSnapshot_->Assign(*favorites.front());
  lstConn->Assign(ConnectionItems(*favorites.front()));
}

void TfrmRemarkList::ClearConnections() { lstConn->Clear(); }

void TfrmRemarkList::PaintCell(TCanvas& Canvas, const TRect& Rect, const TMarkGridRow& Row, int Column,
                               const TMarkCellState& State, const TMarkGrid& Grid) {
  const auto& columns = Grid.Model.Columns();
  // A row may hold fewer cells than the grid has columns; such a cell is left unpainted and not
  // read past the end.
  if (Column < 0 || Column >= static_cast<int>(columns.size()) || Column >= static_cast<int>(Row.Cells.size())) return;
  // A colour set on the row wins over the skin's; clNone means the row has none of its own.
  const TColor text = Row.TextColor != clNone ? Row.TextColor : colors_.CellText();
  PaintMarkCell(Canvas, Rect, columns[static_cast<std::size_t>(Column)], Row.Cells[static_cast<std::size_t>(Column)],
                Column, State, colors_, text);
}

}  // namespace qv

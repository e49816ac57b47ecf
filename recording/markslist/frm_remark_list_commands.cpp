// TfrmRemarkList: the commands of the buttons, menus and keys.
#include "recording/markslist/frm_remark_list.h"

#include <QMouseEvent>

#include "foundation/settings/user.h"
#include "platform/core/threads.h"
#include "platform/gui/menu_caption.h"
#include "platform/gui/virtual_key.h"
#include "recording/favexport/frm_export.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/markdialogs/frm_set_sound.h"
#include "recording/markdialogs/mark_question.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/marks/store_lock.h"
#include "recording/recdialogs/frm_undefine_rec.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// The marks of the grid's selected rows that the store's list still holds.
template <class TList>
auto SelectedOf(const TMarkGrid& Grid, const TList& List, std::uint8_t ListLock) {
  // The lock covers only the matching of rows to marks and ends on return. A caller that reads the
  // marks afterwards takes the lock itself around this call, as btnRecDelClick does, so the same
  // lock is then taken twice, one inside the other.
  TMarkLocks lock(ListLock);
  return MarksOfRows(List, Grid.Model.Rows(), Grid.SelectedRows());
}

// The topmost selected mark, or null when nothing is selected or the selected marks have left the
// list. The return type follows the list: a pointer to whatever GetItem hands out.
template <class TList>
auto FirstSelectedOf(const TMarkGrid& Grid, const TList& List, std::uint8_t ListLock) -> decltype(List.GetItem(0)) {
  // SelectedRows comes sorted, so the front belongs to the upper end of the grid and not to the
  // row clicked first.
  const auto marks = SelectedOf(Grid, List, ListLock);
  return marks.empty() ? nullptr : marks.front();
}

// The ids of the grid's selected rows: what a command keeps across a dialog or a question,
// since the planner may delete a reminder or recording meanwhile.
std::vector<std::int32_t> SelectedIds(const TMarkGrid& Grid) {
  // Keys are copied out of the model's rows, so no store lock is needed here. An id may have left
  // the store by the time it is used.
  std::vector<std::int32_t> ids;
  for (const int row : Grid.SelectedRows()) ids.push_back(Grid.Model.Rows()[static_cast<std::size_t>(row)].Key);
  return ids;
}

// The keys that both key handlers leave unhandled after setting the focus, so that the focused
// list still moves by them.
bool IsNavigationKey(int Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}

}  // namespace

// Ties the buttons, menu entries and lists to their handlers. The widgets and the grids' selection
// models must exist by now, and it must run once: connections add up, so after a second call each
// click would run its command twice.
void TfrmRemarkList::ConnectCommands() {
  // The handler runs first and UpdateButtons after it, so the enabled states reflect what the
  // command has just changed. onAction does the same for menu entries.
  const auto on = [this](TSpeedButton97* Button, auto Handler) {
    connect(Button, &QAbstractButton::clicked, this, [this, Handler] {
      (this->*Handler)();
      UpdateButtons();
    });
  };
  const auto onAction = [this](QAction* Action, auto Handler) {
    connect(Action, &QAction::triggered, this, [this, Handler] {
      (this->*Handler)();
      UpdateButtons();
    });
  };
  connect(btnFav, &QAbstractButton::clicked, this, [this] { SetPage(pgFavorites); });
  connect(btnRem, &QAbstractButton::clicked, this, [this] { SetPage(pgReminders); });
  connect(btnRec, &QAbstractButton::clicked, this, [this] { SetPage(pgRecordings); });
  connect(btnEdge1, &QAbstractButton::clicked, this, [this] { SetConnectionMode(1); });
  connect(btnEdge2, &QAbstractButton::clicked, this, [this] { SetConnectionMode(2); });
  on(btnRemindOnOff, &TfrmRemarkList::btnRemindOnOffClick);
  // DefineFavoriteForCast is no member of the form, so the member-pointer helpers above cannot
  // take it; this lambda therefore refreshes the buttons itself.
  const auto addFavorite = [this] {
    DefineFavoriteForCast(this, nullptr);
    UpdateButtons();
  };
  connect(btnFavAdd, &QAbstractButton::clicked, this, addFavorite);
  connect(mnuFavNew, &QAction::triggered, this, addFavorite);
  on(btnFavSetup, &TfrmRemarkList::btnFavSetupClick);
  onAction(mnuFavSetup, &TfrmRemarkList::btnFavSetupClick);
  on(btnFavDel, &TfrmRemarkList::btnFavDelClick);
  onAction(mnuFavDelete, &TfrmRemarkList::btnFavDelClick);
  on(btnFavDelRems, &TfrmRemarkList::btnFavDelRemsClick);
  onAction(mnuFavDelRems, &TfrmRemarkList::btnFavDelRemsClick);
  on(btnFavDelRecrd, &TfrmRemarkList::btnFavDelRecrdClick);
  onAction(mnuFavDelRecrd, &TfrmRemarkList::btnFavDelRecrdClick);
  on(btnFavExport, &TfrmRemarkList::btnFavExportClick);
  onAction(mnuExport, &TfrmRemarkList::btnFavExportClick);
  onAction(popSplittShow, &TfrmRemarkList::ShowConnectionCasts);
  on(btnRemView, &TfrmRemarkList::btnRemViewClick);
  onAction(popRemDatShow, &TfrmRemarkList::btnRemViewClick);
  on(btnRemSetup, &TfrmRemarkList::btnRemSetupClick);
  onAction(mnuRemSetup, &TfrmRemarkList::btnRemSetupClick);
  on(btnRemDel, &TfrmRemarkList::btnRemDelClick);
  onAction(mnuRemDelete, &TfrmRemarkList::btnRemDelClick);
  on(btnRemSound, &TfrmRemarkList::btnRemSoundClick);
  onAction(mnuSetSound, &TfrmRemarkList::btnRemSoundClick);
  on(btnRecView, &TfrmRemarkList::btnRecViewClick);
  onAction(popRecShowDat, &TfrmRemarkList::btnRecViewClick);
  on(btnRecDel, &TfrmRemarkList::btnRecDelClick);
  onAction(mnuRecDel, &TfrmRemarkList::btnRecDelClick);
  on(btnRecCardSetup, &TfrmRemarkList::btnRecCardSetupClick);
  onAction(mnuRecCardSetup, &TfrmRemarkList::btnRecCardSetupClick);
  on(btnGoRecords, &TfrmRemarkList::btnGoRecordsClick);

  // Double clicks call the handlers directly, without looking at a button's enabled state, so each
  // handler has to cope with an empty selection itself.
  connect(lstFav, &QAbstractItemView::doubleClicked, this, [this] { btnFavSetupClick(); });
  connect(lstRem, &QAbstractItemView::doubleClicked, this, [this] { btnRemViewClick(); });
  connect(lstRec, &QAbstractItemView::doubleClicked, this, [this] { btnRecViewClick(); });
  connect(lstConn, &QAbstractItemView::doubleClicked, this, [this] { ShowConnectionCasts(); });
  // The favourites' selection also decides what the connection list shows, so that list is
  // refilled before the buttons are updated. The other two grids need the buttons only.
  connect(lstFav->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    RefreshConnections();
    UpdateButtons();
  });
  for (TMarkGrid* grid : {lstRem, lstRec})
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  connect(Splitter, &QSplitter::splitterMoved, this, [this] { lstConn->viewport()->update(); });
}

// Only watches: whether the event goes on to the widget is left to the base class, whose result is
// returned.
bool TfrmRemarkList::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::MouseButtonRelease) UpdateButtons();
  // A right click with at most one item selected selects the item under the mouse alone.
  if (Watched == lstConn->viewport() && type == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(Event);
    // With two or more items selected the click leaves the selection alone, so that a command such
    // as ShowConnectionCasts still works on all of them.
    if (mouse->button() == Qt::RightButton && lstConn->selectedItems().size() <= 1) {
      if (QListWidgetItem* item = lstConn->itemAt(mouse->position().toPoint())) {
        lstConn->clearSelection();
        item->setSelected(true);
      }
    }
  }
  return TfrmStandardWin::eventFilter(Watched, Event);
}

// Does nothing when the form was given no ShowDetail service. Fav may be null, as it is for the
// casts of the connection list.
void TfrmRemarkList::ShowDetail(const TTVDat& Cast, TFav* Fav) {
  if (services_.ShowDetail) services_.ShowDetail(Cast, Data, Fav);
}

void TfrmRemarkList::btnRemindOnOffClick() {
  if (TRemarks* remarks = MarkServices().Remarks) remarks->SetAlarmEnabled(!remarks->AlarmEnabled());
}

void TfrmRemarkList::btnFavSetupClick() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // With several rows selected only the first one is edited.
  if (TFav* fav = FirstSelectedOf(*lstFav, remarks->Favorites, mlFavorites)) EditFavorite(this, fav);
}

// Asks about each selected favourite. From three on, the first answer brings one more question,
// whether it holds for the rest. With three selected, a yes to both questions deletes the second
// and third without asking, with yesAll passed as true; a no confirmed for the rest also goes
// through DeleteFavorite, with false for both flags.
void TfrmRemarkList::btnFavDelClick() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  WaitForStore();
  // Collected once before the loop, so a change of the grid's rows or selection during the
  // deletions does not alter which favourites are handled. Both locks are released before the
  // first question appears.
  const std::vector<TFav*> favorites = [&] {
    const TStoreLock lock(remarks);
    return SelectedOf(*lstFav, remarks->Favorites, mlFavorites);
  }();
  if (favorites.empty()) return;
  bool askAll = favorites.size() > 2, yesAll = false, noAll = false, stop = false;
  // Keeps the connection list from repainting with every deletion. The loop is left by break and
  // not by return, so the matching call below it is reached.
  lstConn->setUpdatesEnabled(false);
  for (TFav* fav : favorites) {
    if (stop) break;
    if (noAll || yesAll) {
      // Emptied before the deletion, so the list no longer shows connections of a favourite that
      // is going.
      ClearConnections();
      remarks->DeleteFavorite(fav, yesAll, 0, yesAll);
      continue;
    }
    const int answer = AskDeleteFavorite(fav);
    // Cancel ends the loop at the next favourite; those handled before it stay as they are.
    stop = answer == mrCancel;
    if (!askAll) continue;
    // Cleared after the first answer whatever it was, so the question about the rest comes once at
    // most. An answer other than yes or no leaves both flags false, and the loop goes on asking
    // one by one.
    askAll = false;
    if (answer == mrYes)
      yesAll = AskMarkQuestion(true, "", WindowText(114090400), mtCustom, MsgDlgButtons({mbYes, mbNo})) == mrYes;
    if (answer == mrNo)
      noAll = AskMarkQuestion(true, "", WindowText(114090401), mtCustom, MsgDlgButtons({mbYes, mbNo})) == mrYes;
  }
  lstConn->setUpdatesEnabled(true);
}

void TfrmRemarkList::btnFavDelRemsClick() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // The returned vector lives until the loop ends, but the favourites lock taken inside SelectedOf
  // is already released when the first deletion starts. No question is asked here.
  for (TFav* fav : SelectedOf(*lstFav, remarks->Favorites, mlFavorites)) {
    ClearConnections();
    remarks->DeleteRemindersOfFavorite(fav);
    remarks->FavoriteChanged();
  }
}

void TfrmRemarkList::btnFavDelRecrdClick() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // Same course as btnFavDelRemsClick, for the recordings: the connection list is emptied first
  // and the change reported after each favourite.
  for (TFav* fav : SelectedOf(*lstFav, remarks->Favorites, mlFavorites)) {
    ClearConnections();
    remarks->DeleteRecordingsOfFavorite(fav, 0);
    remarks->RecordingChanged();
  }
}

void TfrmRemarkList::btnFavExportClick() {
  TfrmExport dialog(this);
  dialog.Execute();
}

// The items carry keys and not marks, so each one is looked up again in the reminders or the
// recordings, as its Reminder flag says. A key no longer found is passed over.
void TfrmRemarkList::ShowConnectionCasts() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  for (const TConnectionItem& item : lstConn->SelectedItems()) {
    // Held until ShowDetail returns, because the broadcast is passed by reference out of the mark.
    // It is released and taken anew for each item.
    TMarkLocks lock(mlAll);
    if (item.Reminder) {
      if (const TRem* rem = remarks->Reminders.Find(item.Key, nullptr)) ShowDetail(*rem->Cast, nullptr);
    } else if (const TRec* rec = remarks->Recordings.Find(item.Key, nullptr)) {
      ShowDetail(*rec->Cast, nullptr);
    }
  }
}

// Shared by the view commands of reminders and recordings; it needs marks with a Cast and a list
// lock that matches the list given.
template <class TList>
void TfrmRemarkList::ShowFirstSelected(const TMarkGrid& Grid, const TList& List, std::uint8_t ListLock) {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // Held while the broadcast is handed over, as the connection list does: the mark cannot go.
  const TMarkLocks lock(mlAll);
  if (auto* mark = FirstSelectedOf(Grid, List, ListLock)) ShowDetail(*mark->Cast, remarks->FindFavoriteOfMark(mark));
}

void TfrmRemarkList::btnRemViewClick() {
  if (TRemarks* remarks = MarkServices().Remarks) ShowFirstSelected(*lstRem, remarks->Reminders, mlReminders);
}

void TfrmRemarkList::btnRemSetupClick() {
  // The first id alone is used, so with several rows selected the topmost reminder is the one
  // changed.
  const std::vector<std::int32_t> ids = SelectedIds(*lstRem);
  if (!ids.empty()) ChangeReminderTime(this, ids.front());
}

void TfrmRemarkList::btnRemDelClick() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // Held over the whole loop, questions included, and released when the method returns.
  const TStoreLock lock(remarks);
  // The ids are gathered before the first question, so rows that disappear in between do not shift
  // the ones still to come. Cancel ends the loop, and earlier answers stand.
  for (const std::int32_t id : SelectedIds(*lstRem))
    if (AskDeleteReminder(this, id) == mrCancel) break;
}

// Changes the user's settings and not the selected reminder. Nothing is written when the dialog is
// cancelled, and the file is saved only after both values are set.
void TfrmRemarkList::btnRemSoundClick() {
  TUser* settings = MarkServices().Settings;
  if (!settings) return;
  TfrmSetSound dialog(this);
  if (!dialog.Execute(settings->ReminderSound, settings->ReminderSoundLoop)) return;
  settings->ReminderSound = dialog.FileName;
  settings->ReminderSoundLoop = dialog.btnStopManual->Down();
  settings->SaveToFile();
}

void TfrmRemarkList::btnRecViewClick() {
  if (TRemarks* remarks = MarkServices().Remarks) ShowFirstSelected(*lstRec, remarks->Recordings, mlRecordings);
}

// Hands the selected recordings to the delete dialog as ids, leaving out those in transfer state
// 3. With three rows selected, one of them in that state, the dialog gets two ids; if none remains
// it is not opened.
void TfrmRemarkList::btnRecDelClick() {
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  std::vector<std::int32_t> ids;
  {
    // This outer lock keeps the recordings in place while their state and id are read, since the
    // one inside SelectedOf ends on its return. The block closes before the dialog, so the lock is
    // not held while the user decides.
    const TMarkLocks lock(mlRecordings);
    for (const TRec* rec : SelectedOf(*lstRec, remarks->Recordings, mlRecordings))
      if (rec->TransferState != 3) ids.push_back(rec->Id);
  }
  if (ids.empty()) return;
  ShowUndefineRecList(this, ids, {remarks, services_.Recorders, MarkServices().Settings});
}

void TfrmRemarkList::btnRecCardSetupClick() {
  TRecorders* recorders = services_.Recorders;
  TRemarks* remarks = MarkServices().Remarks;
  if (!recorders || !remarks) return;
  // The primary recorder is the fallback; a selected recording replaces it with its own recorder.
  // Only the id leaves the locked block, so the setup runs without the recordings lock.
  std::int32_t recorderId = recorders->GetPrimaryRecorderID();
  {
    const TMarkLocks lock(mlRecordings);
    if (const TRec* rec = FirstSelectedOf(*lstRec, remarks->Recordings, mlRecordings)) recorderId = rec->RecorderId;
  }
  recorders->ShowRecorderSetup(recorderId);
}

// No active recorder: nothing happens. Exactly one: its recordings open at once. Two or more: a
// menu below the button lets the user choose.
void TfrmRemarkList::btnGoRecordsClick() {
  TRecorders* recorders = services_.Recorders;
  if (!recorders) return;
  std::vector<TRecorder*> active;
  {
    // The task lock covers only the fetching of the list; windows and menus open after it is
    // released.
    TCriticalSectionGuard lock(recorders->TaskLock());
    active = recorders->ActiveRecorders();
  }
  if (active.empty()) return;
  if (active.size() == 1) {
    active.front()->ShowRecordings(Handle());
    return;
  }
  // Built anew at each click, since the active recorders may differ from last time. Clearing also
  // deletes the old entries the menu owns, and their connections with them.
  mnuRecGo->clear();
  for (TRecorder* recorder : active) {
    QAction* entry = mnuRecGo->addAction(MenuCaption(recorder->Name));
    // A recorder that does not show its own recordings stays in the menu but cannot be chosen.
    entry->setEnabled(recorder->ShowsOwnRecordings);
    connect(entry, &QAction::triggered, this, [this, recorder] { recorder->ShowRecordings(Handle()); });
  }
  mnuRecGo->popup(btnGoRecords->mapToGlobal(QPoint(0, btnGoRecords->height())));
}

// Key is passed by reference, and setting it to 0 marks it as used up. The close decision is taken
// before the base class runs, because its handling of Esc may end the moving or sizing that the
// decision depends on.
void TfrmRemarkList::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // Esc while the window is moved or sized only ends that (the base window's part).
  const bool close = Key == VK_ESCAPE && !Moving() && SizingMode() == 0;
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (close) {
    Key = 0;
    Close();
    return;
  }
  // A handler that returns false leaves Key as it was, so the focused list can still act on it.
  const bool handled = page_ == pgFavorites ? KeyForFavoritesPage(Key, Shift) : KeyForOtherPages(Key, Shift);
  if (handled) Key = 0;
  UpdateButtons();
}

// Returns true when the key is used up here. The focus is read once at the start, so the Left and
// Right branches judge by where it was when the key came.
bool TfrmRemarkList::KeyForFavoritesPage(int Key, Qt::KeyboardModifiers Shift) {
  const bool inFav = lstFav->hasFocus(), inConn = lstConn->hasFocus();
  // The comma expression clicks and then yields true. With the button disabled the click is
  // skipped and the key counts as not handled. Insert, Delete and the other page's keys work the
  // same way.
  if (Key == VK_RETURN) return btnFavSetup->isEnabled() && (btnFavSetup->click(), true);
  if (Key == VK_INSERT || Key == VK_EXECUTE) return btnFavAdd->isEnabled() && (btnFavAdd->click(), true);
  if (Key == VK_DELETE) return btnFavDel->isEnabled() && (btnFavDel->click(), true);
  if (Key == 'A' && Shift.testFlag(Qt::ControlModifier)) {
    lstFav->selectAll();
    return true;
  }
  if (Key == VK_SPACE) {
    // Asks for the focus again afterwards, because setFocus may just have moved it: from elsewhere
    // on the page, Space goes to the favourites and refills the connection list in one press.
    if (!inFav && !inConn) lstFav->setFocus();
    if (lstFav->hasFocus()) {
      RefreshConnections();
    } else if (lstConn->hasFocus()) {
      ShowConnectionCasts();
    }
    return true;
  }
  if (IsNavigationKey(Key)) {
    // An empty connection list cannot use the key, so the focus goes to the favourites even from
    // there.
    if ((!inFav && !inConn) || lstConn->count() == 0) lstFav->setFocus();
    // Gives the key a row to start from when nothing is selected yet. False is returned so that
    // the grid still makes the move itself.
    if (lstFav->Model.RowCount() > 0 && lstFav->SelectedRows().empty()) lstFav->SelectRow(0);
    return false;
  }
  if (Key == VK_LEFT && inConn) {
    lstFav->setFocus();
    return true;
  }
  // Right enters the connection list only while it is visible; Left above is the way back.
  if (Key == VK_RIGHT && inFav && lstConn->isVisible()) {
    lstConn->setFocus();
    return true;
  }
  return false;
}

// Serves the reminders and recordings pages. Return has a meaning only for reminders; on the
// recordings page it falls through as not handled.
bool TfrmRemarkList::KeyForOtherPages(int Key, Qt::KeyboardModifiers Shift) {
  TMarkGrid* grid = page_ == pgReminders ? lstRem : lstRec;
  if (page_ == pgReminders && Key == VK_RETURN) return btnRemSetup->isEnabled() && (btnRemSetup->click(), true);
  if (Key == VK_DELETE) {
    TSpeedButton97* button = page_ == pgReminders ? btnRemDel : btnRecDel;
    return button->isEnabled() && (button->click(), true);
  }
  if (Key == 'A' && Shift.testFlag(Qt::ControlModifier)) {
    grid->selectAll();
    return true;
  }
  // Only brings the focus to the grid; the move itself is the grid's, hence the false below.
  if (IsNavigationKey(Key)) grid->setFocus();
  return false;
}

}  // namespace qv

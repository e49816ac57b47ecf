/*
 * Carries out the user's commands on favourites and reminders: it opens the dialog or question,
 * then applies the answer to the marks store. The store, settings and texts come from
 * MarkServices. Because the planner works on the same marks, a command that changes or deletes an
 * existing mark remembers its id, asks without holding the mark locks, then locks and looks the
 * mark up again. New marks belong to the command until the store accepts them.
 */
#include "recording/markcommands/mark_commands.h"

#include <memory>

#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "recording/markcommands/count_text.h"
#include "recording/markdialogs/fav_defaults.h"
#include "recording/markdialogs/frm_fav_insert.h"
#include "recording/markdialogs/frm_set_remind_time.h"
#include "recording/markdialogs/mark_question.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/marks/store_lock.h"

namespace qv {
namespace {

// The dialog type of the mark questions: the custom picture.
constexpr std::uint8_t CustomDialog = 4;
constexpr TMsgDlgButtons YesNoCancel = MsgDlgButtons({mbYes, mbNo, mbCancel});

// The store when a command may open a dialog now.
TRemarks* UnlockedStore() {
  // Null both without a store and with a locked one, and callers then do nothing.
  // AskDeleteFavorite and AskDeleteReminder take the store directly, so a lock does not stop them.
  TRemarks* remarks = MarkServices().Remarks;
  return remarks && !remarks->IsLocked() ? remarks : nullptr;
}

void ClearConnections() {
  if (const auto& clear = MarkServices().ClearConnections) clear();
}

// How many reminders and recordings a favourite planned, each in the singular for one.
std::string PlannedMarksText(int Reminders, int Recordings) {
  if (Reminders > 0 && Recordings > 0) {
    // One reminder and three recordings give 114330311, two reminders and one recording 114330312.
    const std::int32_t text = Reminders == 1 ? (Recordings == 1 ? 114330313 : 114330311)
                                             : (Recordings == 1 ? 114330312 : 114330310);
    return CountText(MarkText(text), {Reminders, Recordings});
  }
  if (Reminders > 0) return CountText(MarkText(Reminders == 1 ? 114330321 : 114330320), {Reminders});
  // Also reached with both counts at zero; AskDeleteFavorite handles that case before it asks for
  // a text.
  return CountText(MarkText(Recordings == 1 ? 114330331 : 114330330), {Recordings});
}

// A new favourite of the title with the user's default options and time window.
std::unique_ptr<TFav> NewFavorite(const std::string& Title) {
  auto fav = std::make_unique<TFav>();
  fav->SearchText = Title;
  if (const TUser* settings = MarkServices().Settings) ApplyFavDefaults(*settings, *fav);
  // Comes after the defaults, so that whatever they set for Record does not count.
  fav->Record = 0;
  return fav;
}

// The store takes the favourite; freed when it refuses.
TFav* AddToStore(TRemarks& Remarks, std::unique_ptr<TFav> Fav) {
  // The store gets a bare pointer, so ownership is given up only after it has accepted. On refusal
  // Fav still owns the favourite and frees it on return.
  if (!Remarks.AddFavorite(Fav.get())) return nullptr;
  return Fav.release();
}

// The favourite dialog on Fav; true on OK.
bool RunFavoriteDialog(QWidget* Owner, TFav& Fav) {
  TfrmFavInsert dialog(Owner);
  return dialog.Execute(&Fav);
}

}  // namespace

void DefineFavoriteForCast(QWidget* Owner, const TTVDat* Cast) {
  TRemarks* remarks = UnlockedStore();
  if (!remarks) return;
  // A broadcast that a favourite already covers leads to the question about deleting it. Without a
  // broadcast the dialog opens with an empty search text.
  if (TFav* covering = Cast ? remarks->FindFavoriteOfCast(*Cast) : nullptr) {
    AskDeleteFavorite(covering);
    return;
  }
  std::unique_ptr<TFav> fav = NewFavorite(Cast ? Cast->Title : std::string());
  if (RunFavoriteDialog(Owner, *fav)) AddToStore(*remarks, std::move(fav));
}

void AddFavoritesForSelection(QWidget* Owner, const TVD* Data) {
  if (!Data || Data->Records.empty()) return;
  TRemarks* remarks = UnlockedStore();
  if (!remarks) return;
  // Held over the dialog and all additions, so it is taken only after UnlockedStore has let the
  // command in.
  const TStoreLock lock(remarks);
  const TFav* first = nullptr;
  for (const TTVDat* cast : Data->Records) {
    // Checked anew for each broadcast, so a favourite added earlier in this loop can already cover
    // a later one.
    if (!cast || !cast->Marked || remarks->FindFavoriteOfCast(*cast)) continue;
    std::unique_ptr<TFav> fav = NewFavorite(cast->Title);
    fav->Name = cast->Title;
    // Once a favourite was confirmed and stored, the rest follow without a dialog. They take over
    // only its Record; their other options are the defaults. While first is null, after a cancel
    // or a refusal, the next marked broadcast asks again.
    if (first) {
      fav->Record = first->Record;
      AddToStore(*remarks, std::move(fav));
    } else if (RunFavoriteDialog(Owner, *fav)) {
      first = AddToStore(*remarks, std::move(fav));
    }
  }
}

bool EditFavorite(QWidget* Owner, TFav* Fav) {
  TRemarks* remarks = UnlockedStore();
  if (!remarks || !Fav) return false;
  // Only the main thread changes or frees a favourite, so the dialog may read it; its new
  // values go in under the lock the planner reads them under.
  const std::int32_t id = Fav->Id;
  TfrmFavInsert dialog(Owner);
  if (!dialog.Ask(*Fav)) return false;
  ClearConnections();
  const TMarkLocks locks(mlAll);
  // Looked up by id, because the favourite may have been deleted while the dialog was open; Fav is
  // not touched from here on.
  TFav* stored = remarks->Favorites.Find(id, nullptr);
  if (!stored) return false;
  dialog.WriteBack(*stored);
  // What was planned with the old values goes, and clearing the scanned days lets the planner
  // search them again. Otherwise days already scanned would be passed over and the new values
  // would plan nothing there.
  remarks->DeleteRemindersOfFavorite(stored);
  remarks->DeleteRecordingsOfFavorite(stored, 0);
  stored->ClearScannedDays();
  remarks->FavoriteChanged();
  return true;
}

bool EditFavorite(QWidget* Owner, const TTVDat* Cast) {
  TRemarks* remarks = UnlockedStore();
  if (!remarks || !Cast) return false;
  return EditFavorite(Owner, remarks->FindFavoriteOfCast(*Cast));
}

// Returns the button pressed, or 0 when no question was asked, which includes a favourite without
// marks that was deleted at once.
int AskDeleteFavorite(TFav* Fav) {
  TRemarks* remarks = MarkServices().Remarks;
  if (!Fav || !remarks) return 0;
  // The planner links marks to the favourite meanwhile: its lists are read under their lock.
  std::int32_t id = 0;
  int reminders = 0, recordings = 0;
  std::string searchText;
  {
    // Only copies leave this block, as the lock must not be held while the question is open.
    const TMarkLocks locks(mlFavorites);
    id = Fav->Id;
    reminders = static_cast<int>(Fav->Reminders.size());
    recordings = static_cast<int>(Fav->Recordings.size());
    searchText = Fav->SearchText;
  }
  const auto deleteFavorite = [&](bool WithMarks) {
    ClearConnections();
    const TMarkLocks locks(mlAll);
    if (TFav* stored = remarks->Favorites.Find(id, nullptr)) remarks->DeleteFavorite(stored, WithMarks, 0, WithMarks);
  };
  if (reminders == 0 && recordings == 0) {
    deleteFavorite(true);
    return 0;
  }
  std::string message = PlannedMarksText(reminders, recordings) + " " + MarkText(114330340);
  const int answer =
      AskMarkQuestion(false, MarkText(114330350), searchText + "||" + message, CustomDialog, YesNoCancel);
  // Yes deletes the favourite with its reminders and recordings, No deletes it but leaves them,
  // and any other answer changes nothing.
  if (answer == mrYes || answer == mrNo) deleteFavorite(answer == mrYes);
  return answer;
}

void DefineReminderForCast(QWidget* Owner, const TTVDat* Cast) {
  TRemarks* remarks = UnlockedStore();
  if (!remarks || !Cast) return;
  // Zero stands for no reminder. Only the id is kept, since the pointer is not reliable once the
  // lock is released.
  std::int32_t existing = 0;
  {
    const TMarkLocks locks(mlReminders);
    if (const TRem* rem = remarks->FindReminderOfCast(*Cast)) existing = rem->Id;
  }
  if (existing != 0) {
    AskDeleteReminder(Owner, existing);
    return;
  }
  auto rem = std::make_unique<TRem>();
  rem->Cast->Assign(Cast);
  rem->DueTime = 0;
  if (const TUser* settings = MarkServices().Settings) rem->RemindAgain = settings->NewReminderDefault;
  rem->Flag4 = 1;
  TfrmSetRemindTime dialog(Owner);
  // The reminder is handed over only if the user confirms and the store accepts it; otherwise rem
  // frees it.
  if (dialog.Execute(rem.get()) && remarks->AddReminder(nullptr, rem.get())) rem.release();
}

bool ChangeReminderTime(QWidget* Owner, std::int32_t RemId) {
  TRemarks* remarks = UnlockedStore();
  if (!remarks) return false;
  // The planner may delete the reminder while the dialog is open: the dialog shows a copy, and
  // the choice goes to the reminder only if the store still holds it.
  TRem shown;
  {
    const TMarkLocks locks(mlReminders);
    const TRem* rem = remarks->Reminders.Find(RemId, nullptr);
    if (!rem) return false;
    shown.Assign(*rem);
  }
  TfrmSetRemindTime dialog(Owner);
  if (!dialog.Ask(shown)) return false;
  {
    // The lock was free while the dialog was open, so the reminder is looked up again before the
    // choice is written.
    const TMarkLocks locks(mlReminders);
    TRem* rem = remarks->Reminders.Find(RemId, nullptr);
    if (!rem) return false;
    dialog.WriteBack(*rem);
  }
  remarks->ReminderChanged();
  return true;
}

// Returns 0 without a question when the id is 0 or there is no store or no such reminder.
// Otherwise mrYes or mrNo mean that the reminder is gone, and mrCancel also reports that the store
// refused to delete it.
int AskDeleteReminder(QWidget* /*Owner*/, std::int32_t RemId) {
  TRemarks* remarks = MarkServices().Remarks;
  if (RemId == 0 || !remarks) return 0;
  // Ids, not marks, across the question: the planner may delete the reminder meanwhile.
  std::string title;
  std::int32_t favId = 0;
  {
    const TMarkLocks locks(mlReminders | mlFavorites);
    const TRem* rem = remarks->Reminders.Find(RemId, nullptr);
    if (!rem) return 0;
    title = rem->Cast->Title;
    if (const TFav* fav = remarks->FindFavoriteOfMark(rem)) favId = fav->Id;
  }
  const TStoreLock lock(remarks);
  // A reminder that belongs to no favourite is deleted without a question, and this is the answer
  // it reports.
  int answer = mrNo;
  if (favId != 0) {
    answer = AskMarkQuestion(true, MarkText(114330000), title + "||" + MarkText(114330300), CustomDialog, YesNoCancel);
    // Yes also stops the favourite from reminding, so that it does not plan new reminders. No
    // deletes just this one.
    if (answer == mrYes) {
      {
        const TMarkLocks locks(mlFavorites);
        if (TFav* fav = remarks->Favorites.Find(favId, nullptr)) fav->Remind = 0;
      }
      remarks->ReminderChanged();
    }
  }
  if (answer != mrYes && answer != mrNo) return answer;
  if (favId != 0) ClearConnections();
  const TMarkLocks locks(mlReminders | mlFavorites);
  // Gone meanwhile is as good as deleted.
  const TRem* rem = remarks->Reminders.Find(RemId, nullptr);
  if (rem && !remarks->DeleteReminder(rem)) answer = mrCancel;
  return answer;
}

void UpdateFavoriteMenuItems(const TTVDat& Cast, QAction* DefineItem, QAction* UseItem) {
  const TMarkServices& services = MarkServices();
  const bool covered = services.Remarks && services.Remarks->FindFavoriteOfCast(Cast);
  if (DefineItem) {
    DefineItem->setText(QString::fromStdString(MarkText(covered ? 114380073 : 114380074)));
    DefineItem->setProperty(PopupImageIndexProperty, covered ? 11 : 4);
    // This item is only ever hidden here, never shown again, whereas UseItem below is switched
    // both ways.
    if (!services.ShowFavRem) DefineItem->setVisible(false);
  }
  if (UseItem) {
    UseItem->setText(QString::fromStdString(MarkText(114380070)));
    UseItem->setProperty(PopupImageIndexProperty, 4);
    UseItem->setVisible(covered && services.ShowFavRem);
  }
}

void UpdateReminderMenuItem(const TTVDat& Cast, QAction* Item) {
  if (!Item) return;
  TRemarks* remarks = MarkServices().Remarks;
  // Without a store the item gets the text for a broadcast that has no reminder.
  const bool reminded = remarks && remarks->FindReminderOfCast(Cast);
  Item->setText(QString::fromStdString(MarkText(reminded ? 114380075 : 114380076)));
  Item->setProperty(PopupImageIndexProperty, reminded ? 12 : 0);
}

}  // namespace qv

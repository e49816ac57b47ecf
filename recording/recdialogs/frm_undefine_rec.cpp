/*
 * Lets the user pick, recorder by recorder, which planned recordings of a broadcast to delete, and
 * deletes them. The free functions copy the stored recordings under the recordings' lock and hand
 * the copies to Execute, which groups them into rows, shows the window where there is a choice and
 * passes the copies of each checked row to DeleteRecording. Copies and Ids, not stored pointers,
 * cross the time a window is open, so the mark locks are taken for short stretches and are free
 * while the user thinks.
 */
#include "recording/recdialogs/frm_undefine_rec.h"

#include <QStyle>

#include "recording/manager/recorders.h"
#include "recording/marks/fav.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/marks/store_lock.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/frm_question.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Numbers of the language texts; CaptionText serves both this window and the favourite's question.
constexpr std::int32_t CaptionText = 114370000;
constexpr std::int32_t ExplanationText = 114370010;
constexpr std::int32_t ListExplanationText = 114370011;
constexpr std::int32_t FavoriteQuestionText = 114370020;

// What the window shows and works on; the caller holds the recordings' lock.
std::vector<std::unique_ptr<TRec>> CopiesOf(const std::vector<TRec*>& Stored) {
  std::vector<std::unique_ptr<TRec>> copies;
  for (const TRec* rec : Stored) {
    copies.push_back(std::make_unique<TRec>());
    copies.back()->Assign(*rec);
  }
  return copies;
}

}  // namespace

TfrmUndefineRec::TfrmUndefineRec(TRecordingServices Services, QWidget* Parent)
    : TfrmRecordDialog({.CaptionText = CaptionText,
                        .Caption = "Aufnahmen löschen",
                        .ExplanationText = ExplanationText,
                        .Picture = QStyle::SP_TrashIcon,
                        .Width = ClientWidth,
                        .Height = ClientHeight},
                       Parent),
      services_(Services) {
  labExpl2 = NewDialogLabel(pnlWork, "labExpl2", ListExplanationText);
  labExpl2->setWordWrap(true);
  // The label ends at 132, 4 pixels above the list; the list is 320 - 136 - 50 = 134 pixels high
  // and so leaves 50 below it.
  labExpl2->setGeometry(20, 100, ClientWidth - 40, 32);
  RecordsList = new QListWidget(pnlWork);
  RecordsList->setObjectName("RecordsList");
  RecordsList->setGeometry(20, 136, ClientWidth - 40, ClientHeight - 136 - 50);
  connect(RecordsList, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  // Comes last, when the label and the list exist. Called from a constructor, it reaches this
  // class's FormCreate even if a derived class overrides it.
  FormCreate();
}

void TfrmUndefineRec::FormCreate() {
  TfrmRecordDialog::FormCreate();
  SetHelpTopic("Help_DelRec.htm");
}

void TfrmUndefineRec::ApplySkin() {
  TfrmRecordDialog::ApplySkin();
  // Without a skin the list keeps the colours it has.
  if (const TSkinNew* skin = WindowServices().Skin) {
    SetControlColor(*RecordsList, QPalette::Base, skin->ColMemoGround);
    SetControlColor(*RecordsList, QPalette::Text, skin->ColMemoText);
  }
}

// Recordings owns the copies until the return; shown and entries hold plain pointers into it. Rows
// are appended and not cleared, so row i matches entries[i] on the first call for a dialog, which
// is how the functions below use it.
bool TfrmUndefineRec::Execute(std::vector<std::unique_ptr<TRec>> Recordings) {
  if (Recordings.empty() || !services_.Remarks || !services_.Recorders) return true;
  std::vector<TRec*> shown;
  for (const std::unique_ptr<TRec>& rec : Recordings) shown.push_back(rec.get());
  const std::vector<TRecordingEntry> entries = GroupRecordingsByRecorder(shown, *services_.Recorders);
  for (const TRecordingEntry& entry : entries) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), RecordsList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // The last recording gives the name: A and B show as "B, ...".
  std::string title = shown.back()->Name;
  if (shown.size() > 1) title += ", ...";
  labTitel->setText(QString::fromStdString(title));

  // Two entries show the window, and so does one entry when two recorders could be chosen.
  // Otherwise ShowModal is skipped and the rows, checked above, are all deleted.
  if ((entries.size() > 1 || services_.Recorders->CountSelectableActive() > 1) && ShowModal() != mrOk) return false;
  bool outcome = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (RecordsList->item(static_cast<int>(i))->checkState() != Qt::Checked) continue;
    for (const TRec* rec : entries[i].Recordings) {
      // The break leaves the current recorder's entry alone; later checked entries still run, and
      // each attempt overwrites outcome.
      if (!DeleteRecording(*rec, outcome)) break;
    }
  }
  return outcome;
}

// Works in three steps: note the favourite's Id under the locks, ask without them, then lock again
// and delete. A pointer from the first step could dangle by the third, hence the second search by
// Id.
bool TfrmUndefineRec::DeleteRecording(const TRec& Shown, bool& Outcome) {
  TRemarks& remarks = *services_.Remarks;
  std::int32_t favId = 0;
  {
    const TMarkLocks locks(mlRecordings | mlFavorites);
    const TRec* stored = remarks.Recordings.Find(Shown.Id, nullptr);
    // Gone meanwhile is as good as deleted.
    if (!stored) return true;
    // An Id left at 0 means there is nothing to ask, either because no favourite belongs to the
    // recording or because its Record is 0 already.
    if (const TFav* fav = remarks.FindFavoriteOfMark(stored); fav && fav->Record) favId = fav->Id;
  }
  if (favId != 0) {
    TfrmQuestion question(this);
    // The title is read from the copy, so no lock is needed while the question is open. No leaves
    // the favourite as it is and goes on to the deletion.
    const int answer = question.Execute(Text(CaptionText), Shown.Cast->Title + "||" + Text(FavoriteQuestionText),
                                        mtConfirmation, MsgDlgButtons({mbYes, mbNo, mbCancel}));
    if (answer == mrCancel) {
      Outcome = false;
      return false;
    }
    if (answer == mrYes) {
      {
        const TMarkLocks locks(mlFavorites);
        // The favourite may have gone during the question, so it is looked up again. The lock ends
        // with this block, before the change notices below.
        if (TFav* fav = remarks.Favorites.Find(favId, nullptr)) fav->Record = 0;
      }
      remarks.RecordingChanged();
      remarks.FavoriteChanged();
    }
  }
  const TMarkLocks locks(mlRecordings | mlFavorites);
  TRec* stored = remarks.Recordings.Find(Shown.Id, nullptr);
  if (!stored) return true;
  // DeleteRecord reports success as 0; the locks are held until the return.
  Outcome = remarks.DeleteRecord(*stored, 0, true) == 0;
  return Outcome;
}

void ShowUndefineRecEx(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services, bool& Cancelled) {
  if (!Services.Remarks || !Services.Recorders) return;
  std::vector<std::unique_ptr<TRec>> recordings;
  {
    const TMarkLocks locks(mlRecordings);
    // The copying must finish inside this block, as the found pointers are unprotected once the
    // lock is gone.
    recordings = CopiesOf(Services.Remarks->FindRecordsOfCast(Cast, 0));
  }
  if (recordings.empty()) return;
  // No other mark command starts meanwhile.
  const TStoreLock lock(Services.Remarks);
  // Declared after the store lock, so the dialog is destroyed before the store is unlocked.
  TfrmUndefineRec dialog(Services, Owner);
  // Cancelled is never reset here; the caller sets it to false beforehand.
  if (!dialog.Execute(std::move(recordings))) Cancelled = true;
}

void ShowUndefineRec(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services) {
  bool cancelled = false;
  ShowUndefineRecEx(Owner, Cast, Services, cancelled);
}

void ShowUndefineRecList(QWidget* Owner, const std::vector<std::int32_t>& RecordingIds,
                         const TRecordingServices& Services) {
  if (!Services.Remarks) return;
  std::vector<std::unique_ptr<TRec>> recordings;
  {
    const TMarkLocks locks(mlRecordings);
    std::vector<TRec*> stored;
    // Ids that are no longer stored are skipped; if none is left, Execute returns at once without
    // a window.
    for (const std::int32_t id : RecordingIds)
      if (TRec* rec = Services.Remarks->Recordings.Find(id, nullptr)) stored.push_back(rec);
    recordings = CopiesOf(stored);
  }
  TfrmUndefineRec dialog(Services, Owner);
  dialog.Execute(std::move(recordings));
}

}  // namespace qv

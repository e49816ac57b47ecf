#include "recording/recdialogs/frm_undefine_rec.h"

#include <QStyle>

#include "recording/manager/recorders.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/dialog_parts.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/frm_question.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114370000;
constexpr std::int32_t ExplanationText = 114370010;
constexpr std::int32_t ListExplanationText = 114370011;
constexpr std::int32_t FavoriteQuestionText = 114370020;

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
  labExpl2->setGeometry(20, 100, ClientWidth - 40, 32);
  RecordsList = new QListWidget(pnlWork);
  RecordsList->setObjectName("RecordsList");
  RecordsList->setGeometry(20, 136, ClientWidth - 40, ClientHeight - 136 - 50);
  connect(RecordsList, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  FormCreate();
}

void TfrmUndefineRec::FormCreate() {
  TfrmRecordDialog::FormCreate();
  SetHelpTopic("Help_DelRec.htm");
}

void TfrmUndefineRec::ApplySkin() {
  TfrmRecordDialog::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin) {
    SetControlColor(*RecordsList, QPalette::Base, skin->ColMemoGround);
    SetControlColor(*RecordsList, QPalette::Text, skin->ColMemoText);
  }
}

bool TfrmUndefineRec::Execute(const std::vector<TRec*>& Recordings) {
  if (Recordings.empty() || !services_.Remarks || !services_.Recorders) return true;
  const std::vector<TRecordingEntry> entries = GroupRecordingsByRecorder(Recordings, *services_.Recorders);
  for (const TRecordingEntry& entry : entries) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), RecordsList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  std::string title = Recordings.back()->Name;
  if (Recordings.size() > 1) title += ", ...";
  labTitel->setText(QString::fromStdString(title));

  if ((entries.size() > 1 || services_.Recorders->CountSelectableActive() > 1) && ShowModal() != mrOk) return false;
  bool outcome = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (RecordsList->item(static_cast<int>(i))->checkState() != Qt::Checked) continue;
    for (TRec* rec : entries[i].Recordings) {
      if (!DeleteRecording(*rec, outcome)) break;
    }
  }
  return outcome;
}

bool TfrmUndefineRec::DeleteRecording(TRec& Rec, bool& Outcome) {
  TRemarks& remarks = *services_.Remarks;
  {
    // The store may have let it go while a question was open.
    TMarkLocks lock(mlRecordings);
    if (!remarks.Recordings.Contains(&Rec)) return true;
  }
  TFav* fav = remarks.FindFavoriteOfMark(&Rec);
  if (fav && fav->Record) {
    TfrmQuestion question(this);
    const int answer = question.Execute(Text(CaptionText), Rec.Cast->Title + "||" + Text(FavoriteQuestionText),
                                        mtConfirmation, MsgDlgButtons({mbYes, mbNo, mbCancel}));
    if (answer == mrCancel) {
      Outcome = false;
      return false;
    }
    if (answer == mrYes) {
      fav->Record = 0;
      remarks.RecordingChanged();
      remarks.FavoriteChanged();
    }
  }
  Outcome = remarks.DeleteRecord(Rec, 0, true) == 0;
  return Outcome;
}

void ShowUndefineRecEx(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services, bool& Cancelled) {
  if (!Services.Remarks || !Services.Recorders) return;
  const std::vector<TRec*> recordings = Services.Remarks->FindRecordsOfCast(Cast, 0);
  if (recordings.empty()) return;
  // No other mark command starts meanwhile.
  struct TStoreLock {
    TRemarks& Remarks;
    explicit TStoreLock(TRemarks& Store) : Remarks(Store) { Remarks.Lock(); }
    ~TStoreLock() { Remarks.Unlock(); }
  } lock(*Services.Remarks);
  TfrmUndefineRec dialog(Services, Owner);
  if (!dialog.Execute(recordings)) Cancelled = true;
}

void ShowUndefineRec(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services) {
  bool cancelled = false;
  ShowUndefineRecEx(Owner, Cast, Services, cancelled);
}

void ShowUndefineRecList(QWidget* Owner, const std::vector<TRec*>& Recordings, const TRecordingServices& Services) {
  TfrmUndefineRec dialog(Services, Owner);
  dialog.Execute(Recordings);
}

}  // namespace qv

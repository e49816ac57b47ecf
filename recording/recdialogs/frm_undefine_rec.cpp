#include "recording/recdialogs/frm_undefine_rec.h"

#include <QApplication>
#include <QStyle>

#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "platform/gui/virtual_key.h"
#include "recording/manager/recorders.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/dialog_parts.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/frm_question.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114370000;
constexpr std::int32_t ExplanationText = 114370010;
constexpr std::int32_t ListExplanationText = 114370011;
constexpr std::int32_t FavoriteQuestionText = 114370020;
constexpr int TitleBandHeight = 64;

}  // namespace

TfrmUndefineRec::TfrmUndefineRec(TRecordingServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(Services) {
  SetTag(CaptionText);
  SetCaption("Aufnahmen löschen");
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(ClientWidth, ClientHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetRadial(true);
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 0, ClientWidth, TitleBandHeight);
  Image1 = new QLabel(Gradient2);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_TrashIcon).pixmap(48, 48));
  Image1->setGeometry(12, 8, 48, 48);
  labExpl = NewDialogLabel(Gradient2, "labExpl", ExplanationText);
  labExpl->setWordWrap(true);
  labExpl->setGeometry(72, 6, ClientWidth - 84, TitleBandHeight - 12);
  labTitel = NewDialogLabel(pnlWork, "labTitel");
  labTitel->setFont(ToQFont(TFont{.Height = -15, .Style = fsBold}));
  labTitel->setGeometry(20, 74, ClientWidth - 40, 22);
  labExpl2 = NewDialogLabel(pnlWork, "labExpl2", ListExplanationText);
  labExpl2->setWordWrap(true);
  labExpl2->setGeometry(20, 100, ClientWidth - 40, 32);
  RecordsList = new QListWidget(pnlWork);
  RecordsList->setObjectName("RecordsList");
  RecordsList->setGeometry(20, 136, ClientWidth - 40, ClientHeight - 136 - 50);
  btnOK = NewDialogButton(pnlWork, "btnOK", OkButtonText, "&OK");
  btnCancel = NewDialogButton(pnlWork, "btnCancel", CancelButtonText, "&Abbrechen");
  btnOK->setGeometry(ClientWidth - 230, ClientHeight - 38, 100, 25);
  btnCancel->setGeometry(ClientWidth - 120, ClientHeight - 38, 100, 25);
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  connect(RecordsList, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  FormCreate();
}

void TfrmUndefineRec::FormCreate() {
  TfrmStandardWin::FormCreate();
  AllowMaximize = false;
  AllowMinimize = false;
  SetHelpTopic("Help_DelRec.htm");
  SetWorkSize(pnlWork->width(), pnlWork->height());
  ApplySkin();
  ApplyLanguage();
  SetLabelClearType(labExpl, true);
  CenterOnWorkArea();
}

void TfrmUndefineRec::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinButton(btnOK, "btnDefaultStandard");
  skin->SkinButton(btnCancel, "btnDefaultStandard");
  skin->SkinGradients2(Gradient1, Gradient2);
  SetControlColor(*RecordsList, QPalette::Base, skin->ColMemoGround);
  SetControlColor(*RecordsList, QPalette::Text, skin->ColMemoText);
}

void TfrmUndefineRec::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMaximized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  Gradient1->setGeometry(0, 0, work.Width, work.Height);
}

void TfrmUndefineRec::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  if (const TLanguage* language = WindowServices().Language; language && language->Current())
    SetCaption(language->GetText(CaptionText));
  std::string used;
  SpreadKeysEx({btnOK, btnCancel}, "", used);
}

void TfrmUndefineRec::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key == VK_ESCAPE) {
    Key = 0;
    btnCancel->click();
  } else if (Key == VK_RETURN) {
    Key = 0;
    btnOK->click();
  }
}

std::string TfrmUndefineRec::Text(std::int32_t Id) const {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::to_string(Id);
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
  Services.Remarks->Lock();
  {
    TfrmUndefineRec dialog(Services, Owner);
    if (!dialog.Execute(recordings)) Cancelled = true;
  }
  Services.Remarks->Unlock();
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

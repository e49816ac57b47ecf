/*
 * Lets the user pick one recorder from those the manager knows but has not activated. Execute
 * fills the list, shows the window modally and takes over the selection; the caller then reads
 * ChosenRecorder. That pointer refers to a recorder held by the manager, so it is valid only as
 * long as the manager keeps it.
 */
#include "recording/recorderdialogs/frm_recorder_add.h"

#include <algorithm>

#include "recording/manager/recorders.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/dialog_parts.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114230000;
constexpr std::int32_t ExplanationText = 114230001;
constexpr std::int32_t ListText = 114230010;
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 400;
constexpr int ListTop = 100;

std::vector<TRecorderRowLine> AddRowLines(const TRecorder& Recorder) {
  return {{98, 5, Recorder.Name, 13, true},
          {100, 22, Recorder.FolderName + "     (" + Recorder.Version + ")"},
          {100, 34, Recorder.Description}};
}

}  // namespace

TfrmRecorderAdd::TfrmRecorderAdd(TRecorders* Recorders, QWidget* Parent)
    : TfrmRecordDialog({.CaptionText = CaptionText,
                        .Caption = "Rekorder hinzufügen",
                        .ExplanationText = ExplanationText,
                        .Picture = QStyle::SP_FileDialogNewFolder,
                        .Width = ClientWidth,
                        .Height = ClientHeight},
                       Parent),
      recorders_(Recorders) {
  labTitel->hide();
  labEx2 = NewDialogLabel(pnlWork, "labEx2", ListText);
  vtv = new TRecorderList(pnlWork, RowHeight, AddRowLines);
  vtv->setObjectName("vtv");
  connect(vtv, &QListWidget::itemSelectionChanged, this, [this] { vtvChange(); });
  // Goes through the button, so a double click does nothing while OK is disabled.
  connect(vtv, &QListWidget::itemDoubleClicked, this, [this] { btnOK->click(); });
  FormCreate();
}

void TfrmRecorderAdd::FormCreate() {
  TfrmRecordDialog::FormCreate();
  SetHelpTopic("Help_RecorderAdd.htm");
}

void TfrmRecorderAdd::LayoutWindow() {
  TfrmRecordDialog::LayoutWindow();
  const TWorkRect& work = WorkRect();
  labEx2->setGeometry(20, ListTop - 24, work.Width - 40, 20);
  // The list ends 50 above the bottom of the work area, which leaves that strip free.
  vtv->setGeometry(20, ListTop, work.Width - 40, work.Height - ListTop - 50);
}

void TfrmRecorderAdd::FillList() {
  vtv->ClearRecorders();
  // Without a manager the list stays empty, and OK therefore disabled.
  if (!recorders_) return;
  // Held across both lists, so they are compared in one state; recorders are matched by address.
  TCriticalSectionGuard guard(recorders_->TaskLock());
  const std::vector<TRecorder*>& active = recorders_->ActiveRecorders();
  for (const auto& recorder : recorders_->Recorders())
    if (std::find(active.begin(), active.end(), recorder.get()) == active.end()) vtv->AddRecorder(recorder.get());
}

void TfrmRecorderAdd::vtvChange() { btnOK->setEnabled(vtv->SelectedRecorder() != nullptr); }

bool TfrmRecorderAdd::Execute() {
  FillList();
  // Sets OK for the fresh list even if filling it raised no selection change.
  vtvChange();
  const bool confirmed = ShowModal() == mrOk;
  // Must come before ClearRecorders, which takes the selection away. After a cancel chosen_ is
  // left as it was.
  if (confirmed) chosen_ = vtv->SelectedRecorder();
  vtv->ClearRecorders();
  return confirmed;
}

}  // namespace qv

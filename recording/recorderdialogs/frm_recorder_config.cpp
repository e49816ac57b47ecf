/*
 * Lists the active recorders and passes the user's commands to the manager, addressed by
 * RecorderID. The click handlers do not touch the list: the window is registered with the manager
 * and refills when a WM_QV_RECORDERSCHANGED message with rcChanged arrives. A refill restores the
 * row remembered in selection_, while filling_ keeps vtvChange from overwriting it. UpdateButtons
 * works out what may be clicked from the selection and from ManageRecorders.
 */
#include "recording/recorderdialogs/frm_recorder_config.h"

#include <chrono>
#include <thread>

#include "platform/core/program_messages.h"
#include "recording/manager/recorders.h"
#include "recording/recorderdialogs/frm_recorder_add.h"
#include "recording/recorderdialogs/frm_recorder_mapping_table.h"
#include "recording/recorderdialogs/frm_recorder_view.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114220000;
constexpr std::int32_t ExplanationText = 114220001;
constexpr std::int32_t NoteText = 114220002;
constexpr std::int32_t PrimaryText = 114220003;
constexpr std::int32_t ReadyText = 114220004;
constexpr std::int32_t NotReadyText = 114220005;
constexpr std::int32_t ListText = 114220010;
constexpr int ClientWidth = 600;
constexpr int ClientHeight = 460;
constexpr int ListTop = 128;
constexpr int ButtonWidth = 150;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 6;
// The manager may still be initialising recorders when the dialog opens.
constexpr int InitWaitMs = 100;
// 30 rounds of 100 ms limit the wait to about three seconds.
constexpr int InitWaitRounds = 30;
// The setup result after which the recorder is left running as it is; any other value restarts it.
constexpr int SetupCancelled = 2;

std::vector<TRecorderRowLine> ConfigRowLines(const TRecorder& Recorder) {
  std::vector<TRecorderRowLine> lines;
  if (Recorder.Primary)
    lines.push_back({98, 8, Recorder.Name + "  " + WindowText(PrimaryText), 14, true});
  else
    lines.push_back({98, 8, Recorder.Name, 13, true});
  // Folder "Sat", version "1.2" and ID 7 give "Sat     (V: 1.2   ID: 7)".
  lines.push_back({100, 30, Recorder.FolderName + "     (V: " + Recorder.Version +
                                "   ID: " + std::to_string(Recorder.RecorderID) + ")"});
  if (Recorder.Initialized)
    lines.push_back({100, 47, WindowText(ReadyText)});
  else
    lines.push_back({100, 47, WindowText(NotReadyText), 8, true, true});
  return lines;
}

}  // namespace

TfrmRecorderConfig::TfrmRecorderConfig(TRecorderDialogServices Services, QWidget* Parent)
    : TfrmRecordDialog({.CaptionText = CaptionText,
                        .Caption = "Rekorder-Schnittstellen",
                        .ExplanationText = ExplanationText,
                        .Picture = QStyle::SP_DriveDVDIcon,
                        .Width = ClientWidth,
                        .Height = ClientHeight},
                       Parent),
      services_(Services) {
  labTitel->hide();
  btnCancel->hide();
  labEx = NewDialogLabel(pnlWork, "labEx", NoteText);
  labExpl2 = NewDialogLabel(pnlWork, "labExpl2", ListText);
  vtv = new TRecorderList(pnlWork, RowHeight, ConfigRowLines);
  vtv->setObjectName("vtv");
  btnAdd = NewDialogButton(pnlWork, "btnAdd", 114220020, "&Hinzufügen");
  btnDelete = NewDialogButton(pnlWork, "btnDelete", 114220030, "&Entfernen");
  btnSetup = NewDialogButton(pnlWork, "btnSetup", 114220040, "E&instellungen");
  btnChnMap = NewDialogButton(pnlWork, "btnChnMap", 114220042, "&Senderzuordnung");
  btnPrimary = NewDialogButton(pnlWork, "btnPrimary", 114220050, "Als &Haupt-Rekorder");
  btnView = NewDialogButton(pnlWork, "btnView", 114220060, "Ei&genschaften");
  connect(btnAdd, &QAbstractButton::clicked, this, [this] { btnAddClick(); });
  connect(btnDelete, &QAbstractButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnPrimary, &QAbstractButton::clicked, this, [this] { btnPrimaryClick(); });
  connect(btnSetup, &QAbstractButton::clicked, this, [this] { btnSetupClick(); });
  connect(btnView, &QAbstractButton::clicked, this, [this] { btnViewClick(); });
  connect(btnChnMap, &QAbstractButton::clicked, this, [this] { btnChnMapClick(); });
  connect(vtv, &QListWidget::itemSelectionChanged, this, [this] { vtvChange(); });
  // Takes the way through the button, so a double click has no effect while btnView is disabled.
  connect(vtv, &QListWidget::itemDoubleClicked, this, [this] { btnView->click(); });
  FormCreate();
  // Registered last, because a notice refills the list and sets the buttons, which must all exist
  // by then.
  if (services_.Recorders) services_.Recorders->RegisterWindow(Handle());
}

TfrmRecorderConfig::~TfrmRecorderConfig() {
  // The manager must not go on notifying a handle whose window is gone.
  if (services_.Recorders) services_.Recorders->UnregisterWindow(Handle());
}

void TfrmRecorderConfig::FormCreate() {
  TfrmRecordDialog::FormCreate();
  SetHelpTopic("Help_RecorderConfig.htm");
}

void TfrmRecorderConfig::ApplySkin() {
  TfrmRecordDialog::ApplySkin();
  // Without a skin the buttons keep their own look.
  if (const TSkinNew* skin = WindowServices().Skin)
    for (TSpeedButton97* button : {btnAdd, btnDelete, btnSetup, btnChnMap, btnPrimary, btnView})
      skin->SkinButton(button, "btnSimpleOnWin");
}

void TfrmRecorderConfig::LayoutWindow() {
  TfrmRecordDialog::LayoutWindow();
  if (WindowState() == TWindowState::wsMaximized) return;
  const TWorkRect& work = WorkRect();
  const int listWidth = work.Width - 40 - ButtonWidth - 12;
  labEx->setGeometry(20, ListTop - 52, work.Width - 40, 20);
  labExpl2->setGeometry(20, ListTop - 24, listWidth, 20);
  vtv->setGeometry(20, ListTop, listWidth, work.Height - ListTop - 60);
  // QRect::right() is the last pixel inside, so 13 leaves a gap of 12. With a work width of 600
  // the list is 398 wide and ends at 417; the buttons start at 430 and end 20 before the edge.
  const int x = vtv->geometry().right() + 13;
  int y = ListTop;
  for (TSpeedButton97* button : {btnView, btnDelete, btnPrimary, btnSetup, btnChnMap}) {
    button->setGeometry(x, y, ButtonWidth, ButtonHeight);
    // The column advances by 31, so the buttons start at 128, 159, 190, 221 and 252.
    y += ButtonHeight + ButtonGap;
  }
  btnAdd->setGeometry(20, work.Height - 20 - ButtonHeight, ButtonWidth, ButtonHeight);
  btnOK->setGeometry(work.Width - 20 - 100, work.Height - 20 - ButtonHeight, 100, ButtonHeight);
}

void TfrmRecorderConfig::ApplyLanguage() {
  TfrmRecordDialog::ApplyLanguage();
  std::string used;
  SpreadKeysEx({btnOK, btnAdd, btnDelete, btnSetup, btnChnMap, btnPrimary, btnView}, "", used);
}

LRESULT TfrmRecorderConfig::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The rows refer to the manager's recorders, so they are rebuilt when its list changes. The base
  // class gets the message either way.
  if (Msg == WM_QV_RECORDERSCHANGED && LParam == rcChanged) {
    FillList();
    UpdateButtons();
  }
  return TfrmRecordDialog::WindowProc(Msg, WParam, LParam);
}

void TfrmRecorderConfig::Execute() {
  FillList();
  UpdateButtons();
  ShowModal();
  // The rows hold recorders that belong to the manager, so none are kept once the window has
  // closed.
  vtv->ClearRecorders();
}

void TfrmRecorderConfig::FillList() {
  // Waits before TaskLock is taken, so the lock is not held meanwhile. The calling thread is
  // blocked during the wait, and if the counter has not dropped after the last round, the list is
  // filled anyway.
  if (services_.Recorders)
    for (int i = 0; i < InitWaitRounds && services_.Recorders->InitCounter() >= 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(InitWaitMs));
  // Refilling must not overwrite the remembered selection.
  filling_ = true;
  vtv->ClearRecorders();
  if (services_.Recorders) {
    // Keeps the active list from changing under the loop for those who take the same lock.
    TCriticalSectionGuard guard(services_.Recorders->TaskLock());
    for (TRecorder* recorder : services_.Recorders->ActiveRecorders()) vtv->AddRecorder(recorder);
  }
  // The remembered value is a row number, not a recorder. With selection_ 2 and only two rows
  // left, no row is restored.
  if (selection_ >= 0 && selection_ < vtv->count()) vtv->setCurrentRow(selection_);
  filling_ = false;
}

void TfrmRecorderConfig::UpdateButtons() {
  TRecorder* selected = vtv->SelectedRecorder();
  const int nodes = vtv->count();
  // Setup and channel map also depend on what the selected recorder supports. Making a recorder
  // primary needs a second one to choose from: with a single row, or with the primary selected,
  // the button stays disabled.
  if (services_.ManageRecorders) {
    btnDelete->setEnabled(selected != nullptr);
    btnSetup->setEnabled(selected && selected->HasSetupDialog);
    btnChnMap->setEnabled(selected && selected->SupportsChannelMap);
    btnView->setEnabled(selected && nodes >= 1);
    btnPrimary->setEnabled(selected && nodes > 1 && !selected->Primary);
    btnAdd->setEnabled(true);
  } else {
    for (TSpeedButton97* button : {btnAdd, btnDelete, btnPrimary, btnChnMap}) button->setEnabled(false);
    // Here a row is enough without a selection; btnViewClick checks for the selected recorder
    // itself.
    btnView->setEnabled(nodes >= 1);
  }
}

void TfrmRecorderConfig::vtvChange() {
  if (filling_) return;
  selection_ = vtv->currentRow();
  // Qt can keep a current row when nothing is selected, so -1 is stored to stop the next refill
  // from selecting it.
  if (!vtv->SelectedRecorder()) selection_ = -1;
  UpdateButtons();
}

void TfrmRecorderConfig::btnAddClick() {
  if (services_.Recorders) {
    TfrmRecorderAdd dialog(services_.Recorders, this);
    if (dialog.Execute() && dialog.ChosenRecorder()) {
      // Forgotten before the manager is called, since its change can lead to a refill in which the
      // old row number stands for another recorder. Deleting and changing the primary recorder
      // keep the same order.
      selection_ = -1;
      services_.Recorders->ActivateRecorder(dialog.ChosenRecorder()->RecorderID);
    }
  }
  UpdateButtons();
}

void TfrmRecorderConfig::btnDeleteClick() {
  if (TRecorder* recorder = vtv->SelectedRecorder(); recorder && services_.Recorders) {
    selection_ = -1;
    services_.Recorders->SwitchOffRecorder(recorder->RecorderID);
  }
  UpdateButtons();
}

void TfrmRecorderConfig::btnPrimaryClick() {
  if (TRecorder* recorder = vtv->SelectedRecorder(); recorder && services_.Recorders) {
    selection_ = -1;
    services_.Recorders->SetPrimaryRecorder(recorder->RecorderID);
  }
  UpdateButtons();
}

void TfrmRecorderConfig::btnSetupClick() {
  if (TRecorder* recorder = vtv->SelectedRecorder(); recorder && services_.Recorders) {
    // Copied first, because the list may be refilled or the recorder replaced during the calls
    // below; from here on only the id is used.
    const std::int32_t id = recorder->RecorderID;
    if (services_.Recorders->ShowRecorderSetup(id) != SetupCancelled) {
      // The recorder is shut down before it is switched on again, so that it starts anew after its
      // setup.
      services_.Recorders->FinalizeRecorder(id);
      services_.Recorders->SwitchOnRecorder(id);
    }
  }
  UpdateButtons();
}

void TfrmRecorderConfig::btnViewClick() {
  if (TRecorder* recorder = vtv->SelectedRecorder(); recorder && services_.Recorders)
    ShowRecorderView(*services_.Recorders, *recorder, this);
  UpdateButtons();
}

void TfrmRecorderConfig::btnChnMapClick() {
  if (TRecorder* recorder = vtv->SelectedRecorder(); recorder && services_.Recorders) {
    TfrmRecorderMappingTable dialog(services_, this);
    // The recorder is passed by reference and has to stay alive until the dialog returns.
    dialog.Execute(*recorder);
  }
  UpdateButtons();
}

}  // namespace qv

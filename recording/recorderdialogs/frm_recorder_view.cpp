/*
 * Shows one recorder's settings, properties and status on three pages and writes the settings back
 * when the window closes. ShowRecorderView keeps a single window and passes the recorder to
 * Execute, which fills the controls and then clears changed_. OK, Cancel, Escape and a departing
 * recorder all lead to close(), and closeEvent decides from changed_ and decision_ whether to ask,
 * discard, or apply and restart the recorder. FillView and Apply use recorder_ without testing it,
 * so Execute has to come first.
 */
#include "recording/recorderdialogs/frm_recorder_view.h"

#include <filesystem>

#include <QCloseEvent>
#include <QPointer>

#include "foundation/base/number_utils.h"
#include "platform/core/program_messages.h"
#include "platform/gui/virtual_key.h"
#include "recording/manager/recorders.h"
#include "recording/recorderdialogs/recorder_logo.h"
#include "recording/scripts/recorder_unknown.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int ClientWidth = 580;
constexpr int ClientHeight = 480;
constexpr int TabTop = 74;
constexpr int PageTop = 106;
constexpr int SpinTop = 86;
constexpr int SpinHeight = 24;
constexpr int SpinGap = 4;
// Limits that Apply enforces. The spin boxes accept a wider range, so a value on screen can lie
// outside them until then.
constexpr int RetryMin = 5, RetryMax = 9999999;
constexpr int RetriesMin = 0, RetriesMax = 9999;
constexpr std::int32_t ConfigCaptionText = 114220000;
constexpr std::int32_t ReadyText = 114220004;
constexpr std::int32_t NotReadyText = 114220005;
constexpr std::int32_t StateText = 114360031;
constexpr std::int32_t YesText = 114010502;
constexpr std::int32_t NoText = 114010503;
constexpr std::int32_t ApplyQuestionText = 114010550;
constexpr std::int32_t LibraryText = 114700000;
constexpr std::int32_t UrlText = 114700001;
constexpr std::int32_t TextFileText = 114700008;
const std::vector<std::string> LogoFiles = {"Logo.png", "Logo.gif", "Logo.bmp", "Logo.jpg", "Logo.jpeg"};

// The window deletes itself on closing. QPointer then turns null, which tells ShowRecorderView to
// build a new one.
QPointer<TfrmRecorderView> theView;

// Button texts mark their shortcut letter with an ampersand, which plain text would show: "&Yes"
// becomes "Yes". A doubled ampersand disappears as well.
std::string WithoutAmpersands(std::string Text) {
  std::erase(Text, '&');
  return Text;
}

QSpinBox* NewSpin(QWidget* Parent, const char* Name, int Max) {
  auto* spin = new QSpinBox(Parent);
  spin->setObjectName(Name);
  spin->setRange(0, Max);
  return spin;
}

QPlainTextEdit* NewMemo(QWidget* Parent, const char* Name) {
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName(Name);
  memo->setReadOnly(true);
  return memo;
}

}  // namespace

TfrmRecorderView::TfrmRecorderView(TRecorders* Recorders, QWidget* Parent)
    : TfrmNamedDialog({.CaptionText = 0,
                        .Caption = "Rekorder",
                        .ExplanationText = 0,
                        .Picture = QStyle::SP_DriveDVDIcon,
                        .Width = ClientWidth,
                        .Height = ClientHeight},
                       Parent),
      OpenDialog(ChooseFile),
      Ask([](QWidget* Owner, const std::string& Title, const std::string& Text) {
        // Three answers: Yes applies, No discards, and Cancel makes closeEvent keep the window
        // open.
        return AskRecorderQuestion(Owner, Title, Text, MsgDlgButtons({mbYes, mbNo, mbCancel}));
      }),
      recorders_(Recorders) {
  // Closing destroys the object, so it has to be created with new, and nobody may use a reference
  // to it after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  // The title label only lends its font: Execute writes the recorder's name into labExpl instead.
  labTitel->hide();
  labExpl->setFont(labTitel->font());
  btnSettings = NewDialogButton(pnlWork, "btnSettings", 114360015, "Einstellungen");
  btnProperty = NewDialogButton(pnlWork, "btnProperty", 114360010, "Eigenschaften");
  btnStatus = NewDialogButton(pnlWork, "btnStatus", 114360020, "Status");
  pnlSetup = NewNamed<QWidget>(pnlWork, "pnlSetup");
  pnlProperty = NewNamed<QWidget>(pnlWork, "pnlProperty");
  pnlStatus = NewNamed<QWidget>(pnlWork, "pnlStatus");
  // One shared group, so that pressing one tab releases the other two.
  for (TSpeedButton97* tab : {btnSettings, btnProperty, btnStatus}) tab->SetGroupIndex(1);

  btnSelectable = NewDialogButton(pnlSetup, "btnSelectable", 114360040, "Bei jeder Aufnahme wählbar");
  btnSyncOthers = NewDialogButton(pnlSetup, "btnSyncOthers", 114360050, "Andere Rekorder abgleichen");
  for (TSpeedButton97* check : {btnSelectable, btnSyncOthers}) {
    // Each check button gets a group of its own, 2 for btnSelectable and 3 for btnSyncOthers.
    // Together with AllowAllUp this lets each be switched on and off independently of the other
    // and of the tabs in group 1.
    check->SetGroupIndex(2 + (check == btnSyncOthers));
    check->SetAllowAllUp(true);
    connect(check, &QAbstractButton::clicked, this, [this] { changed_ = true; });
  }
  labTimeRetry = NewDialogLabel(pnlSetup, "labTimeRetry", 114700002);
  labTimeRetrySys = NewDialogLabel(pnlSetup, "labTimeRetrySys", 114700003);
  labRetries = NewDialogLabel(pnlSetup, "labRetries", 114700004);
  // Out-of-range values are taken and clamped when applied.
  spnTimeRetry = NewSpin(pnlSetup, "spnTimeRetry", RetryMax);
  spnTimeRetrySys = NewSpin(pnlSetup, "spnTimeRetrySys", RetryMax);
  spnRetries = NewSpin(pnlSetup, "spnRetries", 99999);
  for (QSpinBox* spin : {spnTimeRetry, spnTimeRetrySys, spnRetries})
    connect(spin, &QSpinBox::valueChanged, this, [this] { changed_ = true; });
  pnlScript = NewNamed<QWidget>(pnlSetup, "pnlScript");
  labScr = NewDialogLabel(pnlScript, "labScr", 114700005);
  ediPath = new QLineEdit(pnlScript);
  ediPath->setObjectName("ediPath");
  btnBrowse = NewDialogButton(pnlScript, "btnBrowse", 114700006, "&Durchsuchen");
  btnEdit = NewDialogButton(pnlScript, "btnEdit", 114700007, "&Bearbeiten");
  connect(ediPath, &QLineEdit::textChanged, this, [this] { ediPathChange(); });
  connect(btnBrowse, &QAbstractButton::clicked, this, [this] { btnBrowseClick(); });
  connect(btnEdit, &QAbstractButton::clicked, this, [this] { btnEditClick(); });
  pnlDLL = NewNamed<QWidget>(pnlSetup, "pnlDLL");
  labDLL = NewDialogLabel(pnlDLL, "labDLL");

  imgLogo = NewDialogLabel(pnlProperty, "imgLogo");
  hlabwww = NewDialogLabel(pnlProperty, "hlabwww");
  mmoInfo = NewMemo(pnlProperty, "mmoInfo");
  labStat = NewDialogLabel(pnlStatus, "labStat");
  mmoMsg = NewMemo(pnlStatus, "mmoMsg");

  connect(btnSettings, &QAbstractButton::clicked, this, [this] { ShowPage(pnlSetup); });
  connect(btnProperty, &QAbstractButton::clicked, this, [this] { ShowPage(pnlProperty); });
  connect(btnStatus, &QAbstractButton::clicked, this, [this] { ShowPage(pnlStatus); });
  // The base class's handlers are removed, so that both buttons work only through decision_ and
  // closeEvent.
  disconnect(btnOK, nullptr, this, nullptr);
  disconnect(btnCancel, nullptr, this, nullptr);
  connect(btnOK, &QAbstractButton::clicked, this, [this] {
    // Has to be set before close(), because closeEvent runs inside that call and would otherwise
    // ask.
    decision_ = DecisionApply;
    close();
  });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] {
    decision_ = DecisionDiscard;
    close();
  });
  // All controls have to exist by now, since skin, layout and language handling reach them through
  // their pointers.
  FormCreate();
  // Without a recorder manager the window still works: it is not registered, and applying neither
  // goes through the manager nor restarts the recorder.
  if (recorders_) {
    recorders_->RegisterWindow(Handle());
    registered_ = true;
  }
}

TfrmRecorderView::~TfrmRecorderView() {
  // closeEvent normally unregisters and clears the flag. This covers a window that is destroyed
  // without being closed, for instance by its parent.
  if (registered_ && recorders_) recorders_->UnregisterWindow(Handle());
}

void TfrmRecorderView::FormCreate() {
  TfrmNamedDialog::FormCreate();
  SetHelpTopic("Help_RecorderView.htm");
}

void TfrmRecorderView::ApplySkin() {
  TfrmNamedDialog::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  for (TSpeedButton97* tab : {btnSettings, btnProperty, btnStatus}) skin->SkinButton(tab, "btnTab");
  for (TSpeedButton97* button : {btnBrowse, btnEdit}) skin->SkinButton(button, "btnSimpleOnWin");
  for (TSpeedButton97* check : {btnSelectable, btnSyncOthers}) skin->SkinButton(check, "btnCheckStd");
  for (QPlainTextEdit* memo : {mmoInfo, mmoMsg}) {
    SetControlColor(*memo, QPalette::Base, skin->ColMemoGround);
    SetControlColor(*memo, QPalette::Text, skin->ColMemoText);
  }
  SetControlColor(*ediPath, QPalette::Base, skin->ColMemoGround);
  SetControlColor(*ediPath, QPalette::Text, skin->ColMemoText);
  SetControlColor(*hlabwww, QPalette::WindowText, skin->ColURLStd);
}

void TfrmRecorderView::LayoutWindow() {
  TfrmNamedDialog::LayoutWindow();
  // When maximized, the base class's layout stands and nothing below is placed.
  if (WindowState() == TWindowState::wsMaximized) return;
  const TWorkRect& work = WorkRect();
  int x = 20;
  for (TSpeedButton97* tab : {btnSettings, btnProperty, btnStatus}) {
    tab->setGeometry(x, TabTop, 130, 26);
    x += 134;
  }
  const int pageWidth = work.Width - 40;
  const int pageHeight = work.Height - PageTop - 50;
  for (QWidget* page : {pnlSetup, pnlProperty, pnlStatus}) page->setGeometry(20, PageTop, pageWidth, pageHeight);
  btnSelectable->setGeometry(10, 12, 300, 24);
  btnSyncOthers->setGeometry(10, 42, 300, 24);
  // The three rows start at 86, 114 and 142, each 24 high with a gap of 4. The 18 pixel labels sit
  // 3 pixels lower to be centred on their spin box. y ends at 170, which puts the panels below at
  // 186.
  int y = SpinTop;
  for (const auto& [label, spin] : {std::pair{labTimeRetry, spnTimeRetry}, std::pair{labTimeRetrySys, spnTimeRetrySys},
                                    std::pair{labRetries, spnRetries}}) {
    spin->setGeometry(280, y, 110, SpinHeight);
    label->setGeometry(12, y + (SpinHeight - 18) / 2, 260, 18);
    y += SpinHeight + SpinGap;
  }
  const int scriptTop = y + 16;
  pnlScript->setGeometry(0, scriptTop, pageWidth, 80);
  labScr->setGeometry(12, 0, pageWidth - 24, 18);
  ediPath->setGeometry(12, 22, pageWidth - 24, 24);
  // Both buttons are aligned to the right: with a page width of 540, Browse covers 280 to 400 and
  // Edit 408 to 528.
  btnBrowse->setGeometry(pageWidth - 12 - 240 - 8, 52, 120, 25);
  btnEdit->setGeometry(pageWidth - 12 - 120, 52, 120, 25);
  // Shares its place with pnlScript, because FillView shows at most one of the two, depending on
  // KindCode.
  pnlDLL->setGeometry(0, scriptTop, pageWidth, 30);
  labDLL->setGeometry(12, 4, pageWidth - 24, 18);
  hlabwww->setGeometry(200, 30, pageWidth - 210, 20);
  mmoInfo->setGeometry(0, 84, pageWidth, pageHeight - 84);
  labStat->setGeometry(12, 8, pageWidth - 24, 20);
  mmoMsg->setGeometry(0, 36, pageWidth, pageHeight - 36);
}

void TfrmRecorderView::ApplyLanguage() {
  TfrmNamedDialog::ApplyLanguage();
  std::string used;
  SpreadKeysEx({btnOK, btnCancel, btnSettings, btnProperty, btnStatus, btnSelectable, btnSyncOthers, btnBrowse,
                btnEdit},
               "", used);
}

void TfrmRecorderView::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == VK_ESCAPE) {
    // Marks the key as handled. Unlike the Cancel button, Escape leaves decision_ alone, so
    // closeEvent still asks if something was changed.
    Key = 0;
    close();
    return;
  }
  TfrmNamedDialog::FormKeyDown(Key, Shift);
}

LRESULT TfrmRecorderView::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (recorder_ && RecorderLeaves(recorder_->RecorderID, Msg, WParam, LParam)) {
    // The recorder goes away: nothing is left to apply to.
    decision_ = DecisionDiscard;
    // With both values set, closeEvent neither asks nor can refuse. The base call below still has
    // an object to work on, because Qt delete-on-close goes through deleteLater and takes effect
    // only back in the event loop.
    changed_ = false;
    close();
  }
  return TfrmNamedDialog::WindowProc(Msg, WParam, LParam);
}

// Can be called again while the window is open; it then shows the new recorder, starting on the
// settings page. The window keeps a pointer to the recorder, so the recorder has to exist until
// the window has closed.
void TfrmRecorderView::Execute(TRecorder& Recorder) {
  recorder_ = &Recorder;
  btnSettings->SetDown(true);
  ShowPage(pnlSetup);
  if (!WindowServices().Features.KeepWindowPos) CenterOnWorkArea();
  SetNamedCaption(Recorder.Name);
  labExpl->setText(QString::fromStdString(Recorder.Name));
  // Only KindCode 3 has a script file. If the object is of another class the cast gives null, and
  // the path field stays empty.
  auto* script = Recorder.KindCode == 3 ? dynamic_cast<TRecorderUnknown*>(&Recorder) : nullptr;
  ediPath->setText(script ? QString::fromStdString(script->ScriptFile()) : QString());
  FillView();
  // Called directly because setText raises no signal when the text stays the same, for example
  // empty again. The label colour and the Edit button would then still belong to the recorder
  // shown before.
  ediPathChange();
  // The path field and the spin boxes set changed_ while they are being filled, so the flag is
  // cleared only after all of them. Earlier, an untouched window would ask on closing.
  changed_ = false;
  decision_ = DecisionAsk;
  show();
  raise();
}

void TfrmRecorderView::ShowPage(QWidget* Page) {
  for (QWidget* page : {pnlSetup, pnlProperty, pnlStatus}) page->setVisible(page == Page);
}

void TfrmRecorderView::FillView() {
  TRecorder& r = *recorder_;
  const QPixmap logo = LoadRecorderLogo(r.InterfaceFolder, LogoFiles);
  imgLogo->setPixmap(logo);
  // Centres the logo vertically on y = 40: a height of 60 starts at 10. A missing picture has size
  // 0 and simply takes no room.
  imgLogo->setGeometry(55, 40 - logo.height() / 2, logo.width(), logo.height());
  hlabwww->setText(QString::fromStdString(r.VendorUrl));
  pnlScript->setVisible(r.KindCode == 3);
  pnlDLL->setVisible(r.KindCode == 2);
  labDLL->setText(QString::fromStdString(WindowText(LibraryText) + " " + r.DllName));

  const auto yesNo = [](bool Value) { return WithoutAmpersands(WindowText(Value ? YesText : NoText)); };
  const std::vector<std::string> lines = {
      WindowText(114360060) + ": " + r.Name,
      WindowText(114360069) + ": " + r.FolderName,
      WindowText(114360061) + ": " + r.InterfaceFolder,
      WindowText(114360070) + ": " + r.SettingsFolder,
      WindowText(UrlText) + " " + r.VendorUrl,
      WindowText(114360062) + ": " + r.Version,
      WindowText(114360063) + ": " + r.Description,
      "",
      WindowText(114360064) + ": " + yesNo(r.CanAddRecord),
      WindowText(114360065) + ": " + yesNo(r.CanDeleteRecord),
      WindowText(114360066) + ": " + yesNo(r.CanEnumerate),
      WindowText(114360067) + ": " + yesNo(r.DeleteMissingOnSync),
      WindowText(114360068) + ": " + yesNo(r.MultipleRecordings),
  };
  QStringList info;
  for (const std::string& line : lines) info << QString::fromStdString(line);
  mmoInfo->setPlainText(info.join('\n'));

  const TSkinNew* skin = WindowServices().Skin;
  labStat->setText(QString::fromStdString(WindowText(StateText) + " " +
                                          WindowText(r.Initialized ? ReadyText : NotReadyText)));
  if (skin) SetControlColor(*labStat, QPalette::WindowText, r.Initialized ? skin->ColTextStd : skin->ColTextWarning);
  QStringList log;
  {
    // The guard covers only the copying of the log lines. Its block ends before the memo is
    // filled, so the lists are not held during the slower work on the control.
    const TSharedListsGuard guard(r);
    for (const TRecorderLine& line : r.ErrorLog) log << QString::fromStdString(line.Text);
  }
  mmoMsg->setPlainText(log.join('\n'));

  btnSyncOthers->SetDown(r.SyncToOther);
  // The primary recorder cannot change this setting, even if it supports it. The disabled button
  // still shows the stored value, which Apply then writes back unchanged.
  btnSyncOthers->setEnabled(r.SupportsSyncToOther && !r.Primary);
  btnSelectable->SetDown(r.Selectable);
  btnSelectable->setEnabled(r.SupportsSelectable);
  spnTimeRetry->setValue(r.TimeRetryOnError);
  spnTimeRetrySys->setValue(r.TimeRetryAfterBoot);
  spnRetries->setValue(r.MaxRetriesOnError);
}

std::string TfrmRecorderView::ScriptPath() const {
  const std::filesystem::path path(ediPath->text().toStdString());
  // Relative paths count from the recorder's interface folder: "sub/a.txt" with the folder "/rec"
  // gives "/rec/sub/a.txt". An empty or absolute path is returned as it is, and so is any path
  // while no recorder is set.
  if (path.empty() || path.is_absolute() || !recorder_) return path.string();
  return (std::filesystem::path(recorder_->InterfaceFolder) / path).string();
}

void TfrmRecorderView::ediPathChange() {
  std::error_code error;
  // The overload with an error code does not throw; an empty path, a folder or an unreadable place
  // just gives false. The label then takes the warning colour and Edit is disabled.
  const bool exists = std::filesystem::is_regular_file(ScriptPath(), error);
  if (const TSkinNew* skin = WindowServices().Skin)
    SetControlColor(*labScr, QPalette::WindowText, exists ? skin->ColTextStd : skin->ColTextWarning);
  btnEdit->setEnabled(exists);
  changed_ = true;
}

void TfrmRecorderView::btnBrowseClick() {
  const std::string current = ScriptPath();
  std::string folder = current.empty() ? std::string() : std::filesystem::path(current).parent_path().string();
  // Browsing starts in the folder of the current script. An empty field or a path without a folder
  // part falls back to the interface folder.
  if (folder.empty() && recorder_) folder = recorder_->InterfaceFolder;
  const std::string chosen = OpenDialog(this, TFileChoice::Open, folder, WindowText(TextFileText), "txt");
  // An empty result means the choice was cancelled, and the old path stays.
  if (chosen.empty()) return;
  ediPath->setText(QString::fromStdString(chosen));
  changed_ = true;
}

void TfrmRecorderView::btnEditClick() {
  // Opens the resolved path, the same one ediPathChange tested before enabling the button.
  if (recorder_) recorder_->StartProgramByShell(ScriptPath(), "");
}

// Copies the controls into the recorder. closeEvent calls it only with a recorder set, and before
// the restart, so that the recorder comes up again with the new values.
void TfrmRecorderView::Apply() {
  TRecorder& r = *recorder_;
  if (auto* script = r.KindCode == 3 ? dynamic_cast<TRecorderUnknown*>(&r) : nullptr)
    script->SetScriptFile(ediPath->text().toStdString());
  r.SyncToOther = btnSyncOthers->Down();
  if (recorders_)
    recorders_->SetRecorderSelectable(r, btnSelectable->Down());
  else
    r.Selectable = btnSelectable->Down();
  // Values outside the limits are moved to the nearest one: a retry time of 3 becomes 5, and 50000
  // retries become 9999.
  r.TimeRetryOnError = ClampInt(spnTimeRetry->value(), RetryMin, RetryMax);
  r.TimeRetryAfterBoot = ClampInt(spnTimeRetrySys->value(), RetryMin, RetryMax);
  r.MaxRetriesOnError = ClampInt(spnRetries->value(), RetriesMin, RetriesMax);
}

void TfrmRecorderView::closeEvent(QCloseEvent* Event) {
  // Without changes even OK counts as discard, which spares the recorder a needless restart.
  if (!changed_) decision_ = DecisionDiscard;
  // The answer is stored directly in decision_, so the Decision values and the results of Ask have
  // to be the same numbers.
  if (decision_ == DecisionAsk) decision_ = Ask(this, WindowText(ConfigCaptionText), WindowText(ApplyQuestionText));
  if (decision_ != DecisionApply && decision_ != DecisionDiscard) {
    // Any other answer, such as Cancel, keeps the window open. The decision goes back to asking,
    // so that the next attempt to close starts afresh.
    decision_ = DecisionAsk;
    Event->ignore();
    return;
  }
  // Unregistering comes before the restart below, because WindowProc would treat this recorder's
  // switch-off as its departure and close the window a second time. The cleared flag keeps the
  // destructor from unregistering again.
  if (registered_ && recorders_) recorders_->UnregisterWindow(Handle());
  registered_ = false;
  if (decision_ == DecisionApply && recorder_) {
    Apply();
    if (recorders_) {
      // The ID is copied first, so that switching on does not have to read it through recorder_
      // after the switch-off.
      const std::int32_t id = recorder_->RecorderID;
      recorders_->SwitchOffRecorder(id);
      recorders_->SwitchOnRecorder(id);
    }
  }
  TfrmNamedDialog::closeEvent(Event);
}

TfrmRecorderView& ShowRecorderView(TRecorders& Recorders, TRecorder& Recorder, QWidget* Owner) {
  // Recorders and Owner count only when the window is created; an open window keeps those it was
  // built with and just changes to the new recorder. The returned reference is valid only until
  // the window closes and deletes itself.
  if (!theView) theView = new TfrmRecorderView(&Recorders, Owner);
  theView->Execute(Recorder);
  return *theView;
}

}  // namespace qv

/*
 * Shows a TDownloadRun in a window and hands the user's clicks and keys to it. The run holds the
 * state and calls RunChanged through IDownloadView; the window then copies that state into its
 * controls and brings the transfer gauges and the calendar into line. Clicks go the other way, to
 * methods of the run, and the window decides little by itself. The constructor builds the controls
 * first, then the run, and calls FormCreate last, because the language and state updates there use
 * both.
 */
#include "download/window/frm_download.h"

#include <QCloseEvent>

#include <cmath>

#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "foundation/gui/translate_components.h"
#include "foundation/settings/user.h"
#include "download/window/transfer_gauge.h"
#include "foundation/support/language.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/calendar/calendar_date_format.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/frm_question.h"
#include "ui/window/question_buttons.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int GaugeHeight = 28, GaugeWidth = 2;
constexpr TColor TriedServerColor = 0x7B7EF0;  // red 240, green 126, blue 123

// The buttons share one row and one size; only the left edge differs.
TSpeedButton97* NewButton(QWidget* parent, const char* name, std::int32_t tag, int left) {
  TSpeedButton97* button = NewSkinnedButton(parent, name, tag);
  button->setGeometry(left, 256, 100, 25);
  return button;
}

}  // namespace

TfrmDownload::TfrmDownload(TDownloadServices Services, std::string WebAddress, bool FeatureOptions, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(std::move(Services)), webAddress_(std::move(WebAddress)) {
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  SetTag(114020000);
  Color = clWhite;
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, 56);
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 246, WorkWidth, WorkHeight - 246);
  Label1 = NewDialogLabel(pnlWork, "Label1", 114020001);
  Label1->setFont(ToQFont(TFont{.Height = -17, .Style = fsBold}));
  Label1->setGeometry(20, 8, 400, 24);
  labWWW = NewDialogLabel(pnlWork, "labWWW");
  labWWW->setFont(ToQFont(TFont{.Height = -15}));
  labWWW->setGeometry(20, 32, 400, 20);
  labStatus2 = NewDialogLabel(pnlWork, "labStatus2", 114020002);
  labStatus2->setGeometry(20, 68, 90, 18);
  labRAS = NewDialogLabel(pnlWork, "labRAS");
  labRAS->setGeometry(130, 68, 400, 18);
  labStatus = NewDialogLabel(pnlWork, "labStatus");
  labStatus->setGeometry(20, 92, 330, 18);
  boxRAS = new QComboBox(pnlWork);
  boxRAS->setObjectName("boxRAS");
  boxRAS->setGeometry(360, 89, 170, 22);
  boxRAS->hide();
  CalPos = new TScrollCalendar(pnlWork);
  CalPos->setObjectName("CalPos");
  CalPos->setGeometry(20, 118, 470, 56);
  // The calendar shows the day the run is at; the user picks none.
  CalPos->SetAllowKlicking(false);
  pbxServers = new TPaintBox(pnlWork, [this](QWidget& box) { PaintServerBox(box); });
  pbxServers->setObjectName("pbxServers");
  pbxServers->setGeometry(510, 118, 21, 91);
  GaugeAll = new TGradient(pnlWork);
  GaugeAll->setObjectName("GaugeAll");
  // Starts with no width; RunChanged widens it with the progress of the whole run.
  GaugeAll->setGeometry(20, 226, 0, 8);
  GaugeAll->hide();
  btnSetup = NewButton(pnlWork, "btnSetup", 114020050, 20);
  btnHangUp = NewButton(pnlWork, "btnHangUp", 0, 130);
  btnHangUp->SetCaption("&Auflegen");
  boxHangUp = new QCheckBox(pnlWork);
  boxHangUp->setObjectName("boxHangUp");
  boxHangUp->setProperty("tag", 114020060);
  // Lies in the same place as btnHangUp; the run's two visibility flags decide which of them is
  // seen.
  boxHangUp->setGeometry(130, 258, 190, 20);
  btnGoStop = NewButton(pnlWork, "btnGoStop", 114020020, 324);
  btnClose = NewButton(pnlWork, "btnClose", 114020040, 434);
  btnSetup->setVisible(FeatureOptions);

  connect(btnGoStop, &QAbstractButton::clicked, this, [this] { btnGoStopClick(); });
  connect(btnClose, &QAbstractButton::clicked, this, [this] { btnCloseClick(); });
  connect(btnSetup, &QAbstractButton::clicked, this, [this] { btnSetupClick(); });
  connect(btnHangUp, &QAbstractButton::clicked, this, [this] { btnHangUpClick(); });
  // QComboBox::activated comes only from the user's choice, so setCurrentIndex in RunChanged does
  // not reach the run as a new choice.
  connect(boxRAS, &QComboBox::activated, this, [this](int index) { run_->ChooseConnection(index); });
  // Unlike activated, toggled also fires on setChecked in RunChanged, but then it only writes back
  // the value just read from the run.
  connect(boxHangUp, &QCheckBox::toggled, this, [this](bool checked) { run_->HangUpChecked = checked; });

  // Filled in before the run is made, because the run gets these services too and Text() calls
  // GetText without a check. Without a language the texts are empty.
  if (!services_.GetText)
    services_.GetText = [](std::int32_t id) {
      const TLanguage* language = WindowServices().Language;
      return language ? language->GetText(id) : std::string();
    };
  // The run receives this window as its view, and RunChanged touches nearly every control, so they
  // all have to exist by now.
  run_ = std::make_unique<TDownloadRun>(services_, this);
  run_->WorkPanelWidth = WorkWidth;
  FormCreate();
}

TfrmDownload::~TfrmDownload() {
  // The run detaches its transfers before the controls go.
  run_.reset();
}

void TfrmDownload::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_Download.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  boxHangUp->hide();
  if (const TModifier* edition = services_.Edition; edition && !edition->CalendarStyle.empty())
    CalPos->ApplyStyleText(edition->CalendarStyle);
  ApplyLanguage();
  CenterOnWorkArea();
  // Comes last and replaces the starting state of the controls, such as captions and visibility,
  // with that of the run.
  RunChanged();
}

std::string TfrmDownload::Text(std::int32_t Id) const { return services_.GetText(Id); }

void TfrmDownload::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  for (TSpeedButton97* button : {btnGoStop, btnClose, btnHangUp, btnSetup}) skin->SkinButton(button, "btnDefaultStandard");
  skin->SkinGradients3(Gradient1, Gradient2, GaugeAll);
  QPalette palette = pnlWork->palette();
  palette.setColor(QPalette::Window, ToQColor(skin->ColWindows));
  pnlWork->setPalette(palette);
  pnlWork->setAutoFillBackground(true);
  labWWW->setText(QString::fromStdString(webAddress_));
  QPalette www = labWWW->palette();
  www.setColor(QPalette::WindowText, ToQColor(skin->ColURLStd));
  labWWW->setPalette(www);
}

void TfrmDownload::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMaximized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->move(work.Left, work.Top);
}

void TfrmDownload::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  if (const TLanguage* language = WindowServices().Language) {
    TranslateComponents(*language, this);
    SetCaption(language->GetText(114020000));
  }
  run_->BusyText = Text(114020621);
  SpreadButtonKeys();
  CalPos->SetDateFormatDayView(Text(114010014));
  CalPos->SetDateFormatWeekView(Text(114010014));
}

void TfrmDownload::SpreadButtonKeys() {
  std::string used;
  // btnHangUp is left out, as its fixed caption "&Auflegen" already carries a key.
  SpreadKeysEx({btnSetup, btnGoStop, btnClose}, "", used);
}

void TfrmDownload::ShowView() { ShowInFront(); }

void TfrmDownload::ShowServerMessage(const std::string& Title, const std::string& Message) {
  TfrmQuestion question(this);
  question.Execute(Title, Message, mtInformation, MsgDlgButtons({mbOK}));
}

// Copies the whole state each time instead of asking what changed, so it can be called at any
// moment and as often as needed.
void TfrmDownload::RunChanged() {
  const TDownloadRun& run = *run_;
  labRAS->setText(QString::fromStdString(run.RasText));
  labStatus->setText(QString::fromStdString(run.StatusText));
  // Follows the width of the caption before it. With the width of 90 set in the constructor, this
  // is 20 + 90 + 20 = 130.
  labRAS->move(labStatus2->x() + labStatus2->width() + 20, labRAS->y());
  // Refilled only when the number of entries differs, so the list is not rebuilt at every progress
  // notice.
  if (boxRAS->count() != static_cast<int>(run.RasEntries.size())) {
    boxRAS->clear();
    for (const std::string& entry : run.RasEntries) boxRAS->addItem(QString::fromStdString(entry));
  }
  // An index of -1 leaves nothing selected, which btnHangUpClick checks for.
  boxRAS->setCurrentIndex(run.RasIndex);
  boxRAS->setVisible(run.RasBoxVisible);
  btnGoStop->setEnabled(run.GoEnabled);
  btnGoStop->SetCaption(Text(run.GoCaption));
  btnClose->setEnabled(run.CloseEnabled);
  btnClose->SetCaption(Text(run.CloseCaption));
  // The new captions may need other shortcut letters, so the keys are spread again after both are
  // set.
  SpreadButtonKeys();
  btnSetup->setEnabled(run.SetupEnabled);
  btnHangUp->setVisible(run.HangUpButtonVisible);
  btnHangUp->setEnabled(run.HangUpButtonEnabled);
  boxHangUp->setVisible(run.HangUpBoxVisible);
  boxHangUp->setEnabled(run.HangUpBoxEnabled);
  boxHangUp->setChecked(run.HangUpChecked);
  GaugeAll->setVisible(run.GaugeAllVisible);
  // The full width leaves a margin of 20 on each side; a fraction of 0.5 gives half of WorkWidth -
  // 40.
  GaugeAll->resize(static_cast<int>(run.GaugeAllFraction * (WorkWidth - 40)), GaugeAll->height());
  SyncGauges();
  SyncCalendar();
  pbxServers->update();
}

// Matches gauges to transfers by address. Each gauge still wanted moves from gauges_ to kept, and
// what remains in gauges_ belongs to transfers that are gone or no longer show one. The old keys
// are only compared, never followed, as their transfers may have been deleted.
void TfrmDownload::SyncGauges() {
  std::map<const TDownload*, QWidget*> kept;
  const int top = CalPos->y() + CalPos->height() + 5;
  for (const auto& transfer : run_->Transfers) {
    if (!transfer->GaugeVisible) continue;
    auto found = gauges_.find(transfer.get());
    auto* gauge = found != gauges_.end() ? static_cast<TTransferGauge*>(found->second) : new TTransferGauge(pnlWork);
    // Taken out of the map so that the clean-up loop below does not delete a gauge still in use.
    if (found != gauges_.end()) gauges_.erase(found);
    if (const TSkinNew* skin = WindowServices().Skin) {
      gauge->BackColor = skin->ColGradientLight;
      gauge->ForeColor = skin->ColGradientDark;
    }
    // Columns are 4 pixels apart, a gauge of 2 and a gap of 2: column 3 starts at 3 * 4 + 20 = 32.
    gauge->setGeometry(transfer->GaugeColumn * (GaugeWidth + 2) + 20, top, GaugeWidth, GaugeHeight);
    gauge->SetProgress(transfer->GaugePosition, transfer->GaugeMax);
    gauge->show();
    kept.emplace(transfer.get(), gauge);
  }
  for (auto& [transfer, gauge] : gauges_) delete gauge;
  gauges_ = std::move(kept);
}

void TfrmDownload::SyncCalendar() {
  // RunChanged comes often, so the calendar is rebuilt only when the run reaches another day. With
  // no days there is nothing to mark.
  if (run_->CalendarDay == calendarDay_ || run_->CalendarDays == 0) return;
  calendarDay_ = run_->CalendarDay;
  CalPos->ClearActiveDates();
  // Marks consecutive days: day 46371 with three days marks 46371 to 46373.
  for (int day = 0; day < run_->CalendarDays; ++day) CalPos->AddActiveDate(calendarDay_ + day);
  CalPos->SetCalendarViewstyle(run_->CalendarWeekView ? TCalendarViewstyle::cvWeek : TCalendarViewstyle::cvDays);
  CalPos->GoToDate(false, calendarDay_);
}

// Draws one small bar for each server of the brand pack, in list order. The background is filled
// first, so without a brand pack the box is simply empty.
void TfrmDownload::PaintServerBox(QWidget& Box) {
  TCanvas canvas(&Box);
  const TSkinNew* skin = WindowServices().Skin;
  canvas.Brush.Color = skin ? skin->ColWindows : clBtnFace;
  canvas.FillRect({0, 0, Box.width(), Box.height()});
  if (!services_.Brandpack) return;
  const double now = UserClockNow();
  // The fraction of a TDateTime is the time of day: 0.75 * 24 is hour 18. The remainder keeps the
  // index within 0 to 23.
  const auto hour = static_cast<std::size_t>((now - std::floor(now)) * 24) % 24;
  const auto& servers = services_.Brandpack->Servers;
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const TConnection& server = *servers[i];
    // An untried server is only outlined in this colour; a tried one is filled with it.
    TColor color = TriedServerColor;
    bool solid = server.Tried;
    // Tested first, so a server without weight at this hour is grey even when it has been tried or
    // is the current one.
    if (server.HourWeights[hour] == 0) {
      color = clBtnShadow;
      solid = true;
    } else if (run_->CurrentServer && server.MaskText == run_->CurrentServer->MaskText) {
      color = clLime;
      solid = true;
    }
    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
    canvas.Brush.Style = solid ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
    // At 4 pixels a row, the box of 91 pixels shows 22 whole rows.
    const int top = 4 * static_cast<int>(i);
    canvas.Rectangle({0, top, 10, top + 4});
  }
}

// A key handled here is set to 0, which marks it as used for the caller.
void TfrmDownload::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  const bool ctrl = Shift & Qt::ControlModifier;
  // Ctrl+S stops the run and hides the window in any state, while Return and Escape below count
  // only when the run is ready.
  if (ctrl && !(Shift & Qt::ShiftModifier) && Key == 'S') {
    Key = 0;
    run_->StopAndClose();
    hide();
    return;
  }
  if (Shift & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (run_->State != dsReady || (Key != VK_RETURN && Key != VK_ESCAPE)) return;
  const bool start = Key == VK_RETURN;
  Key = 0;
  if (start) {
    // QAbstractButton::click does nothing on a disabled button, so GoEnabled holds for the Return
    // key as well.
    btnGoStop->click();
  } else {
    Close();
  }
}

void TfrmDownload::closeEvent(QCloseEvent* event) {
  // The run hears of the closing before the base class handles the event.
  run_->CloseQuery();
  TfrmStandardWin::closeEvent(event);
}

void TfrmDownload::btnGoStopClick() { run_->GoStopClick(); }

void TfrmDownload::btnCloseClick() {
  // The window is only hidden, and only when the run agrees; the run object lives on with it.
  if (run_->CloseClick()) hide();
}

void TfrmDownload::btnSetupClick() {
  if (!OnOptions) return;
  // Taken off while the options are open, so that this window does not cover them. It is put back
  // whether or not they are accepted.
  setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
  const bool accepted = OnOptions(*this);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // A change of the flags makes a new window, which has to take the keys again.
  ShowInFront();
  if (!accepted) return;
  run_->OptionsAccepted();
}

void TfrmDownload::btnHangUpClick() {
  if (boxRAS->currentIndex() >= 0) run_->HangUpNow();
}

}  // namespace qv

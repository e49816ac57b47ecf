// The reminder bar's frame, skin, messages, fading, closing, dragging and keys.
#include "recording/remindbar/frm_remindbar.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/html_help.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/window_shape.h"
#include "platform/ipc/remote_window.h"
#include "recording/manager/recorders.h"
#include "recording/marks/remarks.h"
#include "recording/planner/remind_scanner.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/switch_glyphs.h"
#include "ui/buttons/transp_label.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int BlendIntervalMs = 20;
constexpr int NoWindowCloseMs = 20000;
// The timer takes an int of milliseconds, which ends just short of 25 days, so a much longer wait
// would not fit.
constexpr int ManualCloseMs = 1209600000;  // 14 days
constexpr int ShowMainWindowFromBar = 6;
constexpr int TopEdge = 12, BottomEdge = 13, SideEdge = 14;

// Fetched anew on each use and possibly null, so callers test it first.
TSkinNew* Skin() { return WindowServices().Skin; }

}  // namespace

TfrmRemindbar::TfrmRemindbar(TRemindbarServices Services)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), services_(std::move(Services)) {
  // Showing the bar must not take the focus from the program in use; BringToFront activates it
  // explicitly.
  setAttribute(Qt::WA_ShowWithoutActivating);
  grdTop = new TGradient(this);
  grdBottom = new TGradient(this);
  grdLeft = new TGradient(this);
  grdRight = new TGradient(this);
  for (TGradient* edge : {grdTop, grdBottom}) edge->SetHorizontal(false);
  pnlAll = new QWidget(this);
  pnlBtn = new QWidget(pnlAll);
  grdPnl = new TGradient(pnlBtn);
  grdPnl->SetHorizontal(false);
  btnRemindOnOff = new TSpeedButton97(grdPnl);
  btnRemindOnOff->PrepareForSkin();
  // As a member of a group the button stays down when clicked, and AllowAllUp is what lets another
  // click release it.
  btnRemindOnOff->SetGroupIndex(1);
  btnRemindOnOff->SetAllowAllUp(true);
  btnShowProg = new TSpeedButton97(grdPnl);
  btnClose = new TSpeedButton97(grdPnl);
  labRelation = new TTranspLabel(grdPnl);
  labRelation->SetBackGroundAlphaValue(0);
  TFont relationFont;
  relationFont.Name = "Verdana";
  relationFont.Height = -15;
  relationFont.Style = fsBold;
  labRelation->SetFont(relationFont);
  pnl2 = new QWidget(pnlAll);
  pnl2->setAutoFillBackground(true);
  // The mouse reaches these child widgets and not the bar itself, so their events are filtered to
  // let the bar be dragged by them.
  for (QWidget* handle : std::initializer_list<QWidget*>{grdTop, grdBottom, grdLeft, grdRight, pnlBtn, grdPnl, labRelation, pnl2})
    handle->installEventFilter(this);

  PopupMenu = new QMenu(this);
  popAlphaBlending = PopupMenu->addAction(QString::fromStdString(Text(114121133)));
  popAlphaBlending->setCheckable(true);
  grdPnl->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdPnl, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(grdPnl->mapToGlobal(at)); });
  // The click has already toggled the check mark. The setting is what counts, so the mark is set
  // from it again; setChecked does not raise triggered, so there is no loop.
  connect(popAlphaBlending, &QAction::triggered, this, [this] {
    if (!services_.Settings) return;
    services_.Settings->RemindBarBlending = !services_.Settings->RemindBarBlending;
    popAlphaBlending->setChecked(services_.Settings->RemindBarBlending);
  });
  connect(btnRemindOnOff, &QAbstractButton::clicked, this, [this] {
    if (services_.Remarks) services_.Remarks->SetAlarmEnabled(btnRemindOnOff->Down());
  });
  connect(btnShowProg, &QAbstractButton::clicked, this, [this] {
    PostMessage(services_.StartWindow, WM_QV_SHOWMAINWINDOW, ShowMainWindowFromBar, 0);
    // Keeps further clicks from posting the request again; WMRemindersDue enables the button for
    // the next showing.
    btnShowProg->setEnabled(false);
  });
  connect(btnClose, &QAbstractButton::clicked, this, [this] { CloseBar(); });

  wave_.Options = woNoDefault;
  // Has to come before the setVisible call below, which uses the result.
  ReadKeepForGames();
  active_ = false;
  blendState_ = 0;
  resize(800, PanelButtonsHeight + TopEdge + BottomEdge);
  UpdateBar();
  setVisible(keepForGames_);
  setWindowTitle(QString::fromStdString(services_.ProductTitle));
  // This makes the window transparent only with blending switched on; otherwise SetAlpha gives
  // full opacity.
  SetAlpha(0);
  popAlphaBlending->setChecked(services_.Settings && services_.Settings->RemindBarBlending);

  blendTimer_.setInterval(BlendIntervalMs);
  connect(&blendTimer_, &QTimer::timeout, this, [this] { BlendTimerTimer(); });

  // Comes after the widgets are built, because the messages arriving here act on them, and before
  // the registrations, which need the handle.
  handle_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) { return HandleMessage(msg, wParam, lParam); });
  if (services_.Remarks) {
    services_.Remarks->RegisterWindow(handle_);
    btnRemindOnOff->SetDown(services_.Remarks->AlarmEnabled());
  }
  if (Skin()) Skin()->RegisterWindow(handle_);
}

TfrmRemindbar::~TfrmRemindbar() {
  FreeContent();
  // Both senders must forget the handle before it is released, or they could post to a window that
  // is gone.
  if (services_.Remarks) services_.Remarks->UnregisterWindow(handle_);
  if (Skin()) Skin()->UnregisterWindow(handle_);
  DeallocateHWnd(handle_);
}

// The result is true only if the value exists and reads as true. Media centre mode, an empty key,
// a missing value and a registry exception all give false.
void TfrmRemindbar::ReadKeepForGames() {
  keepForGames_ = false;
  if (services_.MediaCentre || services_.RegistryKey.empty()) return;
  try {
    TRegistry registry;
    if (registry.OpenKeyReadOnly(services_.RegistryKey) && registry.ValueExists("KeepRemindForGames"))
      keepForGames_ = registry.ReadBool("KeepRemindForGames");
  } catch (const std::exception&) {
    keepForGames_ = false;
  }
}

// The message parameters are ignored: the handlers fetch the current state themselves, so a late
// message acts on the state as it is then.
LRESULT TfrmRemindbar::HandleMessage(UINT Msg, WPARAM, LPARAM) {
  switch (Msg) {
    case WM_QV_REMINDERSDUE:
      WMRemindersDue();
      break;
    case WM_QV_ALARMSTATE:
      if (services_.Remarks) btnRemindOnOff->SetDown(services_.Remarks->AlarmEnabled());
      break;
    case WM_QV_SKINCHANGED:
      ApplySkin();
      break;
    default:
      break;
  }
  return 0;
}

// Without a language the text is empty, so captions can be set before one is loaded.
std::string TfrmRemindbar::Text(int Number) const {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Number) : std::string();
}

std::vector<const TRem*> TfrmRemindbar::DueList() const {
  return services_.Planner ? services_.Planner->GetDueList() : std::vector<const TRem*>();
}

// Without settings the answer is 3, a mode in which the bar can be dragged up and down but not
// sideways.
std::uint8_t TfrmRemindbar::Mode() const { return services_.Settings ? services_.Settings->ReminderType : 3; }

std::string TfrmRemindbar::RelationCaption() const { return labRelation->Caption(); }

// Starts one showing from the planner's due list, and does nothing without channels, settings or a
// due reminder. Mode 4 plays the sound, announces the reminder and may start the program, but
// builds no content and does not activate the bar.
void TfrmRemindbar::WMRemindersDue() {
  if (!services_.Channels || DueList().empty() || !services_.Settings) return;
  const TUser& settings = *services_.Settings;
  ApplySkin();
  // A new timer replaces a running one, so another reminder starts the countdown afresh.
  closeTimer_ = std::make_unique<QTimer>();
  closeTimer_->setSingleShot(true);
  // Mode 4 needs a close as well, because only the end of the closing sequence clears the due
  // list. An automatic close after 30 seconds gives 30000 ms; without it the bar waits for the
  // user.
  closeTimer_->setInterval(Mode() == 4                  ? NoWindowCloseMs
                           : settings.RemindAutoClose ? settings.RemindAutoCloseSeconds * 1000
                                                      : ManualCloseMs);
  connect(closeTimer_.get(), &QTimer::timeout, this, [this] { CloseBar(); });
  closeTimer_->start();
  // Mode 4 does not loop, as it shows no bar on which the user could end the sound.
  wave_.Options = settings.ReminderSoundLoop && Mode() != 4 ? (woNoDefault | woLoop) : woNoDefault;
  wave_.SetWaveName(settings.ReminderSound);
  wave_.Play();
  // Allows one spoken text for this showing; Speak sets the flag again.
  spoken_ = false;
  // A callback that is not set counts as no main window, so the button is then shown.
  btnShowProg->setVisible(!(services_.MainWindowExists && services_.MainWindowExists()));
  btnShowProg->setEnabled(true);
  // Announces just the first due reminder. The test at the top guarantees that there is one.
  SendRemindDone(*DueList().front());
  if (!settings.ManualProgram) StartProgram();
  if (Mode() != 4) BuildContent();
  if (Mode() < 4) {
    active_ = true;
    BringToFront();
  }
  UpdateBar();
}

void TfrmRemindbar::ApplySkin() {
  setWindowTitle(QString::fromStdString(Text(114200000)));
  if (TSkinNew* skin = Skin()) {
    // A pending skin has to be loaded first, since the colours below are read from it.
    if (skin->LoadPending) skin->LoadSkin(false);
    skin->SkinButton(btnRemindOnOff, "btnSwitch");
    TBitmap alarm;
    // The glyph is drawn in the skin's text colour, so it has to be made again whenever the skin
    // changes.
    DrawSwitchGlyph(alarm, TSwitchGlyph::Alarm, skin->ColTextStd);
    btnRemindOnOff->SetGlyph(alarm);
    skin->SkinButton(btnShowProg, "btnSimpleOnWin");
    skin->SkinButton(btnClose, "btnSimpleOnWin");
    const auto fill = [](QWidget* widget, TColor color) {
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Window, ToQColor(color));
      widget->setPalette(palette);
      widget->setAutoFillBackground(true);
    };
    fill(this, skin->ColGradientLight);
    fill(pnl2, skin->ColFace);
    const auto colour = [](TGradient* gradient, TColor begin, TColor end) {
      gradient->SetColorBegin(begin);
      gradient->SetColorEnd(end);
    };
    // Top and bottom use the same two colours in opposite order, so the edges mirror each other.
    colour(grdTop, clBtnFace, skin->ColGradientLight);
    colour(grdBottom, skin->ColGradientLight, clBtnFace);
    colour(grdPnl, skin->ColGradientLight, skin->ColGradientDark);
    colour(grdLeft, skin->ColGradientDarkDesign2, skin->ColGradientLight);
    colour(grdRight, skin->ColGradientDarkDesign2, skin->ColGradientLight);
    TFont font = labRelation->Font();
    font.Color = skin->ColTextSmall;
    labRelation->SetFont(font);
  }
  btnShowProg->SetCaption(Text(114200040));
  btnClose->SetCaption(Text(114010505));
  std::string used;
  // The captions must be set before the keys are spread over them, and the layout comes last so
  // that it works with the final captions.
  SpreadKeys({btnShowProg, btnClose}, used);
  LayoutButtons();
}

void TfrmRemindbar::Tick() {
  if (!active_) return;
  const TDateTime now = UserClockNow();
  // TDateTime counts days, so 20.0 / 86400 is twenty seconds. The absolute value makes a clock
  // that was set back trigger a refresh too.
  if (std::abs(now - lastRelationRefresh_) < 20.0 / 86400) return;
  UpdateRelation();
  lastRelationRefresh_ = now;
}

void TfrmRemindbar::BringToFront() {
  // A hidden bar is left alone; BlendTimerTimer calls again once the fade-in is complete.
  if (!isVisible()) return;
  raise();
  activateWindow();
}

void TfrmRemindbar::SendRemindDone(const TRem& Reminder) {
  // Without channels the message still goes out, with 0 as the number. Reminder.Cast must not be
  // null here.
  const std::int32_t kanum = services_.Channels ? services_.Channels->GetKanumOf(Reminder.Cast->ChannelId) : 0;
  BroadcastNamedMessage(RemindDoneMessageName, static_cast<WPARAM>(kanum), 0);
}

void TfrmRemindbar::StartProgram() {
  if (services_.Settings && !services_.Settings->ReminderProgram.empty()) ShellOpen(services_.Settings->ReminderProgram);
}

void TfrmRemindbar::ShowHelp() {
  // The "::/" is the HTML Help notation for one page inside a help file.
  if (services_.ShowHelp && !helpPage_.empty()) HtmlHelp(0, WindowServices().HelpFile + "::/" + helpPage_, 0, 0);
}

// Starts the program whatever ManualProgram says, unlike WMRemindersDue.
void TfrmRemindbar::HandleRecorderRemindEvent(const TRem& Reminder) {
  if (services_.Recorders) services_.Recorders->QueueRemindEvent(*Reminder.Cast, -1, 0, true);
  StartProgram();
}

void TfrmRemindbar::Speak(const std::string& Text) {
  if (!spoken_ && services_.Settings && services_.Settings->SpeechLevel >= 1 && services_.Speak) services_.Speak(Text);
  // Set even if nothing was spoken, so switching speech on during a showing does not bring the
  // text up late.
  spoken_ = true;
}

void TfrmRemindbar::SetAlpha(int Alpha) {
  // The value is kept with blending off as well, although the window is then fully opaque; for
  // example 51 gives an opacity of 0.2 only while blending is on.
  alpha_ = Alpha;
  const bool blend = services_.Settings && services_.Settings->RemindBarBlending;
  setWindowOpacity(blend ? alpha_ / 255.0 : 1.0);
}

// One step of the fade: state 1 fades in, 2 is fully shown, 3 fades out and 0 clears up. A change
// of state takes effect on the next tick, so 2 and 0 get a tick of their own, in which the timer
// is stopped.
void TfrmRemindbar::BlendTimerTimer() {
  const bool blend = services_.Settings && services_.Settings->RemindBarBlending;
  switch (blendState_) {
    case 1:
      if (blend && alpha_ < 254) {
        // Steps are 10 at first and shrink near the end: 220 goes to 230, then 238, 243 and 247.
        // The lower bound of 1 keeps the fade from stalling when the division gives 0, as at 253.
        SetAlpha(alpha_ + std::clamp((255 - alpha_) / 3, 1, 10));
      } else {
        blendState_ = 2;
        SetAlpha(255);
      }
      break;
    case 2:
      BringToFront();
      blendTimer_.stop();
      break;
    case 3:
      if (blend && alpha_ > 5) {
        // From 255 the value falls by 27 per tick to 12 and then to 0, ten ticks or about 0.2
        // seconds. Without blending the first tick goes straight to the end.
        SetAlpha(std::max(alpha_ - 27, 0));
      } else {
        blendState_ = 0;
        SetAlpha(0);
      }
      break;
    default:
      // The content is freed while the due list still exists; the list is cleared last, once the
      // bar no longer counts as active.
      FreeContent();
      active_ = false;
      UpdateBar();
      blendTimer_.stop();
      if (services_.Planner) services_.Planner->ClearDueList();
      break;
  }
}

void TfrmRemindbar::CloseBar() { FormClose(); }

void TfrmRemindbar::closeEvent(QCloseEvent* event) {
  // The close itself hides nothing: the fade-out does.
  event->ignore();
  FormClose();
}

// All ways of closing end here, but the bar is only put into the fade-out state; BlendTimerTimer
// does the clearing up. A sound that is not looped is left to play to its end.
void TfrmRemindbar::FormClose() {
  if (wave_.Options & woLoop) wave_.Stop();
  closeTimer_.reset();
  blendState_ = 3;
  blendTimer_.start();
}

void TfrmRemindbar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
  } else if (event->key() == Qt::Key_Escape) {
    // Escape during a drag first puts the bar back where the drag began, then closes it.
    if (dragging_) {
      move(dragLeft_, dragTop_);
      dragging_ = false;
    }
    CloseBar();
  } else {
    QWidget::keyPressEvent(event);
  }
}

// Only watches the mouse: events are passed on to the base class in every case, so the widgets
// still react to them.
bool TfrmRemindbar::eventFilter(QObject* watched, QEvent* event) {
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse || !watched->isWidgetType()) return QWidget::eventFilter(watched, event);
  // Global coordinates are needed because the window moves under the pointer, which would shift
  // local ones with each move.
  const QPoint at = mouse->globalPosition().toPoint();
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && !dragging_ &&
      windowState() == Qt::WindowNoState) {
    dragX_ = at.x();
    dragY_ = at.y();
    dragLeft_ = x();
    dragTop_ = y();
    dragging_ = true;
  } else if (event->type() == QEvent::MouseMove && dragging_) {
    const bool verticalOnly = Mode() == 2 || Mode() == 3;
    // The move is measured from the start of the drag, so errors do not add up: pressed at y 100
    // with the bar at 40, a pointer at 130 puts the bar at 70. In modes 2 and 3 x stays as it is.
    move(verticalOnly ? x() : dragLeft_ + at.x() - dragX_, dragTop_ + at.y() - dragY_);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    dragging_ = false;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmRemindbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutFrame();
}

void TfrmRemindbar::LayoutFrame() {
  // At a width of 800 the sides take 14 each, which leaves 772 for the panels. Outer panels are
  // placed before inner ones, whose sizes are read from them.
  const int w = width(), h = height();
  grdTop->setGeometry(0, 0, w, TopEdge);
  grdBottom->setGeometry(0, h - BottomEdge, w, BottomEdge);
  grdLeft->setGeometry(0, TopEdge, SideEdge, h - TopEdge - BottomEdge);
  grdRight->setGeometry(w - SideEdge, TopEdge, SideEdge, h - TopEdge - BottomEdge);
  // At least one pixel, as a window smaller than its edges would otherwise give a negative size.
  pnlAll->setGeometry(SideEdge, TopEdge, std::max(w - 2 * SideEdge, 1), std::max(h - TopEdge - BottomEdge, 1));
  // A height larger than PanelButtonsHeight that was set elsewhere is kept, so this layout does
  // not shrink the button panel.
  pnlBtn->setGeometry(0, 0, pnlAll->width(), pnlBtn->height() > 0 ? std::max(pnlBtn->height(), PanelButtonsHeight) : PanelButtonsHeight);
  grdPnl->setGeometry(0, 0, pnlBtn->width(), pnlBtn->height());
  // Takes what the button panel leaves, so pnlBtn must have its new height first.
  pnl2->setGeometry(0, pnlBtn->height(), pnlAll->width(), std::max(pnlAll->height() - pnlBtn->height(), 1));
}

}  // namespace qv

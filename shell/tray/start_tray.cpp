/*
 * Turns the start window's tray messages into calls on the notification area, and menu choices
 * into posted messages or host calls. HandleMessage is the way in for the window procedure, and
 * the shared trayIconState_ decides whether SetTrayIcon adds, changes or removes the icon.
 * ApplyLanguage has to run after construction, because two menu entries start without a caption.
 */
#include "shell/tray/start_tray.h"

#include "foundation/support/language.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"

#include <QMenu>

namespace qv {

TStartTray::TStartTray(TStartTrayHost& host, HWND startWindow, const std::string& productName,
                       const QIcon& alarmsOnIcon, const QIcon& alarmsOffIcon)
    : host_(host),
      startWindow_(startWindow),
      taskbarCreated_(RegisterWindowMessage(TaskbarCreatedMessageName)),
      alarmsOn_{startWindow, 0, NIF_MESSAGE | NIF_ICON | NIF_TIP, WM_QV_TRAYICON, alarmsOnIcon, productName},
      alarmsOff_{startWindow, 0, NIF_MESSAGE | NIF_ICON | NIF_TIP, WM_QV_TRAYICON, alarmsOffIcon, productName},
      menu_(std::make_unique<QMenu>()) {
  // The captions come with the language (ApplyLanguage); two have defaults of their own.
  popOpen = menu_->addAction(QString());
  popEmpty = menu_->addSeparator();
  popEmpty->setVisible(false);
  popAlertOn = menu_->addAction("Alarm an");
  popAlertOn->setCheckable(true);
  popAlertOn->setChecked(true);
  popDownload = menu_->addAction(QString());
  popClose = menu_->addAction("Beenden");
  menu_->setDefaultAction(popOpen);

  // A checkable action flips its own mark when triggered, so the mark is read afresh from the host
  // before the menu shows.
  QObject::connect(menu_.get(), &QMenu::aboutToShow, [this] {
    if (host_.RemarksExist()) popAlertOn->setChecked(host_.AlarmsOn());
  });
  QObject::connect(popOpen, &QAction::triggered,
                   [this] { PostMessage(startWindow_, WM_QV_SHOWMAINWINDOW, mwrTrayMenuOpen, 0); });
  // The signal is triggered, not toggled, so the setChecked above does not switch the alarms.
  QObject::connect(popAlertOn, &QAction::triggered, [this] {
    if (host_.RemarksExist()) host_.SwitchAlarms();
  });
  QObject::connect(popDownload, &QAction::triggered,
                   [this] { PostMessage(startWindow_, WM_QV_STARTDOWNLOAD, 0, 0); });
  QObject::connect(popClose, &QAction::triggered, [this] {
    if (host_.StartState() == 0) host_.Terminate();
  });
  NotificationArea().AddTaskbarListener(startWindow_);
}

TStartTray::~TStartTray() { NotificationArea().RemoveTaskbarListener(startWindow_); }

void TStartTray::SetTrayIcon(int state) {
  // The host's alarm state overrides a positive request: request 1 with alarms off becomes 2.
  // Request 0 passes unchanged.
  if (host_.RemarksExist() && state > 0) state = host_.AlarmsOn() ? 1 : 2;
  if (state == trayIconState_) return;
  WriteLog(LogPlain, "setting tray icon");
  TNotificationArea& area = NotificationArea();
  // The states differ here, so an old state of 0 means an add. Both records carry the same window
  // and id 0, so alarmsOn_ can delete either picture.
  if (trayIconState_ == 0)
    area.NotifyIcon(NIM_ADD, state == 1 ? alarmsOn_ : alarmsOff_);
  else if (state == 0)
    area.NotifyIcon(NIM_DELETE, alarmsOn_);
  else
    area.NotifyIcon(NIM_MODIFY, state == 1 ? alarmsOn_ : alarmsOff_);
  trayIconState_ = state;
}

bool TStartTray::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == taskbarCreated_) {
    // A restarted tray has lost the icon; with state 0 the request below adds it instead of
    // modifying it.
    trayIconState_ = 0;
    SendMessage(startWindow_, WM_QV_TRAYICONSTATE, 1, 0);
    return true;
  }
  switch (msg) {
    case WM_QV_TRAYICONSTATE:
      SetTrayIcon(static_cast<int>(wParam));
      return true;
    case WM_QV_ALARMSTATE:
      // The current state is evaluated again: a shown icon changes its picture, while 0 stays 0.
      SetTrayIcon(trayIconState_);
      return true;
    case WM_QV_TRAYICON:
      TrayIconMouse(lParam);
      return true;
    case WM_QV_DIALING:
      popClose->setEnabled(wParam == 0);
      return true;
    default:
      return false;
  }
}

void TStartTray::TrayIconMouse(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    PostMessage(startWindow_, WM_QV_SHOWMAINWINDOW, mwrTrayDoubleClick, 0);
  } else if (mouseMessage == WM_RBUTTONUP) {
    NotificationArea().PopupMenu(*menu_);
    PostMessage(startWindow_, WM_NULL, 0, 0);
  }
}

void TStartTray::ApplyLanguage(const TLanguage& language) {
  // Built from the alarms-on tip, so repeated language changes do not pile up suffixes.
  alarmsOff_.Tip = alarmsOn_.Tip + " " + language.GetText(TextAlarmsOffTip);
  popOpen->setText(QString::fromStdString(language.GetText(TextOpen)));
  popAlertOn->setText(QString::fromStdString(language.GetText(TextAlarmOn)));
  popDownload->setText(QString::fromStdString(language.GetText(TextDownload)));
  popClose->setText(QString::fromStdString(language.GetText(TextClose)));
}

}  // namespace qv

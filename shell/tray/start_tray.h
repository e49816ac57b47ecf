#pragma once
// The start window's icon in the notification area and its menu. The icon shows whether
// reminder alarms are on (alarms-on picture) or off (alarms-off picture and tip); it is added
// on the first request, removed on request 0, and added again when the tray restarts. The
// menu opens the main window, switches the alarms, starts a download and ends the program.
#include "platform/core/messages.h"
#include "platform/tray/notification_area.h"

#include <cstdint>
#include <memory>
#include <string>

#include <QIcon>

class QAction;
class QMenu;

namespace qv {

class TLanguage;

class TStartTrayHost {
public:
  virtual ~TStartTrayHost() = default;
  // GlobalRemarks and its alarm switch; switching broadcasts WM_QV_ALARMSTATE.
  virtual bool RemarksExist() = 0;
  virtual bool AlarmsOn() = 0;
  virtual void SwitchAlarms() = 0;
  // The start window's StartState: 0 once the start is over and no main window is being made.
  virtual int StartState() = 0;
  // Asks the application to terminate.
  virtual void Terminate() = 0;
};

class TStartTray {
public:
  // Text numbers of the menu and the alarms-off tip.
  static constexpr std::int32_t TextAlarmsOffTip = 114010611;
  static constexpr std::int32_t TextAlarmOn = 114010610;
  static constexpr std::int32_t TextOpen = 114010612;
  static constexpr std::int32_t TextClose = 114010613;
  static constexpr std::int32_t TextDownload = 114020001;

  // The icon belongs to startWindow, which gets its mouse messages as WM_QV_TRAYICON and
  // "TaskbarCreated" when the tray restarts; the tip is the product name.
  TStartTray(TStartTrayHost& host, HWND startWindow, const std::string& productName, const QIcon& alarmsOnIcon,
             const QIcon& alarmsOffIcon);
  ~TStartTray();
  TStartTray(const TStartTray&) = delete;
  TStartTray& operator=(const TStartTray&) = delete;

  // 0 removes the icon; any other state shows the picture of the alarm state (1 before the
  // marks store exists).
  void SetTrayIcon(int state);
  // 0 no icon, 1 the alarms-on icon, 2 the alarms-off icon.
  int TrayIconState() const { return trayIconState_; }

  // The start window's messages of the tray: WM_QV_TRAYICONSTATE, WM_QV_ALARMSTATE,
  // WM_QV_TRAYICON, WM_QV_DIALING and "TaskbarCreated". False for any other message.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // The menu captions and the alarms-off tip in the new language.
  void ApplyLanguage(const TLanguage& language);

  QMenu& TrayMenu() { return *menu_; }
  QAction* popOpen;
  QAction* popEmpty;
  QAction* popAlertOn;
  QAction* popDownload;
  QAction* popClose;

private:
  void TrayIconMouse(LPARAM mouseMessage);

  TStartTrayHost& host_;
  const HWND startWindow_;
  const UINT taskbarCreated_;
  TNotifyIconData alarmsOn_;   // record 1
  TNotifyIconData alarmsOff_;  // record 2
  std::unique_ptr<QMenu> menu_;
  int trayIconState_ = 0;
};

}  // namespace qv

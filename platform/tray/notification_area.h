#pragma once
// The notification area (system tray): icons that belong to a window handle, added, changed
// and removed by one call as on the original platform. Mouse actions on an icon come back as
// the icon's callback message posted to its window (wParam the icon identifier, lParam the
// mouse message). When the tray comes back after a restart, the registered message
// "TaskbarCreated" is posted to every window that listens for it, which then adds its icon
// again. Menus shown for an icon pop up at the cursor through PopupMenu. Main thread only.
#include "platform/core/messages.h"
#include "platform/gui/service_slot.h"

#include <string>

#include <QIcon>

class QMenu;

namespace qv {

enum TNotifyIconMessage { NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2 };
// Which fields of a TNotifyIconData count.
constexpr UINT NIF_MESSAGE = 1;
constexpr UINT NIF_ICON = 2;
constexpr UINT NIF_TIP = 4;

// The mouse messages an icon's callback carries in its lParam.
constexpr LPARAM WM_LBUTTONUP = 0x0202;
constexpr LPARAM WM_LBUTTONDBLCLK = 0x0203;
constexpr LPARAM WM_RBUTTONUP = 0x0205;
// The empty message, posted after a menu so that the window's queue wakes up.
constexpr UINT WM_NULL = 0;

struct TNotifyIconData {
  HWND Wnd = 0;
  UINT ID = 0;
  UINT Flags = 0;
  UINT CallbackMessage = 0;
  QIcon Icon;
  std::string Tip;
};

class TNotificationArea {
public:
  virtual ~TNotificationArea() = default;
  // False when the message cannot be carried out: adding an icon that exists, changing or
  // removing one that does not.
  virtual bool NotifyIcon(TNotifyIconMessage message, const TNotifyIconData& data) = 0;
  // The window gets "TaskbarCreated" whenever the tray restarts.
  virtual void AddTaskbarListener(HWND window) = 0;
  virtual void RemoveTaskbarListener(HWND window) = 0;
  // Pops the menu up at the cursor and returns at once.
  virtual void PopupMenu(QMenu& menu) = 0;
  // QSystemTrayIcon; the restart of a StatusNotifierWatcher on the session bus counts as the
  // tray's restart.
  static TNotificationArea& Default();
};

inline TNotificationArea& NotificationArea() { return ScopedService<TNotificationArea>::Current(); }

}  // namespace qv

class QSystemTrayIcon;
namespace qv {
// The Qt icon behind an icon of the default area; null when there is none. For tests, and for
// the options window, which shows the start window's current picture.
QSystemTrayIcon* TrayIconOf(HWND window, UINT id);
}  // namespace qv

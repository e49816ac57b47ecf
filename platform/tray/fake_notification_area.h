#pragma once
// A notification area for tests: it keeps the icons it was given, records the menus it popped
// up, and plays the user's mouse and the tray's restart.
#include "platform/tray/notification_area.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace qv {

class TFakeNotificationArea : public TNotificationArea {
public:
  struct TCall {
    TNotifyIconMessage message;
    TNotifyIconData data;
  };

  bool NotifyIcon(TNotifyIconMessage message, const TNotifyIconData& data) override;
  void AddTaskbarListener(HWND window) override { listeners_.insert(window); }
  void RemoveTaskbarListener(HWND window) override { listeners_.erase(window); }
  void PopupMenu(QMenu& menu) override { poppedUp.push_back(&menu); }

  // The icon of that window and identifier, or null.
  const TNotifyIconData* Icon(HWND window, UINT id = 0) const;
  // The user's mouse on an icon: its callback message, posted to its window.
  void Mouse(HWND window, UINT id, LPARAM mouseMessage) const;
  // The tray restarts: every icon is gone and the listeners hear "TaskbarCreated".
  void Restart();

  std::vector<TCall> calls;
  std::vector<QMenu*> poppedUp;

private:
  std::map<std::pair<HWND, UINT>, TNotifyIconData> icons_;
  std::set<HWND> listeners_;
};

}  // namespace qv

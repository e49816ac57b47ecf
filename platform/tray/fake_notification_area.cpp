/*
 * Keeps tray icons in a map by window and identifier and applies the same existence rules as a
 * real tray, so a test can read back what was shown. Mouse and restart go out as posted messages,
 * so a window sees them only once its queue is pumped.
 */
#include "platform/tray/fake_notification_area.h"

#include "platform/core/program_messages.h"

namespace qv {

bool TFakeNotificationArea::NotifyIcon(TNotifyIconMessage message, const TNotifyIconData& data) {
  // Recorded before the checks, so refused calls appear in the list too.
  calls.push_back({message, data});
  const auto key = std::make_pair(data.Wnd, data.ID);
  const auto icon = icons_.find(key);
  switch (message) {
    case NIM_ADD:
      if (icon != icons_.end()) return false;
      icons_.emplace(key, data);
      return true;
    case NIM_MODIFY:
      if (icon == icons_.end()) return false;
      // The whole record is replaced whatever its Flags say, so a field left unset in a change is
      // emptied.
      icon->second = data;
      return true;
    case NIM_DELETE:
      if (icon == icons_.end()) return false;
      icons_.erase(icon);
      return true;
  }
  return false;
}

const TNotifyIconData* TFakeNotificationArea::Icon(HWND window, UINT id) const {
  const auto icon = icons_.find({window, id});
  return icon == icons_.end() ? nullptr : &icon->second;
}

void TFakeNotificationArea::Mouse(HWND window, UINT id, LPARAM mouseMessage) const {
  if (const TNotifyIconData* icon = Icon(window, id))
    PostMessage(icon->Wnd, icon->CallbackMessage, icon->ID, mouseMessage);
}

void TFakeNotificationArea::Restart() {
  icons_.clear();
  const UINT taskbarCreated = RegisterWindowMessage(TaskbarCreatedMessageName);
  for (HWND window : listeners_) PostMessage(window, taskbarCreated, 0, 0);
}

}  // namespace qv

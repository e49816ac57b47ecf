/*
 * Implements the tray on QSystemTrayIcon, one Qt icon for each pair of window and identifier. Qt's
 * activation signals are turned into messages posted to the owning window, and a D-Bus watcher
 * tells the listening windows when a tray host registers. A single static area holds all of this,
 * but its Qt objects are released by a routine that runs when the application object is destroyed.
 */
#include "platform/tray/notification_area.h"

#include "platform/core/program_messages.h"
#include "platform/ipc/session_bus.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QSystemTrayIcon>

namespace qv {
namespace {

// The tray host of the desktops that show StatusNotifierItems; Qt's icons use it when present.
constexpr char StatusNotifierWatcher[] = "org.kde.StatusNotifierWatcher";

class TQtNotificationArea : public TNotificationArea {
public:
  bool NotifyIcon(TNotifyIconMessage message, const TNotifyIconData& data) override {
    const auto key = std::make_pair(data.Wnd, data.ID);
    const auto found = icons_.find(key);
    if (message == NIM_DELETE) {
      if (found == icons_.end()) return false;
      icons_.erase(found);
      return true;
    }
    // Adding needs a free key and changing needs a taken one. NIM_ADD on an existing icon compares
    // true with false and is refused; NIM_MODIFY on a missing one compares false with true and is
    // refused as well.
    if ((message == NIM_ADD) != (found == icons_.end())) return false;
    ReleaseWithTheApplication();
    // For an add, the index operator creates an empty slot that NewIcon fills; for a change it
    // yields the existing icon, which keeps the mouse connection made when it was added.
    std::unique_ptr<QSystemTrayIcon>& icon = icons_[key];
    if (!icon) icon = NewIcon(data);
    // Only flagged fields are applied, so a change of the tip alone leaves the picture as it is.
    if (data.Flags & NIF_ICON) icon->setIcon(data.Icon);
    if (data.Flags & NIF_TIP) icon->setToolTip(QString::fromStdString(data.Tip));
    icon->show();
    return true;
  }

  void AddTaskbarListener(HWND window) override {
    WatchTray();
    listeners_.insert(window);
  }
  void RemoveTaskbarListener(HWND window) override { listeners_.erase(window); }

  void PopupMenu(QMenu& menu) override { menu.popup(QCursor::pos()); }

  QSystemTrayIcon* Find(HWND window, UINT id) const {
    const auto found = icons_.find({window, id});
    return found == icons_.end() ? nullptr : found->second.get();
  }

private:
  static std::unique_ptr<QSystemTrayIcon> NewIcon(const TNotifyIconData& data) {
    auto icon = std::make_unique<QSystemTrayIcon>();
    if (data.Flags & NIF_MESSAGE) {
      // Copied out because the lambda outlives the caller's record.
      const HWND window = data.Wnd;
      const UINT id = data.ID;
      const UINT callback = data.CallbackMessage;
      QObject::connect(icon.get(), &QSystemTrayIcon::activated,
                       [window, id, callback](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick)
                           PostMessage(window, callback, id, WM_LBUTTONDBLCLK);
                         else if (reason == QSystemTrayIcon::Context)
                           PostMessage(window, callback, id, WM_RBUTTONUP);
                         else if (reason == QSystemTrayIcon::Trigger)
                           PostMessage(window, callback, id, WM_LBUTTONUP);
                       });
    }
    return icon;
  }

  // The icons and the watcher are Qt objects and go before the application object does, not
  // at the end of the process.
  void ReleaseWithTheApplication() {
    if (releaseRegistered_) return;
    releaseRegistered_ = true;
    // The routine is a plain function pointer, so the lambda can capture nothing and reaches the
    // area through Default(). Clearing the flag lets a later application object register the
    // release again.
    qAddPostRoutine([] {
      TQtNotificationArea& area = static_cast<TQtNotificationArea&>(TNotificationArea::Default());
      area.icons_.clear();
      area.watcher_.reset();
      area.releaseRegistered_ = false;
    });
  }

  void WatchTray() {
    if (watcher_) return;
    ReleaseWithTheApplication();
    QDBusConnection bus = SessionBus();
    // Without a bus the watcher stays null, so the next AddTaskbarListener tries again.
    if (!bus.isConnected()) return;
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        StatusNotifierWatcher, bus, QDBusServiceWatcher::WatchForRegistration);
    // Capturing this is sound because the area owns the watcher. The listeners are read when the
    // signal arrives, so windows added or removed since then are accounted for.
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered, [this] {
      const UINT taskbarCreated = RegisterWindowMessage(TaskbarCreatedMessageName);
      for (HWND window : listeners_) PostMessage(window, taskbarCreated, 0, 0);
    });
  }

  std::map<std::pair<HWND, UINT>, std::unique_ptr<QSystemTrayIcon>> icons_;
  std::set<HWND> listeners_;
  std::unique_ptr<QDBusServiceWatcher> watcher_;
  bool releaseRegistered_ = false;
};

TQtNotificationArea& QtArea() {
  static TQtNotificationArea area;
  return area;
}

}  // namespace

TNotificationArea& TNotificationArea::Default() { return QtArea(); }

QSystemTrayIcon* TrayIconOf(HWND window, UINT id) { return QtArea().Find(window, id); }

}  // namespace qv

#include "shell/startwin/application_windows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace qv {

void TApplicationWindows::Watch(QWidget& mainWindow) {
  if (main_) main_->removeEventFilter(this);
  main_ = &mainWindow;
  hidden_.clear();
  mainWindow.installEventFilter(this);
}

void TApplicationWindows::Restore() {
  if (!main_) return;
  if (main_->isMinimized()) main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
  main_->show();
  main_->raise();
  main_->activateWindow();
}

bool TApplicationWindows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_ && event->type() == QEvent::WindowStateChange) {
    if (main_->isMinimized()) {
      HideOthers();
    } else {
      ShowHidden();
    }
  }
  return QObject::eventFilter(watched, event);
}

// Menus, tool tips and the like close by themselves; only windows go. The tray icon's own
// window, which the window manager does not manage, stays in the tray.
void TApplicationWindows::HideOthers() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == main_ || !window->isVisible() || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip || window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
      continue;
    hidden_.emplace_back(window);
    window->hide();
  }
}

void TApplicationWindows::ShowHidden() {
  const std::vector<QPointer<QWidget>> hidden = std::move(hidden_);
  hidden_.clear();
  for (const QPointer<QWidget>& window : hidden)
    if (window) window->show();
}

}  // namespace qv

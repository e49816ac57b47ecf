#include "platform/gui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/gui/virtual_key.h"

namespace qv {

TKeyPreview::TKeyPreview(QWidget* window, THandler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
  // Key events go to the focused control first; only the application sees them all.
  qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !window_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window_) return false;
  // The window system offers every key press to the focused control as a shortcut first: a new
  // press begins, even where the last one left its event at the same address.
  if (type == QEvent::ShortcutOverride) {
    previewed_ = nullptr;
    return false;
  }
  // A key the control ignores travels on to its parents as the same event. Where the focus was
  // is no guide: a dialog the handler showed has taken it away meanwhile.
  if (event == previewed_ && previewedAt_ && widget->isAncestorOf(previewedAt_)) {
    if (widget == window_) previewed_ = nullptr;
    return false;
  }
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  int key = VirtualKeyOf(*keyEvent);
  if (key == 0) return false;
  previewed_ = event;
  previewedAt_ = widget;
  const QPointer<TKeyPreview> alive(this);
  handler_(key, keyEvent->modifiers());
  // A window its key closed for good takes that key with it.
  if (!alive) return true;
  // A consumed press goes no further, and none goes past the window.
  if (key == 0 || widget == window_) previewed_ = nullptr;
  return key == 0;
}

}  // namespace qv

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
  if (event->type() != QEvent::KeyPress || !window_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window_) return false;
  // A key the focused control ignores travels on to its parents: preview it once, on the way in.
  const QWidget* focus = QApplication::focusWidget();
  if (focus && focus != widget && widget->isAncestorOf(focus)) return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  int key = VirtualKeyOf(*keyEvent);
  if (key == 0) return false;
  handler_(key, keyEvent->modifiers());
  return key == 0;
}

}  // namespace qv

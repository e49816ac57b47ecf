/*
 * Filters a widget's Qt events and passes the mouse events on to the handlers set on
 * TControlMouse. The filter is a child of the widget and is destroyed with it; an empty handler is
 * skipped.
 */
#include "platform/gui/control_mouse.h"

#include <QMouseEvent>
#include <QWidget>

namespace qv {
namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return TMouseButton::mbRight;
  if (button == Qt::MiddleButton) return TMouseButton::mbMiddle;
  // Everything else counts as left, including the NoButton of a move, whose handler is given no
  // button anyway.
  return TMouseButton::mbLeft;
}

}  // namespace

TControlMouse::TControlMouse(QWidget* control) : QObject(control) {
  control->setMouseTracking(true);
  control->installEventFilter(this);
}

TControlMouse& TControlMouse::Of(QWidget* control) {
  if (auto* existing = control->findChild<TControlMouse*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
  return *new TControlMouse(control);
}

bool TControlMouse::eventFilter(QObject* watched, QEvent* event) {
  auto* control = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: break;
    default: return false;
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  const TMouseButton button = ButtonOf(mouse->button());
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      // Qt sends a double click in place of the second press, so the fall-through is what reports
      // that press.
      if (OnDblClick) OnDblClick(control);
      [[fallthrough]];
    case QEvent::MouseButtonPress:
      if (OnMouseDown) OnMouseDown(control, button, at.x(), at.y());
      break;
    case QEvent::MouseButtonRelease:
      if (OnMouseUp) OnMouseUp(control, button, at.x(), at.y());
      break;
    default:
      if (OnMouseMove) OnMouseMove(control, at.x(), at.y());
      break;
  }
  // False lets the widget go on to handle the event itself; the handlers cannot swallow it.
  return false;
}

}  // namespace qv

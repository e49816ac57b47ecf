#pragma once
// A drag with the left button as a user makes it: the mouse comes to From, is pressed, moves to
// To in a few steps and is released there. The events go to the widget that took the press, as
// a window system sends them while the button is held.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qv::test {

inline void UserDrag(QWidget& Widget, QPoint From, QPoint To) {
  auto send = [&Widget](QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
    QMouseEvent event(Type, QPointF(At), QPointF(Widget.mapToGlobal(At)), Button, Held, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &event);
  };
  send(QEvent::MouseMove, From, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
  constexpr int Steps = 4;
  for (int step = 1; step <= Steps; ++step) {
    send(QEvent::MouseMove, From + (To - From) * step / Steps, Qt::NoButton, Qt::LeftButton);
  }
  send(QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
}

}  // namespace qv::test

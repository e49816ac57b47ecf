#pragma once
// The mouse events of any widget in the form the program's handlers take: a button and a
// position in the widget's own pixels. From a press to its release the widget keeps the mouse
// (Qt grabs it), so a drag goes on reporting outside the widget. A double click reports
// OnDblClick and then the press, as the platform does.
#include <functional>

#include <QObject>

#include "platform/gui/notify_event.h"

class QWidget;

namespace qv {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TControlMouse : public QObject {
public:
  using TMouseEvent = std::function<void(QWidget* sender, TMouseButton button, int x, int y)>;
  using TMouseMoveEvent = std::function<void(QWidget* sender, int x, int y)>;

  // The events of control (which owns the object); moves are reported with no button held too.
  static TControlMouse& Of(QWidget* control);

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDblClick;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TControlMouse(QWidget* control);
};

}  // namespace qv

/*
 * Brings both ways of asking for a scroll area's menu together in one callback, called with a
 * global point. Mouse requests come through the area's customContextMenuRequested signal, while an
 * event filter takes keyboard requests before the area sees them. CurrentItemPoint supplies a
 * keyboard point for item views.
 */
#include "platform/gui/scroll_area_menu.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>

namespace qv {
namespace {

constexpr QPoint CornerInset(4, 4);

// The keyboard's requests reach the area itself, in the area's coordinates: they are answered
// here at the keyboard's point before the area emits them as a mouse point.
class TKeyboardMenu : public QObject {
public:
  TKeyboardMenu(QAbstractScrollArea& Area, std::function<QPoint()> At, std::function<void(QPoint)> Requested)
      : QObject(&Area), area_(Area), at_(std::move(At)), requested_(std::move(Requested)) {
    // The area is also the parent, so the filter lives until the area is deleted.
    Area.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != &area_ || Event->type() != QEvent::ContextMenu) return false;
    if (static_cast<QContextMenuEvent*>(Event)->reason() != QContextMenuEvent::Keyboard) return false;
    requested_(area_.viewport()->mapToGlobal(at_ ? at_() : CornerInset));
    Event->accept();
    // Consuming the event keeps the area from emitting its signal too, which would call requested_
    // a second time.
    return true;
  }

private:
  QAbstractScrollArea& area_;
  std::function<QPoint()> at_;
  std::function<void(QPoint)> requested_;
};

}  // namespace

void WatchScrollAreaMenu(QAbstractScrollArea& Area, std::function<QPoint()> KeyboardAt,
                         std::function<void(QPoint Global)> Requested) {
  Area.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&Area, &QWidget::customContextMenuRequested, &Area,
                   [&Area, Requested](QPoint At) { Requested(Area.viewport()->mapToGlobal(At)); });
  // The lambda above already holds its own copy, so Requested may be moved only after the connect.
  new TKeyboardMenu(Area, std::move(KeyboardAt), std::move(Requested));
}

QPoint CurrentItemPoint(const QAbstractItemView& View) {
  const QRect item = View.visualRect(View.currentIndex());
  // An item scrolled out of view would put the menu outside the area, so it counts as none.
  if (!item.isValid() || !View.viewport()->rect().intersects(item)) return CornerInset;
  return {item.left() + CornerInset.x(), item.center().y()};
}

}  // namespace qv

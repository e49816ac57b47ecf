#include "platform/gui/window_owner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qv {
namespace {

// Hands the keyboard back to the owner once its window goes, as a window manager does for a
// window's owner; without one nothing would have it.
class TBackToOwner : public QObject {
public:
  explicit TBackToOwner(QWidget& window) : QObject(&window) { window.installEventFilter(this); }
  QPointer<QWidget> Owner;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide && !event->spontaneous() && Owner && Owner->isVisible()) Owner->activateWindow();
    return false;
  }
};

void TakeOwner(QWidget& window, QWidget& owner) {
  // Taking an owner hides the window; it keeps its kind and its place on the screen.
  const QPoint place = window.pos();
  window.setParent(&owner, window.windowFlags());
  window.move(place);
  window.setWindowModality(Qt::WindowModal);
  TBackToOwner* back = nullptr;
  for (QObject* child : window.children())
    if ((back = dynamic_cast<TBackToOwner*>(child))) break;
  if (!back) back = new TBackToOwner(window);
  back->Owner = &owner;
}

}  // namespace

QWidget* ModalDialogOwner() { return QApplication::activeModalWidget(); }

void ShowWithoutWaiting(QWidget& window) {
  QWidget* dialog = ModalDialogOwner();
  if (dialog && dialog != &window && window.parentWidget() != dialog) TakeOwner(window, *dialog);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace qv

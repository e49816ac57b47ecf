/*
 * Turns a test's user actions into Qt events. Mouse helpers resolve the widget under the point
 * with WidgetAt, key helpers ask FocusedReceiver, and SystemClick and UserCloseWindow go through
 * the native window. Handlers may open, close or delete widgets while an event is delivered, so
 * the right-click and menu key helpers hold their receiver in a QPointer. The menu helpers share
 * ReadableText, so an entry is chosen by the same text that MenuEntries reports.
 */
#include "platform/gui/testing/user_input.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace qv {

namespace {

// An open popup takes the keys before the focused widget does, and takes them itself when nothing
// inside it has the focus. Null when there is no active window either.
QWidget* FocusedReceiver() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}

QString ReadableText(const QAction& action) {
  QString text = action.text();
  const auto tab = text.indexOf('\t');
  if (tab >= 0) text.truncate(tab);
  // A doubled && stands for a real ampersand, so it is parked as character 1 while the single
  // marks go: "&Save && Exit" becomes "Save & Exit".
  text.replace("&&", QString(QChar(0x1)));
  text.remove('&');
  text.replace(QChar(0x1), "&");
  return text;
}

QAction* EntryOf(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->isVisible() && !action->isSeparator() && ReadableText(*action) == text) return action;
  }
  return nullptr;
}

// Watches the whole application for modal windows being shown, counts each show and answers from a
// timer. The filter returns false throughout, so the windows get their events as usual.
class TModalCounter : public QObject {
public:
  explicit TModalCounter(std::function<void(QWidget&)> answer) : answer_(std::move(answer)) {
    qApp->installEventFilter(this);
  }
  int count = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow() || !widget->isModal()) return false;
    ++count;
    // The window may be deleted before the timer fires.
    QPointer<QWidget> shown(widget);
    // Answered as a user answers: once it is up and has the keys itself (its platform window
    // counts as active while its owner's is); one that never gets them is answered all the same.
    QTimer::singleShot(0, this, [this, shown] {
      // A window already gone or hidden ends the wait at once; the check is repeated afterwards
      // because events run during the wait.
      const auto keysThere = [&shown] { return !shown || !shown->isVisible() || shown->isActiveWindow(); };
      static_cast<void>(QTest::qWaitFor(keysThere));
      if (shown && shown->isVisible()) answer_(*shown);
    });
    return false;
  }

private:
  std::function<void(QWidget&)> answer_;
};

}  // namespace

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

QWidget& WidgetAt(QWidget& window, QPoint pos) {
  QWidget* child = window.childAt(pos);
  return child ? *child : window;
}

void UserClick(QWidget& widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QWidget& target = WidgetAt(widget, pos);
  const QPoint local = target.mapFrom(&widget, pos);
  // UserRightClick maps the point itself, so it gets the widget's own pos, not local.
  if (button == Qt::RightButton) {
    UserRightClick(widget, pos, modifiers);
    return;
  }
  QTest::mouseClick(&target, button, modifiers, local);
}

void UserDoubleClick(QWidget& widget, QPoint pos) {
  QWidget& target = WidgetAt(widget, pos);
  const QPoint local = target.mapFrom(&widget, pos);
  // A real double-click is a click, then a second press the window system reports as double.
  QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, local);
  QTest::mouseDClick(&target, Qt::LeftButton, Qt::NoModifier, local);
}

void UserRightClick(QWidget& widget, QPoint pos, Qt::KeyboardModifiers modifiers) {
  QPointer<QWidget> target(&WidgetAt(widget, pos));
  const QPoint local = target->mapFrom(&widget, pos);
  QTest::mousePress(target, Qt::RightButton, modifiers, local);
  // A press handler may have deleted the widget, which leaves nothing to ask for a menu.
  if (!target) return;
  QContextMenuEvent menu(QContextMenuEvent::Mouse, local, target->mapToGlobal(local), modifiers);
  QApplication::sendEvent(target, &menu);
  // The release goes to the open popup, as the mouse grab moves to it.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    QTest::mouseRelease(popup, Qt::RightButton, modifiers, popup->mapFromGlobal(target->mapToGlobal(local)));
  } else if (target) {
    QTest::mouseRelease(target, Qt::RightButton, modifiers, local);
  }
}

bool UserKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* receiver = FocusedReceiver();
  if (!receiver) return false;
  QTest::keyClick(receiver, key, modifiers);
  return true;
}

bool UserMenuKey() {
  QPointer<QWidget> receiver = FocusedReceiver();
  if (!receiver) return false;
  QTest::keyPress(receiver, Qt::Key_Menu);
  if (!receiver) return false;
  const QPoint local = receiver->rect().center();
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, local, receiver->mapToGlobal(local));
  QApplication::sendEvent(receiver, &menu);
  // The menu may have opened by now, in which case the popup takes the release.
  if (QWidget* after = FocusedReceiver()) QTest::keyRelease(after, Qt::Key_Menu);
  return true;
}

bool UserTypes(const QString& text) {
  for (const QChar character : text) {
    // Looked up for each character, as the previous one may have moved the focus; a false return
    // leaves the earlier characters typed.
    QWidget* receiver = FocusedReceiver();
    if (!receiver) return false;
    if (character.unicode() < 0x80) {
      QTest::keyClick(receiver, character.toLatin1());
    } else {
      // Beyond ASCII a key's code is its capital letter's, as for the Latin-1 keys of Qt::Key.
      QTest::sendKeyEvent(QTest::Click, receiver, static_cast<Qt::Key>(character.toUpper().unicode()),
                          QString(character), Qt::NoModifier);
    }
  }
  return true;
}

void SystemClick(QWidget& widget, QPoint pos) {
  // The window must have been shown before: windowHandle is null until the native window exists.
  QWidget* window = widget.window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget.mapTo(window, pos));
}

void UserCloseWindow(QWidget& window) {
  QCloseEvent close;
  if (QWindow* native = window.window()->windowHandle()) QApplication::sendEvent(native, &close);
}

QMenu* OpenPopupMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

std::vector<QString> MenuEntries(const QMenu& menu) {
  std::vector<QString> entries;
  for (QAction* action : menu.actions()) {
    if (action->isVisible() && !action->isSeparator()) entries.push_back(ReadableText(*action));
  }
  return entries;
}

bool ChooseMenuEntry(QMenu& menu, const QString& text) {
  QAction* action = EntryOf(menu, text);
  // Only the first visible entry with the text is considered: if it is disabled, a later enabled
  // one of the same text isn't tried.
  if (!action || !action->isEnabled()) return false;
  const QRect place = menu.actionGeometry(action);
  if (place.isEmpty()) {
    // A menu not laid out yet (never shown) is chosen from by its keys instead.
    menu.setActiveAction(action);
    QTest::keyClick(&menu, Qt::Key_Return);
    return true;
  }
  QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, place.center());
  return true;
}

int CountModalWindows(const std::function<void()>& act, const std::function<void(QWidget&)>& answer) {
  TModalCounter counter(answer);
  act();
  // Runs while the counter still exists, so a window that act showed without waiting for it can be
  // answered too.
  QApplication::processEvents();
  return counter.count;
}

}  // namespace qv

#pragma once
// Input as a desktop user gives it, for window tests: events go to the widget under the point
// (or the focused one) through the application, so event filters, key previews and scroll
// areas see them as they would see a real mouse and keyboard. Never call a handler instead.
#include <functional>
#include <QPoint>
#include <QString>
#include <Qt>
#include <vector>

class QMenu;
class QWidget;

namespace qv {

// Shows window and waits until it is the active window, as a user's window is after it opens;
// false when it never becomes active.
bool ShowActive(QWidget& window);

// The deepest visible widget of window at pos (window coordinates); the window itself where
// no child is there.
QWidget& WidgetAt(QWidget& window, QPoint pos);

// A click, double-click or right-click at pos of widget (its own coordinates), delivered to
// the widget under that point. The right-click raises the context-menu event a window system
// raises for it, between the press and the release.
void UserClick(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void UserDoubleClick(QWidget& widget, QPoint pos);
void UserRightClick(QWidget& widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A key press and release on the focused widget (the active popup's, else the application's
// focus, else the active window); false when nothing would take it.
bool UserKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The menu key: its key press on the focused widget, then the keyboard context-menu event
// the window system raises for it there.
bool UserMenuKey();
// Typed text, character by character, each into the widget focused when its key comes; any
// character, umlauts too.
bool UserTypes(const QString& text);

// A click as the window system delivers it: to the window at the point, through its window
// handle, so a window that a modal window blocks does not get it, as on a screen.
void SystemClick(QWidget& widget, QPoint pos);

// The close button of the window's title bar: the close request the window system gives the
// native window, which asks the widget and hides it when the widget agrees.
void UserCloseWindow(QWidget& window);

// The popup menu open now, or null.
QMenu* OpenPopupMenu();
// The visible entries of a menu as the user reads them: no '&', no separators, no tab part.
std::vector<QString> MenuEntries(const QMenu& menu);
// Clicks the visible, enabled entry of that text (as MenuEntries gives it); false when none.
bool ChooseMenuEntry(QMenu& menu, const QString& text);

// Counts every modal window shown while act runs (a nested event loop included) and hands
// each one to answer, which must close it, once it is up and active.
int CountModalWindows(const std::function<void()>& act, const std::function<void(QWidget&)>& answer);

}  // namespace qv

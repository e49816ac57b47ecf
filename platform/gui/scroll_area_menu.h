#pragma once
// The popup menu of a scroll area (a grid, a list, a web page view), asked for as a desktop user
// asks: a right-click in its viewport opens it at the mouse, the menu key on the focused area at
// the point KeyboardAt gives (viewport coordinates: the active cell, the current item). The
// request is taken on the scroll area itself, which receives its viewport's context-menu
// events: a request asked for on the viewport never arrives.
#include <functional>

#include <QPoint>

class QAbstractItemView;
class QAbstractScrollArea;

namespace qv {

void WatchScrollAreaMenu(QAbstractScrollArea& Area, std::function<QPoint()> KeyboardAt,
                         std::function<void(QPoint Global)> Requested);

// The menu key's point of an item view: inside its current item; the top left + 4 without one
// in sight.
QPoint CurrentItemPoint(const QAbstractItemView& View);

}  // namespace qv

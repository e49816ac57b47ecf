#pragma once
// What a window that draws its own frame needs of the window system: no frame of the system's,
// its outer bounds in screen pixels, and a shape (window region) that cuts its corners round.
#include "foundation/base/geometry.h"

#include <QRegion>

class QWidget;

namespace qv {

// A top-level window without the system's frame and title bar; its bounds are its outer bounds.
void MakeFrameless(QWidget& window);

// Left, top, right and bottom of the window in screen pixels.
TRect WindowBounds(const QWidget& window);
// One change of position and size; a size below 1 pixel becomes 1.
void SetWindowBounds(QWidget& window, int left, int top, int width, int height);

// The platform's rounded rectangle region: from (left, top) to (right, bottom), the right and
// bottom edge excluded, each corner cut by an ellipse of cornerWidth x cornerHeight; a plain
// rectangle when either is below 2.
QRegion RoundRectRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
// The window shows only inside region (window pixels); with redraw it is painted again at once.
void SetWindowRegion(QWidget& window, const QRegion& region, bool redraw);

}  // namespace qv

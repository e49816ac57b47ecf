#pragma once
// The outline of a bell, as the alarm and reminder pictures draw it in their own sizes.
#include <QPainterPath>
#include <QRectF>

namespace qv {

// The rim runs along Body's bottom edge, the crown tops its middle; the sides flare out over
// the lowest Flare pixels, and the crown's shoulders lie Shoulder pixels below its top.
QPainterPath BellOutline(const QRectF& Body, double Flare, double Shoulder = 0);

}  // namespace qv

/*
 * Builds the bell from two mirrored curves that meet at the crown, closed by a straight rim.
 */
#include "platform/gui/bell_outline.h"

namespace qv {

QPainterPath BellOutline(const QRectF& Body, double Flare, double Shoulder) {
  const double shoulder = Body.top() + Shoulder, neck = Body.bottom() - Flare;
  QPainterPath bell;
  bell.moveTo(Body.bottomLeft());
  // With Shoulder 0 the curve arrives level at the top.
  bell.cubicTo(Body.left() + Flare, neck, Body.left() + Flare / 2, shoulder, Body.center().x(), Body.top());
  bell.cubicTo(Body.right() - Flare / 2, shoulder, Body.right() - Flare, neck, Body.right(), Body.bottom());
  bell.closeSubpath();
  return bell;
}

}  // namespace qv

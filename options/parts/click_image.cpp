/*
 * Runs OnClick when the left button is released inside the label, so dragging off cancels.
 */
#include "options/parts/click_image.h"

#include <QMouseEvent>

namespace qv {

void TClickImage::mouseReleaseEvent(QMouseEvent* Event) {
  QLabel::mouseReleaseEvent(Event);
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
}

}  // namespace qv

/*
 * Lends Draw an antialiasing painter over a fresh bitmap and returns the picture.
 */
#include "options/parts/page_icon.h"

namespace qv {

QImage DrawPageIcon(const std::function<void(QPainter& Painter)>& Draw) {
  QImage icon(32, 32, QImage::Format_RGB32);
  // QImage leaves new pixels uninitialised.
  icon.fill(Qt::white);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter);
  return icon;
}

}  // namespace qv

/*
 * Works through the window's palette: the picture becomes a texture brush, which repeats, and
 * auto-fill makes Qt paint it before the window's own painting.
 */
#include "tvcard/setup/skin/skin_background.h"

#include <QBrush>
#include <QPalette>
#include <QWidget>

namespace qv {

void ApplySkinBackground(QWidget& window, const CSkin& skin) {
  const TBitmap* background = skin.GetBitmap("DialogBackground");
  if (background == nullptr) return;
  QPalette palette = window.palette();
  palette.setBrush(QPalette::Window, QBrush(background->Image()));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
}

}  // namespace qv

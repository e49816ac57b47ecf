#include "tvcard/setup/dialog/dialog_units.h"

#include <QFontMetrics>

namespace qv {

TDialogUnits::TDialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average width of the 52 letters, rounded as the platform rounds it.
  baseX_ = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  baseY_ = metrics.height();
}

}  // namespace qv

/*
 * Sets each button's width from its caption as measured in that button's own font and keeps its
 * height; a caption 50 pixels wide gives 16 + 12 + 50 + 12 = 90.
 */
#include "ui/buttons/fit_check_buttons.h"

#include <QFontMetrics>

#include "platform/gui/font.h"
#include "ui/buttons/speed_button97.h"

namespace qv {

void FitCheckButtons(std::initializer_list<TSpeedButton97*> Buttons) {
  constexpr int GlyphWidth = 16, Gap = 12;
  for (TSpeedButton97* button : Buttons) {
    const QFontMetrics metrics(ToQFont(button->Font()));
    QString caption = QString::fromStdString(button->Caption());
    caption.remove(QChar('&'));
    button->resize(GlyphWidth + Gap + metrics.horizontalAdvance(caption) + Gap, button->height());
  }
}

}  // namespace qv

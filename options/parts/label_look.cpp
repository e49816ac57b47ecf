/*
 * Sets a label's font, and its text colour through the palette, since a QFont holds none.
 */
#include "options/parts/label_look.h"

#include "platform/gui/qt_color.h"

namespace qv {

void SetLabelFont(QLabel* Label, const TFont& Font) {
  Label->setFont(ToQFont(Font));
  QPalette palette = Label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(Font.Color));
  Label->setPalette(palette);
}

}  // namespace qv

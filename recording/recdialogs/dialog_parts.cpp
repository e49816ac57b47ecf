/*
 * Builds the labels and buttons of the recording dialogs with one common look and recolours single
 * controls through their palettes. A text number is stored as a property on the control, where the
 * translation finds it.
 */
#include "recording/recdialogs/dialog_parts.h"

#include <QLineEdit>

#include "foundation/gui/translate_components.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"

namespace qv {

QLabel* NewDialogLabel(QWidget* Parent, const char* Name, std::int32_t Tag) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TranslucentBackground);
  if (Tag) label->setProperty(TagProperty, Tag);
  return label;
}

TSpeedButton97* NewDialogButton(QWidget* Parent, const char* Name, std::int32_t Tag, const char* Caption) {
  auto* button = new TSpeedButton97(Parent);
  button->setObjectName(Name);
  if (Tag) button->setProperty(TagProperty, Tag);
  button->SetCaption(Caption);
  button->SetOpaque(false);
  button->SetLayout(TExtendedButtonLayout::blGlyphBehind);
  button->SetNumGlyphs(5);
  button->SetNumGlyphsOvl(5);
  button->SetStrechedGlyph(true);
  return button;
}

void SetControlColor(QWidget& Control, QPalette::ColorRole Role, TColor Color) {
  // The palette is copied, changed in one role and set back, so the control's other colours stay
  // as they are.
  QPalette palette = Control.palette();
  palette.setColor(Role, ToQColor(Color));
  Control.setPalette(palette);
}

void SetFieldTextColor(QWidget& Field, TColor Color) {
  SetControlColor(Field, QPalette::Text, Color);
  // Fields without an edit line inside, such as a line edit itself, are done after the first call.
  if (auto* line = Field.findChild<QLineEdit*>()) SetControlColor(*line, QPalette::Text, Color);
}

}  // namespace qv

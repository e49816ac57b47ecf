#include "ui/buttons/new_controls.h"

#include "ui/buttons/speed_button97.h"

namespace qv {

TSpeedButton97* NewSkinnedButton(QWidget* Parent, const char* Name, std::int32_t Tag) {
  auto* button = NewNamed<TSpeedButton97>(Parent, Name);
  if (Tag) button->setProperty("tag", Tag);
  button->SetOpaque(false);
  button->SetLayout(TExtendedButtonLayout::blGlyphBehind);
  button->SetNumGlyphs(5);
  button->SetNumGlyphsOvl(5);
  button->SetStrechedGlyph(true);
  return button;
}

}  // namespace qv

#include "ui/buttons/new_controls.h"

#include "ui/buttons/speed_button97.h"

namespace qv {

TSpeedButton97* NewSkinnedButton(QWidget* Parent, const char* Name, std::int32_t Tag) {
  auto* button = NewNamed<TSpeedButton97>(Parent, Name);
  if (Tag) button->setProperty("tag", Tag);
  button->PrepareForSkin();
  return button;
}

}  // namespace qv

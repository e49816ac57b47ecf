/*
 * Both builders create, name and tag the button through NewTaggedButton and differ only in the
 * look they set afterwards; a given Parent owns the button by Qt's rules.
 */
#include "ui/buttons/new_controls.h"

#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

TSpeedButton97* NewTaggedButton(QWidget* Parent, const char* Name, std::int32_t Tag) {
  auto* button = NewNamed<TSpeedButton97>(Parent, Name);
  // Without a tag the property stays unset; reading it gives an invalid QVariant.
  if (Tag) button->setProperty("tag", Tag);
  return button;
}

}  // namespace

TSpeedButton97* NewSkinnedButton(QWidget* Parent, const char* Name, std::int32_t Tag) {
  TSpeedButton97* button = NewTaggedButton(Parent, Name, Tag);
  button->PrepareForSkin();
  return button;
}

TSpeedButton97* NewFaceButton(QWidget* Parent, const char* Name, std::int32_t Tag) {
  TSpeedButton97* button = NewTaggedButton(Parent, Name, Tag);
  button->SetOpaque(false);
  button->SetMemoralStyle(TMemoralStyle::msXP);
  return button;
}

}  // namespace qv

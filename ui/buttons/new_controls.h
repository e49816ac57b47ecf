#pragma once
// Controls built in code: each carries its form name (the object name that skins, translation
// and tests look up), and the program's skinned push button its usual look.
#include <cstdint>

#include <QWidget>

namespace qv {

class TSpeedButton97;

template <typename TControl>
TControl* NewNamed(QWidget* Parent, const char* Name) {
  auto* control = new TControl(Parent);
  control->setObjectName(Name);
  return control;
}

// Not opaque, its five glyph cells stretched behind the caption; Tag (when not 0) is the
// caption's text number.
TSpeedButton97* NewSkinnedButton(QWidget* Parent, const char* Name, std::int32_t Tag);
// A button the skin does not dress: its own rounded face over its whole area, in the colours
// the base window gives every button.
TSpeedButton97* NewFaceButton(QWidget* Parent, const char* Name, std::int32_t Tag);

}  // namespace qv

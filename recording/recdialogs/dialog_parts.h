#pragma once
// The controls both recording dialogs build alike: labels and buttons with their text numbers,
// and a colour set on a control's palette.
#include <cstdint>

#include <QLabel>
#include <QPalette>

#include "foundation/graphics/color.h"

namespace qv {

class TSpeedButton97;

inline constexpr std::int32_t OkButtonText = 114010500;
inline constexpr std::int32_t CancelButtonText = 114010501;

// A plain-text, transparent label; Tag 0 keeps its text out of the translation.
QLabel* NewDialogLabel(QWidget* Parent, const char* Name, std::int32_t Tag = 0);
// A flat button with a caption ("&" before the accelerator) for the text number Tag (0: none).
TSpeedButton97* NewDialogButton(QWidget* Parent, const char* Name, std::int32_t Tag, const char* Caption);
void SetControlColor(QWidget& Control, QPalette::ColorRole Role, TColor Color);
// The colour a field's text is painted in; a spin box paints it with its edit line, which the
// skin gives a palette of its own.
void SetFieldTextColor(QWidget& Field, TColor Color);

}  // namespace qv

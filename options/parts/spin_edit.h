#pragma once
// The number fields of the option windows.
#include <QRect>
#include <QSpinBox>

namespace qv {

// A named number field from Min to Max showing Start, placed at Bounds.
QSpinBox* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Start, QRect Bounds);

}  // namespace qv

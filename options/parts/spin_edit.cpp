/*
 * Builds a spin box owned by its Qt parent.
 */
#include "options/parts/spin_edit.h"

namespace qv {

QSpinBox* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Start, QRect Bounds) {
  auto* edit = new QSpinBox(Parent);
  edit->setObjectName(Name);
  edit->setRange(Min, Max);
  // After the range: the default 0 to 99 would clamp a Start of 150.
  edit->setValue(Start);
  edit->setGeometry(Bounds);
  return edit;
}

}  // namespace qv

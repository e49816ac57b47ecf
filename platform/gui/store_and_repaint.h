#pragma once
// The usual property setter of a control: store the value when it differs and repaint.
#include <QWidget>

namespace qv {

template <typename T>
void StoreAndRepaint(QWidget& widget, T& field, const T& value) {
  if (field == value) return;
  field = value;
  widget.update();
}

}  // namespace qv

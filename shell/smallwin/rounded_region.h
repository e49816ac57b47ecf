#pragma once
// The window shape of the small borderless windows: a rounded rectangle over the whole window.
class QWidget;

namespace qv {

void SetRoundedRegion(QWidget& window, int radius);

}  // namespace qv

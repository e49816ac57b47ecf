#pragma once
// Where the dialogs of the first start open: centred over a rectangle (their owner, or the
// screen), and inside the work area of the monitor they then lie on, so that a screen smaller
// than the dialog still shows its top left corner with the title bar.
#include <QWidget>

#include "foundation/base/geometry.h"

namespace qv {

// The work area of the primary monitor; empty without monitors.
TRect PrimaryWorkArea();

// Moves the window (its outer bounds) to the centre of Around, then inside the work area.
void PlaceCentred(QWidget& Window, const TRect& Around);

}  // namespace qv

#pragma once
// A label's font with its colour, as the windows' designs give them.
#include <QLabel>

#include "platform/gui/font.h"

namespace qv {

void SetLabelFont(QLabel* Label, const TFont& Font);

}  // namespace qv

#pragma once
// The set-up dialogs' background: the skin bitmap "DialogBackground" tiled over the window;
// without it the window keeps the system's background.
#include "tvcard/setup/skin/skin.h"

class QWidget;

namespace qv {

void ApplySkinBackground(QWidget& window, const CSkin& skin);

}  // namespace qv

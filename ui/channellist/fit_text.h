#pragma once
// Shortening a text with "..." to the room it is drawn in.
#include "platform/gui/canvas.h"

#include <string>

namespace qv {

// The text as it is when it fits both room and maxWidth; else characters come off its end
// until the text with "..." fits room and the text alone fits maxWidth (or it is empty), and
// "..." is appended. Widths are measured in the canvas font.
std::string FitText(TCanvas& canvas, const std::string& text, int room, int maxWidth);

}  // namespace qv

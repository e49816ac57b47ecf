#pragma once
// Making a text fit its room by changing the canvas font step by step.
#include "platform/gui/canvas.h"

#include <initializer_list>
#include <string>

namespace qv {

using TFontStep = void (*)(TFont& font);

// Takes the steps in order, each only while the text is still wider than room in the canvas
// font; the font stays as the last step taken left it.
void NarrowFontToFit(TCanvas& canvas, const std::string& text, int room, std::initializer_list<TFontStep> steps);

}  // namespace qv

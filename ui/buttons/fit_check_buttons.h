#pragma once
// Option buttons with the skin's check glyph: the button centres its caption in the room beside
// the glyph, so a button wider than glyph and caption leaves a gap that grows with its width.
#include <initializer_list>

namespace qv {

class TSpeedButton97;

// Option buttons as wide as the glyph and their caption, so that the caption sits right next to
// the glyph, the same gap on every button; after every change of the captions.
void FitCheckButtons(std::initializer_list<TSpeedButton97*> Buttons);

}  // namespace qv

#pragma once
// The pictures of the switches (reminder alarm, hand mode, week calendar, genre window) in the
// main window's top bar and of the alarm switch in the reminder bar: drawn, five cells in a row
// as the skinned button takes them (up, disabled, pressed, down, hover), on a key colour the
// button leaves out.
#include <cstdint>

#include "foundation/graphics/color.h"

namespace qv {

class TBitmap;

enum class TSwitchGlyph : std::uint8_t { Alarm, Hand, Week, Genres };

inline constexpr int SwitchGlyphSize = 20;

// Fills strip (5 x SwitchGlyphSize wide) with the switch's picture in colour, greyed when
// disabled.
void DrawSwitchGlyph(TBitmap& strip, TSwitchGlyph kind, TColor colour);

}  // namespace qv

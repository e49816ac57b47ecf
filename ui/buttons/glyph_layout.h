#pragma once
// Where the flat button puts its pieces: the press offset, the state cell of a glyph strip and
// the positions of the main glyph, the overlay glyph and the caption.
#include "platform/gui/rect_size.h"

namespace qv {

enum class TExtendedButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphBehind };

// The button's state as painting sees it. pressed: the left mouse button went down on it and
// is not up yet; mouseOver: it is the hot button, enabled, in the active application.
struct TButtonState {
  bool enabled = true;
  bool down = false;
  bool pressed = false;
  bool mouseOver = false;
  bool HeldDown() const { return pressed && mouseOver; }
};

// (2, 2) down and held, (1, 1) down or held, else (0, 0); always (0, 0) without the offset.
TPoint PressOffset(const TButtonState& state, bool moveOffsetIfDown);

// The cell of a strip of `cells` cells: 1 disabled, 2 held down, 3 down, 4 hot, else 0 normal,
// each only when the strip has that many cells.
int StateCell(const TButtonState& state, int cells);

struct TGlyphLayoutInput {
  TSize client;           // the button's size
  TPoint offset;          // press offset
  TSize text;             // the caption's measured size, (0, 0) without a caption
  TExtendedButtonLayout layout = TExtendedButtonLayout::blGlyphLeft;
  int margin = -1;
  int spacing = 4;
  TSize mainCell;         // main glyph cell, (0, 0) without one
  TSize overlayCell;      // overlay glyph cell
  bool stretchedGlyph = false;
};

struct TGlyphLayout {
  TPoint mainGlyph;
  TPoint overlayGlyph;
  TRect text;
};

// The platform speed button's rules applied to the overlay glyph; the main glyph is centred (at
// x 0 when stretched); blGlyphBehind centres everything. Margin -1 spreads the free space: with
// spacing -1 too in three equal gaps. Spacing -1 alone centres the caption in the rest.
TGlyphLayout CalcGlyphLayout(const TGlyphLayoutInput& in);

}  // namespace qv

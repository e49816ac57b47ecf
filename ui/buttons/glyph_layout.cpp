/*
 * Turns a button's state and sizes into a press offset, a strip cell and drawing positions by
 * integer arithmetic, with nothing stored between calls. The press offset enters CalcGlyphLayout
 * through its input and is added last, so glyphs and caption move together.
 */
#include "ui/buttons/glyph_layout.h"

namespace qv {

TPoint PressOffset(const TButtonState& state, bool moveOffsetIfDown) {
  if (!moveOffsetIfDown) return {0, 0};
  if (state.down && state.HeldDown()) return {2, 2};
  if (state.down || state.HeldDown()) return {1, 1};
  return {0, 0};
}

int StateCell(const TButtonState& state, int cells) {
  if (!state.enabled && cells >= 2) return 1;
  // A button both down and held skips this cell: it takes cell 3, or cell 0 when the strip has
  // only three.
  if (!state.down && state.HeldDown() && cells >= 3) return 2;
  if (state.down && cells >= 4) return 3;
  if (!state.down && state.mouseOver && cells >= 5) return 4;
  return 0;
}

TGlyphLayout CalcGlyphLayout(const TGlyphLayoutInput& in) {
  const int w = in.client.cx, h = in.client.cy;
  const TSize g = in.overlayCell, s = in.text;
  TPoint main{(w - in.mainCell.cx + 1) / 2, (h - in.mainCell.cy + 1) / 2};
  TPoint glyph{(w - g.cx + 1) / 2, (h - g.cy + 1) / 2};
  TPoint text{(w - s.cx + 1) / 2, (h - s.cy + 1) / 2};

  const bool vertical =
      in.layout == TExtendedButtonLayout::blGlyphTop || in.layout == TExtendedButtonLayout::blGlyphBottom;
  int margin = in.margin;
  int spacing = s.cx == 0 || g.cx == 0 ? -1 : in.spacing;
  if (margin == -1) {
    if (spacing == -1) {
      // Width 100, glyph 16 and text 54 leave 30, so margin and spacing are both 10: the glyph
      // starts at 10, the text at 36.
      margin = vertical ? (h - (g.cy + s.cy)) / 3 : (w - (g.cx + s.cx)) / 3;
      spacing = margin;
    } else {
      margin = vertical ? (h - (g.cy + spacing + s.cy) + 1) / 2 : (w - (g.cx + spacing + s.cx) + 1) / 2;
    }
  } else if (spacing == -1) {
    // With width 100, margin 4, glyph 16 and text 40 the spacing is (100 - 20) / 2 - 40 / 2 = 20,
    // so the text has 20 pixels on either side.
    spacing = vertical ? (h - (margin + g.cy) - s.cy) / 2 : (w - (margin + g.cx) - s.cx) / 2;
  }

  switch (in.layout) {
    case TExtendedButtonLayout::blGlyphLeft:
      glyph.X = margin;
      text.X = glyph.X + g.cx + spacing;
      break;
    case TExtendedButtonLayout::blGlyphRight:
      glyph.X = w - margin - g.cx;
      text.X = glyph.X - spacing - s.cx;
      break;
    case TExtendedButtonLayout::blGlyphTop:
      glyph.Y = margin;
      text.Y = glyph.Y + g.cy + spacing;
      break;
    case TExtendedButtonLayout::blGlyphBottom:
      glyph.Y = h - margin - g.cy;
      text.Y = glyph.Y - spacing - s.cy;
      break;
    case TExtendedButtonLayout::blGlyphBehind:
      break;
  }
  if (in.stretchedGlyph) main.X = 0;

  const TPoint o = in.offset;
  return {{main.X + o.X, main.Y + o.Y},
          {glyph.X + o.X, glyph.Y + o.Y},
          {text.X + o.X, text.Y + o.Y, text.X + o.X + s.cx, text.Y + o.Y + s.cy}};
}

}  // namespace qv

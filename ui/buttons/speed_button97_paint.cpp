// The flat button's painting: face, embossed caption, glyphs, caption and bevel, from scratch
// at every paint (nothing is cached).
#include "ui/buttons/speed_button97.h"

#include "foundation/graphics/color_math.h"
#include "foundation/graphics/picture_stream.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_gradient.h"
#include "ui/buttons/adjust_luma.h"

#include <algorithm>
#include <optional>

namespace qv {
namespace {

constexpr int XPCorner = 7;

TRect Offset(const TRect& r, TPoint o) { return {r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y}; }
TRect Inflate(const TRect& r, int d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

// Draws one text at an angle and puts the font's previous escapement back, so later text is not
// turned too. The angle counts tenths of a degree: 900 is a quarter turn.
void TextOutAngle(TCanvas& canvas, int x, int y, const std::string& text, int angle) {
  const int previous = canvas.Font.Escapement;
  canvas.Font.Escapement = static_cast<std::int16_t>(angle);
  canvas.TextOut(x, y, text);
  canvas.Font.Escapement = previous;
}

std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}

// A glyph strip and the size of one of its cells.
struct TStrip {
  // Not owned: it points at a bitmap member of the button and is used only within one paint.
  const TBitmap* bitmap = nullptr;
  int cells = 1;
  TSize Cell() const {
    // A cell count of 0 or less, which SetNumGlyphs accepts, must not reach the division below.
    if (!bitmap || cells <= 0) return {0, 0};
    return {bitmap->Width() / cells, bitmap->Height()};
  }
  bool Drawable() const { return bitmap && bitmap->Width() > 0 && bitmap->Height() > 0 && cells > 0; }
};

// The main glyph decoded from a short-name picture stream; empty when it does not decode.
void DecodeGlyph(TMemoryStream& stream, TBitmap& into) {
  // The stream may stand anywhere after earlier use, so reading starts from its beginning.
  stream.SetPosition(0);
  TExtPicture picture;
  try {
    ReadShortPictureStream(&picture, &stream);
  } catch (const EReadError&) {
    // The target is left as it was, here a fresh empty bitmap, which Drawable() then rejects.
    return;
  }
  if (!picture.Pixels().Empty()) into.Assign(picture.Pixels());
}

void DrawXPFace(TCanvas& canvas, TRect& r, TColor color, TColor color1, TColor color2, TColor frame,
                const TButtonState& state) {
  // The gradient is inset by 2 to leave room for the frame; r is widened again below, so the
  // caller gets its rectangle back unchanged.
  r = Inflate(r, -2);
  TColor a = color1 == clNone ? BlendColors(color, clWhite, 70) : color1;
  TColor m = color;
  TColor b = color2 == clNone ? BlendColors(color, clBlack, 8) : color2;
  // Pressing darkens the top and middle colours but lightens the bottom one, which flattens or
  // turns round the shading. The hot tint below is applied on top of this, so a held button gets
  // both.
  if (state.down || state.HeldDown()) {
    a = BlendColors(a, clBlack, 20);
    m = BlendColors(m, clBlack, 10);
    b = BlendColors(b, clWhite, 20);
  }
  if (state.enabled && state.mouseOver) {
    a = BlendColors(a, clWhite, 25);
    m = BlendColors(m, clWhite, 20);
    b = BlendColors(b, clWhite, 15);
  } else if (!state.enabled) {
    a = BlendColors(a, clBlack, 5);
    m = BlendColors(m, clBlack, 4);
    b = BlendColors(b, clBlack, 8);
  }
  // The split lies at two thirds of the far coordinate, not of the extent.
  if (RectWidth(r) >= RectHeight(r)) {
    // Both gradients meet here in colour m. For a button 24 high the inset r.Bottom is 22, and 22
    // / 3 * 2 gives 14 in integer arithmetic.
    const int split = (r.Bottom / 3) * 2;
    DrawGradient(canvas, r.Left, r.Top, r.Right, split, a, m, false);
    DrawGradient(canvas, r.Left, split, r.Right, r.Bottom, m, b, false);
  } else {
    const int split = (r.Right / 3) * 2;
    DrawGradient(canvas, r.Left, r.Top, split, r.Bottom, a, m, true);
    DrawGradient(canvas, split, r.Top, r.Right, r.Bottom, m, b, true);
  }
  r = Inflate(r, 2);
  canvas.Pen.Width = 1;
  // With a clear brush RoundRect draws only the outline and leaves the gradient visible.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = BlendColors(BlendColors(color, clWhite, 40), clBlack, 30);
  canvas.RoundRect(r, XPCorner, XPCorner);
  if (state.mouseOver) {
    // Here a already carries the pressed and hot tints, so the hot frame follows the face's state.
    canvas.Pen.Color = BlendColors(a, frame == clNone ? XPFrameDefault : frame, 55);
    canvas.Pen.Width = 3;
    canvas.RoundRect(Inflate(r, -2), 5, 5);
    canvas.Pen.Width = 1;
  }
}

}  // namespace

void TSpeedButton97::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  const TButtonState state = State();
  const int width = this->width(), height = this->height();
  TRect r{0, 0, width, height};
  if (opaque_) {
    canvas.Brush.Color = color_;
    canvas.FillRect(r);
  }
  canvas.Font = font_;

  const TPoint o = PressOffset(state, moveOffsetIfDown_);
  TStrip main, overlay;
  // With a stream, the decoded picture is the main glyph and glyph_ the overlay. Without one,
  // glyph_ takes a single role: main when stretched, overlay otherwise.
  if (extMemGlyph_) {
    // emplace fills the optional even when decoding fails, so a bad stream is tried once and not
    // at every paint; SetExtMemGlyph resets it.
    if (!extGlyph_) DecodeGlyph(*extMemGlyph_, extGlyph_.emplace());
    main.bitmap = &*extGlyph_;
    overlay.bitmap = &glyph_;
  } else if (strechedGlyph_) {
    main.bitmap = &glyph_;
  } else {
    overlay.bitmap = &glyph_;
  }
  // The corrected value is stored back without a repaint, as this paint already uses it.
  numGlyphsOvl_ = std::max(numGlyphsOvl_, 1);
  main.cells = numGlyphs_;
  overlay.cells = numGlyphsOvl_;

  const std::string caption = Caption();
  TSize textSize{0, 0};
  if (!caption.empty()) {
    // DT_CALCRECT draws nothing and writes the needed size into measured. An empty caption skips
    // this and keeps (0, 0), which CalcGlyphLayout takes as no caption.
    TRect measured{0, 0, width, 0};
    canvas.DrawText(caption, measured, DT_CALCRECT);
    textSize = {RectWidth(measured), RectHeight(measured)};
  }
  const TGlyphLayout layout = CalcGlyphLayout(
      {{width, height}, o, textSize, layout_, margin_, spacing_, main.Cell(), overlay.Cell(), strechedGlyph_});

  switch (memoralStyle_) {
    case TMemoralStyle::msSimple:
      r = Offset(r, o);
      break;
    case TMemoralStyle::msPiped:
    case TMemoralStyle::msGradient:
      if (strechedGlyph_) break;
      r = Offset(r, o);
      // Piped shades across the short side, gradient along the long side.
      DrawGradientRect(canvas, r, color1_, color2_, (width > height) != (memoralStyle_ == TMemoralStyle::msPiped));
      break;
    case TMemoralStyle::msXP:
      // A stretched strip serves as the face itself, so the XP face is left out, as are the
      // gradients above.
      if (!strechedGlyph_) DrawXPFace(canvas, r, color_, color1_, color2_, colorXPFrame_, state);
      break;
  }

  if (!memoralCaption_.empty()) {
    canvas.TextAlign = TA_CENTER;
    canvas.Font.Name = "Arial";
    canvas.Font.SetSize(13);
    canvas.Font.Style = fsBold;
    const int h = canvas.TextHeight("A");
    // The embossed look comes from drawing the caption twice, the light copy one pixel to the left
    // and the shadow copy over it.
    const TColor light = BlendColors(color_, font_.Color, 40), shadow = BlendColors(color_, clBtnShadow, 20);
    if (memoralCaptionStyle_ == TMemoralCaptionStyle::mcVert) {
      canvas.Font.Color = light;
      TextOutAngle(canvas, (r.Right - h) / 2 - 1 + o.X, r.Bottom / 2 + o.Y, memoralCaption_, 900);
      canvas.Font.Color = shadow;
      TextOutAngle(canvas, (r.Right - h) / 2 + o.X, r.Bottom / 2 + o.Y, memoralCaption_, 900);
    } else {
      canvas.Font.Color = light;
      canvas.TextOut(r.Right / 2 - 1 + o.X, (r.Bottom - h) / 2 + o.Y, memoralCaption_);
      canvas.Font.Color = shadow;
      canvas.TextOut(r.Right / 2 + o.X, (r.Bottom - h) / 2 + o.Y, memoralCaption_);
    }
    // Alignment belongs to the canvas and not to the font, so restoring font_ below would not
    // reset it.
    canvas.TextAlign = TA_LEFT;
    r = Offset(r, o);
  }
  canvas.Font = font_;

  if (main.Drawable()) {
    const int c = main.bitmap->Width() / main.cells, third = c / 3;
    const int left = StateCell(state, main.cells) * c, h = main.bitmap->Height();
    if (strechedGlyph_) {
      // A button narrower than the cell's outer parts gets the left and right edge of the cell
      // side by side: else the right part would cover the left edge and its key pixel.
      const int leftPart = std::min(third, width / 2), rightPart = std::min(c - 2 * third, width - leftPart);
      TBitmap work(width, h);
      work.Canvas().CopyRect({0, 0, leftPart, h}, *main.bitmap, {left, 0, left + leftPart, h});
      // Only the middle is stretched. A cell 50 wide has thirds of 16 and a right part of 18; on a
      // button 100 wide the middle fills 16 to 84, then the right part, drawn last, covers 82 to
      // 100.
      work.Canvas().CopyRect({third, 0, width - third, h}, *main.bitmap, {left + third, 0, left + 2 * third, h});
      work.Canvas().CopyRect({width - rightPart, 0, width, h}, *main.bitmap, {left + c - rightPart, 0, left + c, h});
      work.Transparent = transparentBitmap_;
      // The strip keeps its own height; the layout centres it vertically.
      canvas.Draw(layout.mainGlyph.X, layout.mainGlyph.Y, work);
    } else {
      TBitmap work(c, h);
      work.Canvas().CopyRect({0, 0, c, h}, *main.bitmap, {left, 0, left + c, h});
      work.Transparent = transparentBitmap_;
      canvas.Draw(0, layout.mainGlyph.Y, work);
    }
  }
  // Drawn after the main glyph, so the overlay lies on top of it.
  if (overlay.Drawable()) {
    const int c = overlay.bitmap->Width() / overlay.cells, h = overlay.bitmap->Height();
    const int left = StateCell(state, overlay.cells) * c;
    TBitmap work(c, h);
    work.Canvas().CopyRect({0, 0, c, h}, *overlay.bitmap, {left, 0, left + c, h});
    work.Transparent = transparentBitmap_;
    canvas.Draw(layout.overlayGlyph.X, layout.overlayGlyph.Y, work);
  }

  canvas.Brush.Style = TBrushStyle::bsClear;
  // For ulSelected a press counts even after the mouse has been dragged off, since pressed is
  // tested here and not HeldDown().
  const bool showUnderline = underlined_ == TUnderlined::ulEver ||
                             (underlined_ == TUnderlined::ulSelected && (state.mouseOver || state.pressed));
  // ulDontTouch keeps the underline of the font itself, whereas ulNever removes it.
  if (underlined_ != TUnderlined::ulDontTouch)
    canvas.Font.Style = showUnderline ? (canvas.Font.Style | fsUnderline) : (canvas.Font.Style & ~fsUnderline);
  // Unlike HeldDown(), this does not ask whether the application is active. Disabled buttons are
  // sorted out first in both branches below.
  const bool pressedLook = fontColPressed_ != clNone && (state.down || (state.pressed && HotButton() == this));
  if (textRotation_ != 0) {
    canvas.TextAlign = TA_CENTER;
    if (!state.enabled)
      canvas.Font.Color = clBtnHighlight;
    else if (pressedLook)
      canvas.Font.Color = fontColPressed_;
    const int h = canvas.TextHeight("A");
    // TextOut gets the caption without its accelerator marks; DrawText below gets them. TA_CENTER
    // makes the x passed here the middle of the text.
    TextOutAngle(canvas, (r.Right - h) / 2, r.Bottom / 2, WithoutAmpersands(caption), textRotation_);
    canvas.TextAlign = TA_LEFT;
  } else {
    if (!state.enabled)
      canvas.Font.Color = BlendColors(clBtnHighlight, clBtnShadow, 50);
    else if (pressedLook)
      canvas.Font.Color = fontColPressed_;
    // DrawText takes a rectangle it may change, so it gets a copy of the constant layout.
    TRect text = layout.text;
    canvas.DrawText(caption, text, DT_CENTER | DT_WORDBREAK);
  }
  DrawBevel(canvas);
}

void TSpeedButton97::DrawBevel(TCanvas& canvas) {
  const TButtonState state = State();
  // pressed rather than HeldDown(): a beEver bevel stays sunken while the mouse is held down and
  // dragged off the button.
  const bool sunkenState = state.down || state.pressed;
  // Three outcomes: empty draws no bevel, true a raised one, false a sunken one. beNever leaves it
  // empty, as does beSelected without the mouse.
  std::optional<bool> raised;
  if (bevelstyle_ == TBeveled::beEver) raised = !sunkenState;
  if (bevelstyle_ == TBeveled::beSelected && state.mouseOver) raised = !sunkenState;
  if (!raised || memoralStyle_ == TMemoralStyle::msXP) return;
  // For a grey of 192, AdjustLuma first moves it to 127; level 120 leaves that as the dark edge,
  // and level 210 gives 127 + 90 * 128 / 120 = 223 as the light one.
  const TColor light = AdjustLuma(color_, 210), dark = AdjustLuma(color_, 120);
  const int w = width(), h = height();
  canvas.Pen.Width = 1;
  canvas.Pen.Color = *raised ? dark : light;
  canvas.MoveTo(0, h - 1);
  canvas.LineTo(w - 1, h - 1);
  // A line leaves out its end point, so going to -1 includes the top right pixel. The second pair
  // of lines stops short of that corner and starts one pixel above the bottom edge, so the two
  // colours do not overlap.
  canvas.LineTo(w - 1, -1);
  canvas.Pen.Color = *raised ? light : dark;
  canvas.MoveTo(0, h - 2);
  canvas.LineTo(0, 0);
  canvas.LineTo(w - 1, 0);
}

}  // namespace qv

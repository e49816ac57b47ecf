/*
 * Carries the skin's data over to what is on screen. Buttons and gradient panels are changed
 * through their public setters and paint themselves later, while list items are drawn at once on
 * the caller's canvas from three skin colours. Pictures are changed pixel by pixel and handed
 * back. The methods are const: they read the skin and change only what they are given.
 */
#include "ui/skin/skin_new.h"

#include <optional>

#include "foundation/graphics/color_math.h"
#include "platform/gui/canvas_gradient.h"
#include "platform/gui/screens.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"
#include "ui/skinfile/skin_transforms.h"

namespace qv {
namespace {

TPoint PrimaryScreenSize() {
  const std::vector<TMonitor> monitors = Screens().Monitors();
  if (monitors.empty()) return {};
  return {RectWidth(monitors.front().Bounds), RectHeight(monitors.front().Bounds)};
}

// An unset value leaves the style bit as it is, true sets it and false clears it. With bold
// already on, an unset Bold keeps it and a Bold of false removes it.
TFontStyles WithStyle(TFontStyles styles, TFontStyles style, std::optional<bool> on) {
  if (!on) return styles;
  return *on ? styles | style : styles & static_cast<TFontStyles>(~style);
}

// The look through the button's public properties, in the order the skin gives them.
void ApplySkinLook(TSpeedButton97& button, const TSkinButtonLook& look) {
  // Each side is resized with the other side's current value, so an entry that gives only a width
  // keeps the button's height.
  if (look.Width) button.resize(*look.Width, button.height());
  if (look.Height) button.resize(button.width(), *look.Height);
  if (look.Spacing) button.SetSpacing(*look.Spacing);
  if (look.Color) button.SetColor(*look.Color);
  // The font is edited as a copy and set once further down, so a style or colour the entry leaves
  // out stays the button's own. Size and name are replaced every time.
  TFont font = button.Font();
  font.Style = WithStyle(WithStyle(font.Style, fsBold, look.Bold), fsItalic, look.Italic);
  if (look.FontColor) font.Color = *look.FontColor;
  if (look.FontColPressed) button.SetFontColPressed(*look.FontColPressed);
  if (look.Layout) button.SetLayout(static_cast<TExtendedButtonLayout>(*look.Layout));
  button.SetNumGlyphs(look.NumGlyphs);
  font.SetSize(look.FontSize);
  font.Name = look.FontName;
  button.SetFont(font);
  button.SetTransparent(look.Transparent);
  button.SetTransparentBitmap(look.TransparentBitmap);
  button.SetMoveOffsetIfDown(look.MoveOffsetIfDown);
  button.SetOpaque(look.Opaque);
  button.SetBevelstyle(static_cast<TBeveled>(look.Bevelstyle));
  button.SetStrechedGlyph(look.StrechedGlyph);
  if (look.ExtMemGlyph) button.SetExtMemGlyph(std::make_unique<TMemoryStream>(*look.ExtMemGlyph));
}

}  // namespace

void TSkinNew::SkinButton(TSpeedButton97* button, std::string_view entryNames) const {
  if (!button) return;
  if (const TSkinObj* entry = FindSkinObj(entryNames)) ApplySkinLook(*button, SkinButtonLook(*entry, *this));
}

void TSkinNew::SkinGradient(TGradient* gradient) const {
  if (!gradient) return;
  gradient->SetColorBegin(ColGradientLight);
  gradient->SetColorEnd(ColGradientDark);
}

// The wider versions end in SkinGradient for each panel, so its null check covers them all and a
// null panel does not stop the others.
void TSkinNew::SkinGradients2(TGradient* g1, TGradient* g2) const {
  SkinGradient(g1);
  SkinGradient(g2);
}

void TSkinNew::SkinGradients3(TGradient* g1, TGradient* g2, TGradient* g3) const {
  SkinGradients2(g1, g2);
  SkinGradient(g3);
}

void TSkinNew::SkinGradients4(TGradient* g1, TGradient* g2, TGradient* g3, TGradient* g4) const {
  SkinGradients3(g1, g2, g3);
  SkinGradient(g4);
}

void TSkinNew::DrawItemBackground(TCanvas& canvas, const TRect& rect, bool highlight, TOwnerDrawState state) const {
  const bool selected = (state & odSelected) != 0;
  canvas.Brush.Color = ColGradientDark;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(rect);
  TColor from, to;
  // Highlighting picks the colour pair; selection changes only the end colour, so the left edge
  // looks the same either way.
  if (highlight) {
    from = BlendColors(ColGradientLight, ColBtnFrame, 3);
    to = AdjustColorSaturation(BlendColors(ColGradientLight, ColBtnFrame, selected ? 42 : 25), "-50%");
  } else {
    from = BlendColors(ColGradientLight, ColGradientDark, 10);
    to = selected ? BlendColors(ColGradientLight, ColBtnFrame, 30) : BlendColors(ColGradientDark, ColGradientLight, 10);
  }
  // The gradient leaves the first and last rows to the fill: in a rect of 100 by 20 at the origin,
  // rows 0 and 19 stay ColGradientDark.
  DrawGradient(canvas, rect.Left, rect.Top + 1, rect.Right - 1, rect.Bottom - 1, from, to, true);
  canvas.Brush.Style = TBrushStyle::bsClear;
}

void TSkinNew::DrawItemFrame(TCanvas& canvas, const TRect& rect, TOwnerDrawState state) const {
  // Set before the early return, so the brush ends clear for unselected items too.
  canvas.Brush.Style = TBrushStyle::bsClear;
  if ((state & odSelected) == 0) return;
  TColor outer;
  if (state & odFocused) {
    canvas.Pen.Color = AdjustColorSaturation(BlendColors(ColBtnFrame, ColGradientLight, 45), "-10%");
    canvas.Pen.Width = 2;
    // For a rect {0, 0, 100, 20} the inner frame is {1, 2, 99, 19}. It comes first, so the outer
    // frame is drawn over it where they meet.
    canvas.RoundRect({rect.Left + 1, rect.Top + 2, rect.Right - 1, rect.Bottom - 1}, 8, 8);
    outer = BlendColors(ColBtnFrame, clBlack, 40);
  } else {
    outer = AdjustColorSaturation(BlendColors(ColBtnFrame, ColGradientLight, 50), "-45%");
  }
  canvas.Pen.Color = outer;
  canvas.Pen.Width = 1;
  canvas.RoundRect(rect, 8, 8);
}

std::unique_ptr<TBitmap> TSkinNew::TransformPicture(std::unique_ptr<TBitmap> bitmap,
                                                    const std::vector<std::string>& transforms, bool& noStretchX,
                                                    bool& noStretchY) const {
  if (!bitmap || transforms.empty()) return bitmap;
  TPixelBuffer pixels = bitmap->ToPixelBuffer();
  TransformPixels(pixels, transforms, *this, PrimaryScreenSize(), noStretchX, noStretchY);
  // Assigning into the same bitmap, not a new one, is what lets its transparency settings outlive
  // the change of pixels.
  bitmap->Assign(pixels);
  return bitmap;
}

}  // namespace qv

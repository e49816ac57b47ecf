/*
 * Paints the option page list directly onto a canvas in the skin's colours. The ground and the
 * entries run their gradients in opposite directions. An entry is built in layers, gradient,
 * frame, picture and caption, so the order of the drawing calls decides what stays on top.
 */
#include "options/dialog/options_menu_paint.h"

#include <QPainter>

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/graphics/color_math.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas_gradient.h"
#include "ui/skinfile/skin_settings.h"

namespace qv {
namespace {

// The frame colour while no skin has set one.
constexpr TColor DefaultFrameColor = 14973774;

// The share of To is a whole percent, rounded down: step 50 of 191 gives 5000 / 191 = 26, the last
// step exactly 100. A list one column wide passes 0 steps and gets From instead of a division by
// zero.
TColor Mix(TColor From, TColor To, int Step, int Steps) {
  if (Steps <= 0) return From;
  return BlendColors(From, To, Step * 100 / Steps);
}

}  // namespace

void DrawOptionsMenuBackground(TCanvas& Canvas, const TSkinSettings& Skin, int Width, int Height) {
  for (int x = 0; x < Width; ++x) {
    Canvas.Pen.Color = Mix(Skin.ColGradientLight, Skin.ColGradientDark, x, Width - 1);
    Canvas.MoveTo(x, 0);
    Canvas.LineTo(x, Height);
  }
}

void DrawOptionsMenuItem(TCanvas& Canvas, const TSkinSettings& Skin, const TRect& Rect, const TMenuEntryLook& Entry) {
  DrawGradientRect(Canvas, Rect, Skin.ColGradientDark, Skin.ColGradientLight, true);
  if (Entry.Current) {
    const TColor frame = Skin.ColBtnFrame == clNone ? DefaultFrameColor : Skin.ColBtnFrame;
    // Percent blended away from the frame colour: 20 keeps the frame strong while the list has the
    // focus, 50 fades it.
    const int towards = Entry.ListFocused ? 20 : 50;
    // With a filled brush the frame would cover the gradient just drawn.
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Pen.Width = 2;
    Canvas.Pen.Color = BlendColors(frame, Skin.ColGradientLight, towards);
    Canvas.RoundRect({Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2}, 8, 8);
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = BlendColors(frame, Skin.ColGradientDark, towards);
    Canvas.RoundRect(Rect, 8, 8);
  }
  const int height = Rect.Bottom - Rect.Top;
  if (Entry.Glyph && !Entry.Glyph->isNull()) {
    TBitmap glyph(Entry.Glyph->width(), Entry.Glyph->height(), 24);
    {
      QPainter painter(&glyph.Image());
      painter.drawImage(0, 0, *Entry.Glyph);
    }
    // The tint goes into the local copy, so the caller's picture keeps its colours.
    if (!Entry.Enabled) {
      TPixelBuffer pixels = glyph.ToPixelBuffer();
      TintBitmap(pixels, Skin.ColGradientDark, 84);
      glyph.Assign(pixels);
    }
    glyph.Transparent = true;
    Canvas.Draw(Rect.Left + 9, Rect.Top + (height - glyph.Height()) / 2, glyph);
  }
  Canvas.Brush.Style = TBrushStyle::bsClear;
  Canvas.Font = TFont{.Name = "Arial", .Height = 0, .Color = Skin.ColTextStd};
  Canvas.Font.SetSize(11);
  if (!Entry.Enabled) Canvas.Font.Color = BlendColors(Skin.ColTextStd, Skin.ColWindows, 60);
  Canvas.TextOut(Rect.Left + 50, Rect.Top + (height - Canvas.TextHeight(Entry.Caption)) / 2, Entry.Caption);
}

}  // namespace qv

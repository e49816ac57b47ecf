/*
 * Holds the drawing steps from which a cell is put together; they take colours, grid and broadcast
 * from the TCellContext, so its colours must be worked out before they run. DrawCellBackground
 * comes first because it fills the area the others draw on. Several steps return the height or
 * width they used and leave it to the caller to advance its position. They change the canvas's
 * pen, brush and font as they go, so a caller should set what it needs rather than count on
 * earlier values.
 */
#include "grid/drawing/cell_routines.h"

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "grid/drawing/running_progress.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas_gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv {
namespace {

constexpr TColor RecordColors[] = {0x00FF6655, 0x00945400, 0x00550066};  // record states 1 to 3
constexpr TColor FavoriteColor = 0x000000FF;
constexpr TColor ReminderColor = 0x0032D6FA;
constexpr TColor ShadowColor = 0x00333333;
// Text colours above this get a dark shadow.
constexpr TColor ShadowThreshold = 0x00A0A0A0;

// The two colours are the ends of the badge's gradient. The dotted flag matters only when lines is
// set.
struct TBadgeStyle {
  const char* text;
  TColor from, to;
  bool lines, dotted;
};

// The badge of a genre code, none for codes without one.
const TBadgeStyle* BadgeOf(int genreCode) {
  // Static, so that the returned pointer stays valid after the call.
  static constexpr TBadgeStyle Serie{"Serie", 0x00000080, 0x0007D3F8, true, false};
  static constexpr TBadgeStyle Film{"Film", 0x00AB5221, 0x00EBB496, true, true};
  static constexpr TBadgeStyle Info{"Info", 0x00435343, 0x00FEEEEE, false, false};
  static constexpr int InfoCodes[] = {560, 562, 563, 564, 565, 567, 568, 570, 571, 572};
  // Integer division groups codes by hundreds: 215 / 100 is 2, so 200 to 299 are all "Serie". The
  // info codes are matched one by one because their hundred has gaps, such as 561 and 566.
  if (genreCode / 100 == 2) return &Serie;
  if (genreCode / 100 == 1) return &Film;
  if (std::find(std::begin(InfoCodes), std::end(InfoCodes), genreCode) != std::end(InfoCodes)) return &Info;
  return nullptr;
}

}  // namespace

// Pen and brush keep the colour afterwards, so text that should be transparent needs the brush
// cleared again.
void FillRectColor(TCanvas& canvas, int left, int top, int right, int bottom, TColor color) {
  canvas.Pen.Color = color;
  canvas.Brush = {color, TBrushStyle::bsSolid};
  canvas.FillRect({left, top, right, bottom});
}

int DrawTimeTag(TCellContext& c, int x, int y, int maxWidth, TColor color, std::string* text) {
  TCanvas& canvas = c.Canvas;
  std::string t;
  // A time format that is rejected gives an empty text; the tag's fill and ring are still drawn.
  try {
    if (c.Dat) t = FormatDateTime(c.Grid.TimeFormat(), c.Dat->Start);
  } catch (const std::invalid_argument&) {
    t.clear();
  }
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font = c.Grid.FontTime();
  // Narrower first, then smaller, down to the smallest height there is.
  while (maxWidth > 0 && canvas.TextWidth(t) > maxWidth) {
    // A font of 12 points or more first shrinks; once below 12 it changes to Arial Narrow, a
    // single time because of the name test, and then goes on shrinking.
    if (canvas.Font.Size() < 12 && canvas.Font.Name != "Arial Narrow") {
      canvas.Font.Name = "Arial Narrow";
      canvas.Font.Style = 0;
    } else if (canvas.Font.Height < -1) {
      // A negative height gives the character size in pixels, so adding one makes the font
      // smaller: -14 becomes -13. The loop gives up at -1 even if the text is still too wide.
      ++canvas.Font.Height;
    } else {
      break;
    }
  }
  const TSize extent = canvas.TextExtent(t);
  // The tag is at least maxWidth wide, so tags with shorter times line up. With x 0, maxWidth 40
  // and a text 30 wide, r spans 1..46 and the text starts at 1 + (45 - 30) / 2 = 8.
  const int w = std::max(extent.cx, maxWidth);
  const TRect r{x + 1, y - 1, x + 6 + w, y + extent.cy + 1};
  TColor textColor = color;
  const TCell* cell = c.Cell;
  // States 1 to 3 index the colour table as 0 to 2; other states leave the tag unfilled.
  if (cell && cell->RecordState >= 1 && cell->RecordState <= 3) {
    FillRectColor(canvas, r.Left, r.Top, r.Right, r.Bottom, RecordColors[cell->RecordState - 1]);
    textColor = clWhite;
  }
  if (cell && cell->IsFavorite) {
    // White replaces the caller's colour for contrast with the red.
    textColor = clWhite;
    if (cell->RecordState > 0) {
      canvas.Pen.Color = FavoriteColor;
      canvas.Brush = {FavoriteColor, TBrushStyle::bsSolid};
      const TPoint triangle[] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left, r.Bottom}};
      canvas.Polygon(triangle);
    } else {
      FillRectColor(canvas, r.Left, r.Top, r.Right, r.Bottom, FavoriteColor);
    }
  }
  if (cell && cell->HasReminder) {
    canvas.Pen = {ReminderColor, 3, TPenStyle::psSolid};
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Ellipse({r.Left - 1, r.Top - 1, r.Right, r.Bottom + 1});
    // The ring's width of 3 must not carry over to later frames.
    canvas.Pen.Width = 1;
  }
  // The fills above may have left a solid brush, which would put a box behind the text.
  canvas.Brush.Style = TBrushStyle::bsClear;
  const int textX = r.Left + (RectWidth(r) - extent.cx) / 2;
  // The colour is compared as one number with blue in the highest byte, so white, 0xFFFFFF, gets a
  // shadow while pure red, 0x0000FF, does not.
  if (textColor > ShadowThreshold) {
    canvas.Font.Color = ShadowColor;
    canvas.TextOut(textX + 1, y + 1, t);
  }
  canvas.Font.Color = textColor;
  canvas.TextOut(textX, y, t);
  if (text) *text = t;
  return extent.cy + 2;
}

void DrawGenreLabel(TCellContext& c, int x, int y, int width) {
  if (!c.Dat || c.Dat->GenreCode == 0 || !c.Grid.ShowGenreBadges()) return;
  TCanvas& canvas = c.Canvas;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Name = "Arial";
  canvas.Font.Style = 0;
  // The size is fitted to "Serie" whatever the badge says, so badges of the same width share one
  // font size.
  int size = c.Grid.FontSizeCorrection() + 8;
  canvas.Font.SetSize(size);
  while (canvas.TextWidth("Serie") > width && size > 1) canvas.Font.SetSize(--size);
  const TRect b{x, y, x + width, y + canvas.TextHeight("S") + 3};
  const TBadgeStyle* badge = BadgeOf(c.Dat->GenreCode);
  if (!badge) return;
  TColor from = badge->from, to = badge->to;
  // The badge fades along with the rest of a cell outside the genre selection.
  if (c.Dim()) {
    from = BlendColors(from, c.CellGround, 65);
    to = BlendColors(to, c.CellGround, 65);
  }
  DrawGradientRect(canvas, b, from, to, true);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Color = clWhite;
  canvas.Font.Style = fsBold;
  if (badge->lines) {
    canvas.Pen = {clWhite, 1, badge->dotted ? TPenStyle::psDot : TPenStyle::psSolid};
    // With y 10 and a text height of 12 the badge spans 10..25 and the lines lie at 11 and 23.
    for (const int lineY : {y + 1, b.Bottom - 2}) {
      canvas.MoveTo(b.Left, lineY);
      canvas.LineTo(b.Right, lineY);
    }
    // A dotted pen left behind would show in the next frame drawn.
    canvas.Pen.Style = TPenStyle::psSolid;
  }
  canvas.TextAlign = TA_CENTER;
  canvas.TextOut(x + width / 2, y + 1, badge->text);
  // Other texts are placed by their left edge, so the alignment is put back.
  canvas.TextAlign = TA_LEFT;
}

int DrawRatingHook(TCellContext& c, int x, int y, int width) {
  if (!c.Dat || c.Dat->GetRating2() == 0 || !c.Grid.OnDrawRating) return 0;
  // The rectangle has no height: the hook gets position and width and reports the height itself.
  // It is also told whether this is just a measuring run.
  TRect r{x, y, x + width, y};
  return c.Grid.OnDrawRating(c.Canvas, r, c.Grid.FontSizeCorrection(), *c.Dat, c.Canvas.Font.Color, c.CellGround, c.Dim(),
                             c.MeasureOnly);
}

void DrawProgressBar(TCellContext& c, const TRect& r, int percent) {
  TCanvas& canvas = c.Canvas;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen = {clBlack, 1, TPenStyle::psSolid};
  canvas.Rectangle(r);
  const TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  // A bar 102 wide has 100 pixels inside its frame, so 37 percent fills 37. The percentage is not
  // limited here and has to lie between 0 and 100.
  const int filled = static_cast<int>(std::trunc(RectWidth(inner) / 100.0 * percent));
  DrawGradient(canvas, inner.Left, inner.Top, inner.Left + filled, inner.Bottom, BlendColors(c.StripColorA, clRed, 60),
               c.CellGround, false);
}

TRect DrawCellBackground(TCellContext& c, TRect r, const TCell* cell, bool rounded) {
  TCanvas& canvas = c.Canvas;
  if (rounded) {
    FillRectColor(canvas, r.Left, r.Top, r.Right, r.Bottom, c.PageGround);
    // Without a cell only the page ground is wanted, and r comes back at full size.
    if (!cell) return r;
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    canvas.Pen.Color = c.CellGround;
    canvas.Brush = {c.CellGround, TBrushStyle::bsSolid};
    canvas.RoundRect(r, 16, 16);
    return r;
  }
  FillRectColor(canvas, r.Left, r.Top, r.Right, r.Bottom, c.CellGround);
  const int stripEnd = r.Left + c.Grid.TimeColumnWidth(), textStart = r.Left + c.Grid.TimeTextLeft();
  // Two mirrored gradients that meet in the inner colour at the time column's edge.
  const auto strip = [&](int top, int bottom, TColor outer, TColor inner) {
    DrawGradient(canvas, r.Left, top, stripEnd, bottom, outer, inner, true);
    DrawGradient(canvas, stripEnd, top, textStart, bottom, inner, outer, true);
  };
  const TColorSet* set = c.Grid.GetColorSet();
  // The plain strip also serves when there is no colour set, since the green tint is taken from
  // it.
  if (!cell || !cell->IsRunning || !cell->Dat || !set) {
    strip(r.Top, r.Bottom, c.StripColorA, c.StripColorB);
    return r;
  }
  // The split follows the elapsed share of the broadcast: a quarter gone in a cell from 0 to 80
  // puts it at 20. Above it the strip keeps its normal colours.
  const int split = r.Top + static_cast<int>(std::trunc(ElapsedFraction(*cell->Dat, UserClockNow()) * (r.Bottom - r.Top)));
  strip(r.Top, split, c.StripColorA, c.StripColorB);
  const TColor green = BlendColors(c.StripColorB, set->TintGreen2, 80);
  DrawGradient(canvas, r.Left, split, stripEnd, r.Bottom, green, c.StripColorB, true);
  DrawGradient(canvas, stripEnd, split, textStart, r.Bottom, c.StripColorB, green, true);
  return r;
}

int DrawChannelLogo(TCellContext& c, int x, int y, TColor color, bool unfaded, const TTVDat* dat) {
  // The logo comes from a hook of the data set; any missing link on the way there means no logo
  // and a width of 0.
  if (!dat || !c.Grid.Channels() || !c.Grid.DataSet() || !c.Grid.DataSet()->OnGetChannelLogo) return 0;
  const TChannel* channel = c.Grid.Channels()->FindChannel(dat->ChannelId, 0);
  if (!channel) return 0;
  const std::unique_ptr<TExtPicture> picture = c.Grid.DataSet()->OnGetChannelLogo(channel->Provider);
  if (!picture || picture->Pixels().Empty()) return 0;
  TPixelBuffer pixels;
  // Tinting is done on this copy of the pixels, not on the picture the hook returned.
  picture->DrawToBitmap(pixels);
  pixels.SetBitsPerPixel(24);
  if (!unfaded) TintBitmap(pixels, color, 50);
  // The tints add up: a marked broadcast that is not unfaded gets 50 and then 15.
  if (dat->Marked) TintBitmap(pixels, color, 15);
  TBitmap logo;
  logo.Assign(pixels);
  logo.Transparent = true;
  const TStretchMode mode = c.Canvas.StretchMode;
  c.Canvas.StretchMode = TStretchMode::smHalftone;
  // Here x is the right edge: a logo 30 wide at x 100 covers 70..100. The target has the logo's
  // own size, so it is not scaled.
  c.Canvas.StretchDraw({x - logo.Width(), y, x, y + logo.Height()}, logo);
  // The stretch mode belongs to the shared canvas and is put back for later drawing.
  c.Canvas.StretchMode = mode;
  return logo.Width();
}

}  // namespace qv

#include "grid/painters/fast_view_cell_painter.h"

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/fast_view_line.h"
#include "grid/drawing/running_progress.h"
#include "grid/drawing/text_cut.h"
#include "grid/painters/cell_blocks.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas_gradient.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace qv {
namespace {

// Grounds below this (as a number) are dark and get a brighter watermark.
constexpr TColor DarkGroundLimit = 0x888888;

// 0 to 19: the watermark moves a little on every paint, so that it reads as a watermark.
int WatermarkJitter() {
  static std::minstd_rand random{std::random_device{}()};
  return static_cast<int>(random() % 20);
}

// The channel's first name, large, bold and smeared, faded into the cell ground.
void DrawWatermark(TCellContext& c, const TChannel& channel) {
  TFont font = c.Grid.FontTitel();
  font.SetSize(static_cast<int>(std::trunc(font.Size() * 1.6)));
  font.Style |= fsBold;
  TBitmap measure(1, 1, 24);
  measure.Canvas().Font = font;
  const TSize extent = measure.Canvas().TextExtent(channel.NameShort);
  TBitmap mark(extent.cx + 40, extent.cy + 1, 24);
  TCanvas& canvas = mark.Canvas();
  canvas.Brush = {c.CellGround, TBrushStyle::bsSolid};
  canvas.FillRect({0, 0, mark.Width(), mark.Height()});
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font = font;
  canvas.Font.Color = BlendColors(c.CellGround, c.TextColor, 4);
  canvas.TextOut(2, 2, channel.NameShort);
  canvas.Font.Color = BlendColors(c.CellGround, c.TextColor, c.CellGround < DarkGroundLimit ? 35 : 8);
  canvas.TextOut(0, 0, channel.NameShort);
  TPixelBuffer pixels = mark.ToPixelBuffer();
  BlurBitmapHorizontal(pixels, 85);
  if (c.Dim()) TintBitmap(pixels, c.CellGround, 50);
  if (c.Dat->Marked) TintBitmap(pixels, c.CellGround, 15);
  mark.Assign(pixels);
  const int right = c.Right - (c.Right - c.Left) / 8 - WatermarkJitter();
  c.Canvas.Draw(right - mark.Width(), c.Top + 10, mark);
}

// The bar under the start time from left to right below bottom; the part of a running broadcast
// still to come faded and outlined apart.
void DrawTimeBar(TCellContext& c, int left, int right, int bottom, int barHeight) {
  TCanvas& canvas = c.Canvas;
  DrawGradient(canvas, left, bottom + 4, right, bottom + 6, c.StripColorA, c.StripColorB, false);
  DrawGradient(canvas, left, bottom + 6, right, bottom + 5 + barHeight, c.StripColorB, c.StripColorA, false);
  if (!c.Cell->IsRunning) return;
  const int done = static_cast<int>(std::trunc(ElapsedFraction(*c.Dat, UserClockNow()) * (right - left)));
  DrawGradient(canvas, left + done, bottom + 4, right, bottom + 5 + barHeight, BlendColors(c.StripColorA, c.CellGround, 60),
               c.CellGround, false);
  canvas.Pen = {clBlack, 1, TPenStyle::psSolid};
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Rectangle({left, bottom + 4, right, bottom + 6 + barHeight});
  canvas.Rectangle({left + done, bottom + 4, right, bottom + 6 + barHeight});
}

}  // namespace

void PaintFastViewCell(TCellContext& c) {
  if (!c.Grid.Channels() || c.MeasureOnly) return;
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  canvas.Font = grid.FontTitel();
  FillRectColor(canvas, c.Left, c.Top, c.Right, c.Bottom, c.CellGround);
  const TChannel* channel = ChannelOf(c);
  if (channel) DrawWatermark(c, *channel);
  if (!c.Dat) return;
  if (c.ActiveCell) c.TimeColor = grid.FontTitel().Color;

  std::string time;
  DrawTimeTag(c, c.Left + 5, c.Top + 4, grid.TimeColumnWidth(), c.TimeColor, &time);
  const TSize extent = canvas.TextExtent(time);
  // The tag centres the time in the time column's width; the bar and the genre label follow
  // that width, or a short time would leave the label on top of its last digits.
  const int left = c.Left + 8, right = left + std::max<int>(extent.cx, grid.TimeColumnWidth()),
            bottom = c.Top + 4 + extent.cy;
  const int badgeWidth = canvas.TextWidth("00:00") - 4;
  DrawTimeBar(c, left, right, bottom, static_cast<int>(std::trunc(extent.cy / 1.8)));
  const int genreWidth = right - left;
  DrawGenreLabel(c, right + 6, c.Top + 8, badgeWidth);

  const int cellHeight = c.Bottom - c.Top;
  c.PictureSize = ShowsPicture(c) ? BroadcastPictureSize(c, 0, cellHeight - 8, false) : TPoint{};
  canvas.Font = grid.FontTitel();
  canvas.Font.Color = c.TextColor;
  const int textLeft = right + 16 + genreWidth;
  const int textWidth = c.Right - textLeft - c.PictureSize.X - (c.PictureSize.X > 0 ? cellHeight - 8 : 0);
  c.Cell->TitleCut = !DrawTextCut(canvas, textLeft, c.Top + 4, textWidth, c.Dat->Title, c.TextColor, grid.SearchTerms,
                                  grid.SearchTermsExact);
  canvas.Font = grid.FontDescription();
  DrawTextCut(canvas, textLeft, bottom + 2, textWidth, FastViewSecondLine(channel, *c.Dat, grid.OnGetText), c.TextColor,
              grid.SearchTerms, grid.SearchTermsExact);

  const bool picture = c.PictureSize.X > 0;
  if (picture) DrawCellPicture(c, c.Right - 8 - c.PictureSize.X, c.Top + 4);
  // Without a picture the logo takes the picture's place at the right end.
  if (c.Dat->Byte17 > 0 && grid.DisplayOption())
    DrawChannelLogo(c, picture ? c.PictureRect.Left - 2 : c.Right - 8, c.Top + 3, c.CellGround, c.Cell->GenreMatch, c.Dat);
}

}  // namespace qv

/*
 * Lays out one top view cell from top to bottom, with c.Height as the running offset: steps draw
 * at c.Top + c.Height and then add what they used, so their order in the code is their order on
 * screen. Measuring takes the same path but skips the ground, band, title and frame, while still
 * adding the heights of band and title. The context also carries the picture's size and rectangle
 * from one step to the next.
 */
#include "grid/painters/top_view_cell_painter.h"

#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/channel_logo_scaled.h"
#include "grid/drawing/grid_texts.h"
#include "grid/drawing/text_cut.h"
#include "grid/painters/cell_blocks.h"
#include "platform/gui/canvas_gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv {
namespace {

constexpr int BandHeight = 26;
// Cells of more square pixels than this get the header band.
constexpr int BandMinArea = 20000;
constexpr int BandDayMaxHeight = 20;

void PaintHeaderBand(TCellContext& c) {
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  const int split = c.Left + 110 + grid.TimeTextLeft();
  DrawGradient(canvas, c.Left, c.Top, split, c.Top + BandHeight, BlendColors(c.CellGround, clBlack, 65), clBlack, true);
  DrawGradient(canvas, split, c.Top, c.Right, c.Top + BandHeight, clBlack, c.CellGround, true);
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (c.Dat->Byte17 > 0 && grid.DisplayOption())
    DrawChannelLogo(c, c.Right - 4, c.Top + 4, c.CellGround, c.Cell->GenreMatch, c.Dat);
  if (const TChannel* channel = ChannelOf(c)) DrawChannelLogoScaled(canvas, *channel, c.Left + 4, c.Top + 3, 100, 21, 1.2);
  canvas.Font = grid.FontTime();
  // Shrinks the font until the day fits 20 of the band's 26 pixels; size > 1 ends the loop even if
  // the text never gets that low.
  for (int size = canvas.Font.Size(); canvas.TextHeight("E") > BandDayMaxHeight && size > 1;)
    canvas.Font.SetSize(--size);
  canvas.Font.Color = c.StripColorB;
  const std::string day = TopViewDay(c.Dat->Start, UserClockNow(), grid.OnGetText);
  canvas.TextOut(c.Left + grid.TimeTextLeft() + 20, c.Top + (BandHeight - canvas.TextHeight(day)) / 2, day);
}

// The first line below the band: time strip, rating, genre badge, start time and title.
void PaintTitleLine(TCellContext& c, int lineHeight) {
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  // c.Height is still the band's height or 0 here; the caller adds this line's height only
  // afterwards.
  const int top = c.Top + c.Height, strip = c.Left + grid.TimeColumnWidth();
  // The strip runs down to the cell's bottom and is painted first, because the rating, badge and
  // time are drawn on top of it.
  DrawGradient(canvas, c.Left, top, strip, c.Bottom, c.StripColorA, c.StripColorB, true);
  DrawGradient(canvas, strip, top, c.Left + grid.TimeTextLeft(), c.Bottom, c.StripColorB, c.StripColorA, true);
  const int ratingHeight = DrawRatingHook(c, c.Left + 2, top + lineHeight, grid.TimeColumnWidth() + 2);
  DrawGenreLabel(c, c.Left + 2, top + lineHeight + ratingHeight, grid.TimeColumnWidth());
  DrawTimeTag(c, c.Left + 1, top + 1, grid.TimeColumnWidth(), c.TimeColor);
  canvas.Font = grid.FontTitel();
  // With c.Right at 400, titleLeft at 65 and a rating 20 high, the title gets 400 - 65 - 1 - 20 =
  // 314 pixels.
  const int titleLeft = c.Left + grid.TimeTextLeft() + 5;
  // The rating's height narrows the title, as the cell has always done.
  c.Cell->TitleCut = !DrawTextCut(canvas, titleLeft, top + 1, c.Right - titleLeft - 1 - ratingHeight, c.Dat->Title,
                                  c.TextColor, grid.SearchTerms, grid.SearchTermsExact);
}

// A small cell's line of channel and date in place of the band.
std::string ChannelAndDate(const TCellContext& c) {
  const TChannel* channel = ChannelOf(c);
  std::string date;
  try {
    date = FormatDateTime("ddddd", c.Dat->Start);
  } catch (const std::invalid_argument&) {
    // A start beyond the calendar shows no date.
  }
  // Without a channel the text starts at the bracket, and a date that could not be formatted
  // leaves the brackets empty.
  return (channel ? channel->NameShort + "  (" : "(") + date + ")";
}

}  // namespace

std::string TopViewDay(TDateTime start, TDateTime now, const TGetTextEvent& texts) {
  const double day = std::floor(start), today = std::floor(now);
  if (day == today) return GridText(texts, TextToday);
  if (day == today + 1) return GridText(texts, TextTomorrow);
  try {
    return FormatDateTime("ddd", start);
  } catch (const std::invalid_argument&) {
    return {};
  }
}

void PaintTopViewCell(TCellContext& c) {
  c.Height = 0;
  // A tile with no broadcast uses no height and is not even filled with the ground colour.
  if (!c.Dat) return;
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  const int width = c.Right - c.Left, height = c.Bottom - c.Top;
  if (!c.MeasureOnly) FillRectColor(canvas, c.Left, c.Top, c.Right, c.Bottom, c.CellGround);
  // The rect decides this when measuring too: a cell 200 wide measured 1000 tall counts the band,
  // while painted 100 tall it has none. The two heights agree only if both calls get the same rect
  // size.
  const bool band = width * height > BandMinArea;
  if (band) {
    if (!c.MeasureOnly) PaintHeaderBand(c);
    c.Height = BandHeight;
  }
  canvas.Font = grid.FontTitel();
  const int lineHeight = canvas.TextHeight("Ä");
  if (!c.MeasureOnly) PaintTitleLine(c, lineHeight);
  c.Height += lineHeight + 4;

  canvas.Font = grid.FontDescription();
  c.PictureSize = {};
  if (ShowsPicture(c)) {
    const int pictureWidth = c.Dat->Picture->Pixels().Width();
    // The width allowed for the picture scales with the cell and equals its own width at 420
    // pixels: a picture 200 wide in a 210 pixel cell is allowed 100. The second bound keeps it
    // within the text column.
    const int maxWidth = std::min(static_cast<int>(std::trunc(pictureWidth * static_cast<double>(width) / 420)),
                                  width - grid.TimeTextLeft() - 10);
    c.PictureSize = BroadcastPictureSize(c, maxWidth, 0, true);
  }
  canvas.Font.Color = c.TextColor;
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (!band) {
    c.PictureRect = {};
    const TRect area{c.Left + grid.TimeTextLeft() + 8, c.Top + c.Height, c.Right - 4, c.Bottom};
    c.Height += DrawCellText(c, area, ChannelAndDate(c), true, false) + 8;
  }
  if (c.PictureSize.X > 0) {
    DrawCellPicture(c, c.Left + grid.TimeTextLeft() + 5, c.Top + c.Height);
    // Widened only after the drawing, so the 2 pixels on each side are margin and not a larger
    // picture.
    c.PictureRect = {c.PictureRect.Left - 2, c.PictureRect.Top - 2, c.PictureRect.Right + 2, c.PictureRect.Bottom + 2};
  } else {
    c.PictureRect = {};
  }

  canvas.Font.Color = BlendColors(c.TextColor, c.CellGround, 30);
  canvas.Brush.Style = TBrushStyle::bsClear;
  const std::pair<const std::string*, int> texts[] = {
      {&c.Dat->ShortDescription, 10}, {&c.Dat->Actors, 8}, {&c.Dat->LongDescription, 8}};
  // TextColumn is asked again for each text because c.Height has grown since the last one; an
  // empty text adds neither lines nor gap.
  for (const auto& [text, gap] : texts)
    if (!text->empty()) c.Height += DrawCellText(c, TextColumn(c), *text, true, true) + gap;
  DrawClosingLines(c, true);
  if (c.Dat->Byte9 > 0 && c.Top + c.Height < c.Bottom) {
    DrawCellAttributeIcons(c);
    c.Height += 10;
  }
  // The frame adds no height, so measuring ends here. Painting draws it last, over whatever
  // reaches the cell's edges, with a clear brush so that the inside is not filled.
  if (c.MeasureOnly) return;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen = {c.StripColorA, 1, TPenStyle::psSolid};
  canvas.Rectangle(c.Rect());
}

}  // namespace qv

/*
 * Stacks one broadcast's cell from top to bottom for four page styles. The context's Height is the
 * running cursor: a block starts at Top + Height and then adds its own height and a gap, so
 * measuring and painting take the same path and agree. The first line is the exception: it is
 * painted only, before Height moves, and PaintStandardCell adds its height afterwards in both
 * modes. Text blocks wrap around PictureRect, so it has to be emptied or set before the first of
 * them.
 */
#include "grid/painters/standard_cell_painter.h"

#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "grid/drawing/attribute_icons.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/ear_symbol.h"
#include "grid/drawing/grid_texts.h"
#include "grid/drawing/text_cut.h"
#include "grid/painters/cell_blocks.h"

#include <cmath>
#include <stdexcept>

namespace qv {
namespace {

using enum TPageStyle;

// The right end of the first line: channel logo, subtitle ear and code, then the title in the
// room they leave.
void PaintFirstLine(TCellContext& c) {
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  const TTVDat& dat = *c.Dat;
  const int top = c.Top + c.Height;
  DrawTimeTag(c, c.Left, top, grid.TimeColumnWidth(), c.TimeColor);
  c.LineHeight = canvas.TextHeight("2");
  c.LineHeight += DrawRatingHook(c, c.Left + 2, top + c.LineHeight + 2, grid.TimeColumnWidth() + 2);
  DrawGenreLabel(c, c.Left + 2, top + 3 + c.LineHeight, grid.TimeColumnWidth());
  // RightUsed counts the pixels taken from the right edge inwards. It starts at 2; a logo 30 wide
  // is drawn at Right - 4 and makes it 4 + 42 = 46; an ear with text height 12 then starts at
  // Right - 58 and leaves 64.
  c.RightUsed = 2;
  canvas.Font = grid.FontDescription();
  if (dat.Byte17 > 0 && grid.DisplayOption()) {
    c.RightUsed += 2;
    const int width = DrawChannelLogo(c, c.Right - c.RightUsed, top + 1, c.CellGround, c.Cell->GenreMatch, c.Dat);
    c.RightUsed += static_cast<int>(std::lround(width * 1.4));
  }
  if (grid.User() && (dat.Byte9 & AttrSubtitles) && (grid.User()->ShowSubtitleSymbol || grid.DebugMode())) {
    canvas.Pen.Color = c.Dim() ? BlendColors(c.TextColor, c.CellGround, 50) : c.TextColor;
    const int size = canvas.TextHeight("E");
    c.RightUsed += size;
    DrawEarSymbol(canvas, c.Right - c.RightUsed, top + 1, size - 2);
    c.RightUsed += 6;
  }
  if (grid.ShowSVnumbers) {
    // The narrower face lasts only for the code, as the title font is assigned to the canvas right
    // after.
    if (grid.PageStyle() == psSummary) canvas.Font.Name = "Arial Narrow";
    c.RightUsed += canvas.TextWidth(dat.SvCode) + 4;
    DrawTextCut(canvas, c.Right - c.RightUsed + 5, top, c.RightUsed, dat.SvCode, c.TextColor);
    c.RightUsed += 6;
  }
  canvas.Font = grid.FontTitel();
  const int titleLeft = c.Left + grid.TimeTextLeft() + 6;
  // With a cell 230 wide, TimeTextLeft 50 and RightUsed 46 the title starts at 56 and has 128
  // pixels.
  c.Cell->TitleCut = !DrawTextCut(canvas, titleLeft, top, c.Right - titleLeft - c.RightUsed, dat.Title, c.TextColor,
                                  grid.SearchTerms, grid.SearchTermsExact);
}

// The picture under the title; its rectangle with the margin the text keeps from it.
void PlacePicture(TCellContext& c) {
  const int left = c.Left + c.Grid.TimeTextLeft() + 5, top = c.Top + c.Height;
  DrawCellPicture(c, c.Grid.PageStyle() == psSingle ? left + 5 : left, top);
  const int dx = c.Grid.FontSizeCorrection() + 5, dy = c.Grid.FontSizeCorrection() + 3;
  // Replaces the bare rectangle that DrawCellPicture has set, also when measuring. At font
  // correction 0 a picture of 160 x 90 keeps text out from left - 5 to left + 168 and from top - 3
  // to top + 96.
  c.PictureRect = {left - dx, top - dy, left + 3 + c.PictureSize.X + dx, top + c.PictureSize.Y + 3 + dy};
}

// The single page's short description beside the category ratings, which are left out when
// their table would reach into the picture.
void DrawSingleShortDescription(TCellContext& c, bool picturePlaced) {
  TTVBrowser& grid = c.Grid;
  const std::string& text = c.Dat->ShortDescription;
  if (c.Dat->Ratings > 0) {
    int savedHeight = c.Height;
    TRect ratings{c.Right - 130, c.Top + savedHeight, c.Right - 10, c.Bottom};
    if (grid.OnDrawCategoryRatings) {
      const double scale = grid.FontSizeCorrection();
      const TColor color = c.Canvas.Font.Color;
      // A measuring call first: the handler may move ratings.Left, which decides whether the table
      // clears the picture and where the text beside it ends. Its height is ignored here.
      grid.OnDrawCategoryRatings(c.Canvas, ratings, scale, *c.Dat, color, c.CellGround, c.Dim(), true);
      if (ratings.Left > c.PictureRect.Right)
        savedHeight += grid.OnDrawCategoryRatings(c.Canvas, ratings, scale, *c.Dat, color, c.CellGround, c.Dim(),
                                                  c.MeasureOnly);
    }
    c.Canvas.Brush.Style = TBrushStyle::bsClear;
    const TRect area{c.Left + grid.TimeTextLeft() + 14, c.Top + c.Height, ratings.Left, c.Bottom};
    if (!text.empty()) c.Height += DrawCellText(c, area, text, false, true) + 10;
    // Text and table stand side by side, so the taller one counts: 55 for the text and 60 for the
    // table advance Height by 60.
    c.Height = std::max(c.Height, savedHeight);
  } else {
    const TRect area{c.Left + grid.TimeTextLeft() + 20, c.Top + c.Height, c.Right - 8, c.Bottom};
    if (!text.empty()) c.Height += DrawCellText(c, area, text, false, true) + 10;
  }
  // The text was measured without the picture (includeObstacle false), so what follows is pushed
  // below it here.
  if (picturePlaced && c.Top + c.Height < c.PictureRect.Bottom) c.Height = c.PictureRect.Bottom - c.Top + 4;
}

void DrawDescriptions(TCellContext& c, bool picturePlaced) {
  const TPageStyle style = c.Grid.PageStyle();
  const TTVDat& dat = *c.Dat;
  c.Canvas.Font.Color = BlendColors(c.TextColor, c.CellGround, 30);
  if (style == psSingle) {
    DrawSingleShortDescription(c, picturePlaced);
  } else if (!dat.ShortDescription.empty()) {
    // Height has to grow before the next block, because TextColumn takes its top from it.
    c.Height += DrawCellText(c, TextColumn(c), dat.ShortDescription, true, true) + 10;
  }
  if ((style == psDetail || style == psSingle || style == psSummary) && !dat.LongDescription.empty())
    c.Height += DrawCellText(c, TextColumn(c), dat.LongDescription, true, true) + 8;
  if (style == psSingle && !dat.Actors.empty()) c.Height += DrawCellText(c, TextColumn(c), dat.Actors, true, true) + 6;
}

}  // namespace

std::string ChannelAndDateLine(const TChannel* channel, const TTVDat& dat, TDateTime now, const TGetTextEvent& texts) {
  std::string line = channel ? channel->GetDisplayName() + "  (" : "(";
  // Whole days are compared, not hours elapsed: a start at 100.9 seen at 101.1 is yesterday's.
  // Later days get the date too.
  const double day = std::floor(dat.Start), today = std::floor(now);
  if (day == today) {
    line += GridText(texts, TextToday);
  } else if (day == today - 1) {
    line += GridText(texts, TextYesterday);
  } else {
    try {
      line += FormatDateTime(GridText(texts, TextDateFormat), dat.Start);
    } catch (const std::invalid_argument&) {
      // A start beyond the calendar shows no date.
    }
  }
  return line + ")";
}

void PaintStandardCell(TCellContext& c) {
  if (!c.MeasureOnly) {
    DrawCellBackground(c, c.Rect(), c.Cell, false);
    if (c.Dat) PaintFirstLine(c);
  }
  // An empty cell gets its background and leaves Height unchanged.
  if (!c.Dat) return;
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  const TPageStyle style = grid.PageStyle();
  canvas.Font = grid.FontTitel();
  // Measured here rather than in PaintFirstLine, which does not run when measuring.
  c.Height += canvas.TextHeight("Ä") + 4;
  canvas.Font = grid.FontDescription();
  const bool picturePlaced = ShowsPicture(c);
  c.PictureSize = picturePlaced ? BroadcastPictureSize(c, grid.CellExtent() - 50, -1, false) : TPoint{};
  // Class 3 ends after the title, class 2 after the channel and date line; class 1 keeps the
  // picture but drops the descriptions.
  if (c.SizeClass == 3) return;
  canvas.Font.Color = c.TextColor;
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (style == psFavor || style == psSingle) {
    // The picture comes below this line, so an obstacle left in the context must not narrow or
    // lengthen it.
    c.PictureRect = {};
    c.Height += DrawCellText(c, TextColumn(c), ChannelAndDateLine(ChannelOf(c), *c.Dat, UserClockNow(), grid.OnGetText), true, false) + 8;
  }
  if (c.SizeClass == 2) return;
  if (picturePlaced) {
    PlacePicture(c);
  } else {
    c.PictureRect = {};
  }
  if (c.SizeClass != 1) DrawDescriptions(c, picturePlaced);
  if (style == psDetail || style == psSingle) DrawClosingLines(c, false);
  if (c.Dat->Byte9 > 0 && (style == psDetail || style == psFavor || style == psSingle)) {
    DrawCellAttributeIcons(c);
    // Added when measuring too, though no icons are drawn then; the row is 16 plus the correction
    // high, which leaves 6 below it.
    c.Height += grid.FontSizeCorrection() + 22;
  }
}

}  // namespace qv

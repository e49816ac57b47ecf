/*
 * Paints one day line of a grid. DrawDayLine moves the bounds by the offset, lays the ground
 * gradient and sets the day-line font, then passes on to the search band or the column version
 * according to the page style. Both helpers change the canvas font and leave the brush clear, so
 * the font is assigned afresh for each line and the brush is made solid again at the end.
 */
#include "grid/daylines/day_line_painter.h"

#include "foundation/time/format_date_time.h"
#include "grid/drawing/cell_routines.h"
#include "platform/gui/canvas_gradient.h"
#include "ui/channellist/fit_text.h"

#include <climits>
#include <cmath>

namespace qv {
namespace {

// Red, as the low byte of a TColor is the red part.
constexpr TColor SearchDayBoxColor = 0x0000FF;

std::string DateText(const char* format, TDateTime date) {
  try {
    return FormatDateTime(format, date);
  } catch (const std::invalid_argument&) {
    // A date or format that is refused leaves the text blank instead of breaking off the painting.
    return {};
  }
}

// The day's name and date at the text edge of every column, each beside a time strip.
void DrawColumnDayLine(TTVBrowser& grid, TCanvas& canvas, const TColorSet& set, const TRect& r, TDateTime date) {
  const int extent = grid.CellExtent(), strip = grid.TimeColumnWidth(), textLeft = grid.TimeTextLeft();
  canvas.Brush.Style = TBrushStyle::bsClear;
  std::string text = DateText("dddd, ddddd", date);
  int margin = 10;
  // Tested with the wide margin of 10 first. With an extent of 200 and the text edge at 50, a text
  // over 140 wide gets a font 2 smaller and a margin of 2, which leaves 148 before FitText has to
  // act.
  if (canvas.TextWidth(text) > extent - textLeft - 10) {
    margin = 2;
    canvas.Font.SetSize(canvas.Font.Size() - 2);
  }
  text = FitText(canvas, text, extent - textLeft - margin, INT_MAX);
  // Rounded to the nearest whole column: a range of 590 with an extent of 200 gives 3. An extent
  // of 0 draws no columns and avoids the division.
  const int columns = extent > 0 ? static_cast<int>(std::nearbyint(static_cast<double>(grid.RangeH()) / extent)) : 0;
  // Centred by the height of a digit: in a band of 26, a height of 12 puts the text 8 below the
  // top, counting the extra pixel.
  const int textTop = r.Top + 1 + (DayLineHeight - canvas.TextHeight("3")) / 2;
  for (int column = 0; column < columns; ++column) {
    const int left = r.Left + column * extent;
    DrawGradient(canvas, left, r.Top, left + strip, r.Bottom, set.Night1, set.Night2, true);
    // Fades back halfway to the text edge: with a strip of 40 and the edge at 60 it ends at 50.
    DrawGradient(canvas, left + strip, r.Top, left + (strip + textLeft) / 2, r.Bottom, set.Night2, set.Night1, true);
    canvas.Font.Color = set.TxtTime;
    canvas.TextOut(left + textLeft + margin, textTop, text);
  }
}

// A framed band on the page ground: the short day name white in a red box, then the date.
void DrawSearchDayLine(TCanvas& canvas, const TColorSet& set, TRect r, TDateTime date) {
  FillRectColor(canvas, r.Left, r.Top, r.Right, r.Bottom, set.GroundAll);
  r = {r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1};
  canvas.Pen = {set.Txt, 1, TPenStyle::psSolid};
  canvas.Brush = {set.GroundCell, TBrushStyle::bsSolid};
  canvas.Rectangle(r);
  canvas.Brush.Color = SearchDayBoxColor;
  canvas.Font.Name = "Verdana";
  // Starts at 20 and shrinks by one until a capital fits with 4 pixels to spare, but not below
  // size 1, which ends the loop even in a very low band.
  canvas.Font.SetSize(20);
  while (canvas.TextHeight("H") > RectHeight(r) - 4 && canvas.Font.Size() > 1) canvas.Font.SetSize(canvas.Font.Size() - 1);
  canvas.Rectangle({r.Left, r.Top, r.Left + 70, r.Bottom});
  canvas.Font.Color = clWhite;
  canvas.Font.Style |= fsBold;
  // A clear brush keeps the text from painting a background over the box and band.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextOut(r.Left + 10, r.Top + 2, DateText("ddd", date));
  canvas.Font.Color = set.Txt;
  canvas.TextOut(r.Left + 90, r.Top + 2, DateText("dddd, ddddd", date));
}

}  // namespace

void DrawDayLine(TTVBrowser& grid, TPoint offset, TCanvas& canvas, int index, const TRect& bounds) {
  const TColorSet* set = grid.GetColorSet();
  if (index < 0 || static_cast<std::size_t>(index) >= grid.DayLines().size() || !set) return;
  const TRect r{bounds.Left + offset.X, bounds.Top + offset.Y, bounds.Right + offset.X, bounds.Bottom + offset.Y};
  const TDateTime date = grid.DayLines()[static_cast<std::size_t>(index)].Date;
  DrawGradient(canvas, r.Left, r.Top, r.Right, r.Bottom, set->GroundCell, set->Night1, false);
  canvas.Font = grid.FontDayLines();
  if (grid.PageStyle() == TPageStyle::psSearch)
    DrawSearchDayLine(canvas, *set, r, date);
  else
    DrawColumnDayLine(grid, canvas, *set, r, date);
  canvas.Brush.Style = TBrushStyle::bsSolid;
}

}  // namespace qv

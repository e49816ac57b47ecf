/*
 * Paints the strip in two passes over one bitmap. DrawTopBmpGround sizes it and chooses by page
 * style between channel gradients and a title; DrawTopBmpHeads then adds logo, names and number to
 * the summary's columns, so the ground has to come first. The detail and single pages get their
 * one head within the ground pass, through DrawChannelColumn. Both passes put column i at i times
 * the cell extent and find its channel with ColumnChannel, which keeps heads and gradients in
 * step.
 */
#include "grid/daylines/top_bitmap.h"

#include <algorithm>

#include "foundation/base/number_utils.h"
#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "grid/daylines/font_steps.h"
#include "grid/drawing/channel_logo_scaled.h"
#include "platform/gui/canvas_gradient.h"
#include "platform/gui/screens.h"

namespace qv {
namespace {

// Distance in pixels from the right end of the time strip to the names, with and without a logo.
// It also reduces the width the names may take.
constexpr int LogoSpace = 54, NoLogoSpace = 30;

// The time strip's two gradients at the left of a column.
void DrawTimeStrip(TTVBrowser& grid, TCanvas& canvas, int x, TColor c1, TColor c2) {
  // The two gradients mirror each other: c1 runs to c2 at the time column's right edge, then back
  // to c1 where the text begins, so they meet without a visible step.
  DrawGradient(canvas, x, 0, x + grid.TimeColumnWidth(), HeaderHeight, c1, c2, true);
  DrawGradient(canvas, x + grid.TimeColumnWidth(), 0, x + grid.TimeTextLeft(), HeaderHeight, c2, c1, true);
}

// The gradients of a column: the head's behind a channel, then the time strip over its left.
void DrawColumnGround(TTVBrowser& grid, TCanvas& canvas, const TColorSet& set, bool head, int x, TColor c1, TColor c2) {
  if (head)
    DrawGradient(canvas, x + grid.TimeTextLeft(), 0, x + grid.CellExtent(), HeaderHeight, BlendColors(set.GroundCell, clBlack, 45),
                 BlendColors(set.GroundCell, clBlack, 15), true);
  DrawTimeStrip(grid, canvas, x, c1, c2);
}

// The channel's logo and its two names right of the time strip, the names made narrower
// until they fit.
void DrawChannelHead(TTVBrowser& grid, TCanvas& canvas, const TColorSet& set, const TChannel& channel, int x) {
  const int textLeft = grid.TimeTextLeft(), extent = grid.CellExtent();
  // A clear brush lets the text stand on the gradients without a filled box behind it.
  canvas.Brush.Style = TBrushStyle::bsClear;
  const int logoSpace = channel.Logo && channel.Logo->HasGraphic() ? LogoSpace : NoLogoSpace;
  DrawChannelLogoScaled(canvas, channel, x + textLeft + 5, 3, 46, 27, 1.2);

  const std::string name = channel.GetDisplayName();
  canvas.Font.Name = "Verdana";
  canvas.Font.Style = fsBold;
  canvas.Font.SetSize(13);
  // With an extent of 200, a text left of 40 and a logo, the name may take 200 - 40 - 54 - 4 = 102
  // pixels; without a logo it is 126. The steps change the typeface before they give up bold.
  NarrowFontToFit(canvas, name, extent - textLeft - logoSpace - 4,
                  {[](TFont& f) { f.Name = "Trebuchet"; }, [](TFont& f) { f.Name = "Arial Narrow"; },
                   [](TFont& f) { f.Style &= static_cast<TFontStyles>(~fsBold); }});
  canvas.Font.Color = set.Txt;
  canvas.TextOut(x + textLeft + logoSpace, 1, name);

  const std::string second = channel.GetAlternateName();
  // Name, style and size are set afresh because fitting the first name may have left the font
  // narrow or without bold.
  canvas.Font.Name = "Verdana";
  canvas.Font.Style = 0;
  canvas.Font.SetSize(7);
  NarrowFontToFit(canvas, second, extent - textLeft - logoSpace,
                  {[](TFont& f) { f.Name = "Trebuchet"; }, [](TFont& f) { f.Name = "Arial Narrow"; }});
  canvas.Font.Color = BlendColors(set.Txt, set.GroundCell, 35);
  canvas.TextOut(x + textLeft + logoSpace, 20, second);
}

// The user's number for the channel, centred over the time strip with a shadow.
void DrawChannelNumber(TTVBrowser& grid, TCanvas& canvas, const TColorSet& set, const TChannel& channel, int x) {
  // Numbers belong to the user, so without one the time strip stays empty.
  if (!grid.User()) return;
  std::string number;
  grid.User()->GetChannelNumber(channel.ID, number);
  const TRect box{x, 0, x + grid.TimeTextLeft(), HeaderHeight};
  canvas.Font.Name = "Verdana";
  canvas.Font.Style = fsBold;
  canvas.Font.SetSize(13);
  canvas.Brush.Style = TBrushStyle::bsClear;
  NarrowFontToFit(canvas, number, grid.TimeTextLeft() - 2,
                  {[](TFont& f) { f.Name = "Arial"; }, [](TFont& f) { f.Style &= static_cast<TFontStyles>(~fsBold); },
                   [](TFont& f) { f.Name = "Arial Narrow"; }, [](TFont& f) { f.SetSize(12); },
                   [](TFont& f) { f.SetSize(10); }});
  // For a strip from 0 to 40 the centre is 20: the shadow goes to 21, 3 first and the number to
  // 20, 2 over it.
  const int centre = (box.Left + box.Right) / 2;
  canvas.TextAlign = TA_CENTER;
  canvas.Font.Color = set.Night1;
  canvas.TextRect(box, centre + 1, 3, number);
  canvas.Font.Color = set.Txt;
  canvas.TextRect(box, centre, 2, number);
  // The names are placed by their left edge, so the alignment has to be back to left before the
  // next column's head is drawn.
  canvas.TextAlign = TA_LEFT;
}

// The gradients of a column without a ground drawn beforehand.
void DrawChannelColumn(TTVBrowser& grid, TCanvas& canvas, const TColorSet& set, const TChannel* channel, int x,
                       TColor c1, TColor c2) {
  // The ground covers the column, so head and number must follow it. Without a channel just the
  // time strip is drawn.
  DrawColumnGround(grid, canvas, set, channel != nullptr, x, c1, c2);
  if (channel) DrawChannelHead(grid, canvas, set, *channel, x);
  if (channel) DrawChannelNumber(grid, canvas, set, *channel, x);
}

// Turns a column index into a channel by way of the current group's key at that index. Needs a
// channel set-up and a column below the group's count, which the callers check beforehand. The
// result is null when the key has no channel, and callers test for that.
const TChannel* ColumnChannel(TTVBrowser& grid, int column) {
  TChSetup& channels = *grid.Channels();
  return channels.FindChannel(static_cast<std::int32_t>(channels.GetCurrentGroup()->GetKey(column)), 0);
}

std::string HeaderTitle(const TTVBrowser& grid) {
  switch (grid.PageStyle()) {
    case TPageStyle::psFavor: return grid.TextFavToday;
    case TPageStyle::psSearch: return grid.TextSearchRes;
    case TPageStyle::psFastView: return grid.TextNow;
    case TPageStyle::psTopView: return grid.TextTops;
    default: return {};
  }
}

}  // namespace

// On a screen 1920 wide a range of 1000 gives 1940, and a range of 70000 gives 65020.
int HeaderWidth(const TTVBrowser& grid) { return ClampInt(grid.RangeH(), PrimaryScreenWidth(), 65000) + 20; }

void DrawTopBmpGround(TTVBrowser& grid, TBitmap& bitmap) {
  const TColorSet* set = grid.GetColorSet();
  TChSetup* channels = grid.Channels();
  // Leaving before the first change to the bitmap is what keeps it as it was.
  if (!channels || !set) return;
  const int width = HeaderWidth(grid);
  const TColor c1 = BlendColors(set->Night1, clBlack, 15), c2 = BlendColors(set->Night2, clBlack, 15);
  bitmap.SetPixelFormat(24);
  bitmap.SetSize(width, HeaderHeight);
  TCanvas& canvas = bitmap.Canvas();
  const TColor ground = BlendColors(set->GroundCell, clBlack, 15);
  // Pen and brush share one colour so that the rectangle has no visible edge. This fill is the
  // whole strip on a page of style psNone, and it shows wherever the gradients below do not reach.
  canvas.Pen = {ground, 1, TPenStyle::psSolid};
  canvas.Brush = {ground, TBrushStyle::bsSolid};
  canvas.Rectangle({0, 0, width, HeaderHeight});
  switch (grid.PageStyle()) {
    case TPageStyle::psSummary: {
      // Every column's gradients are the same: drawn once, copied to each column.
      TBitmap head(grid.CellExtent() + 1, HeaderHeight, 24), plain(grid.TimeTextLeft() + 1, HeaderHeight, 24);
      DrawColumnGround(grid, head.Canvas(), *set, true, 0, c1, c2);
      DrawColumnGround(grid, plain.Canvas(), *set, false, 0, c1, c2);
      // A column without a channel gets the narrower bitmap, so the plain ground stays visible
      // right of its time strip. Columns are copied left to right, and the extra pixel column of a
      // head is covered by the next one.
      for (int i = 0; i < HeaderColumnCount(grid); ++i)
        canvas.Draw(i * grid.CellExtent(), 0, ColumnChannel(grid, i) ? head : plain);
      break;
    }
    case TPageStyle::psDetail:
    case TPageStyle::psSingle:
      // An active channel that is not found arrives as null and leaves a time strip without a
      // head.
      DrawChannelColumn(grid, canvas, *set, channels->FindChannel(grid.ActiveChannelId(), 0), 0, c1, c2);
      break;
    case TPageStyle::psSearch:
      DrawGradient(canvas, 0, 0, width, HeaderHeight, set->GroundCell, set->Night1, false);
      canvas.Font = grid.FontDayLines();
      canvas.Brush.Style = TBrushStyle::bsClear;
      canvas.TextOut(20, 4, grid.TextSearchRes);
      break;
    case TPageStyle::psFavor:
    case TPageStyle::psFastView:
    case TPageStyle::psTopView: {
      DrawGradient(canvas, 0, 0, width, HeaderHeight, set->GroundCell, set->Night1, false);
      // Assigning the font replaces it whole, so colour, size, style and name have to be set after
      // it.
      canvas.Font = grid.FontDayLines();
      canvas.Font.Color = set->Txt;
      canvas.Font.SetSize(12);
      canvas.Font.Style = fsBold;
      canvas.Font.Name = "Trebuchet";
      canvas.Brush.Style = TBrushStyle::bsClear;
      const std::string title = HeaderTitle(grid);
      // A third of the spare height goes above the title, which sets it a little above the middle:
      // a text 18 high starts at (36 - 18) / 3 = 6.
      canvas.TextOut(20, (HeaderHeight - canvas.TextHeight(title)) / 3, title);
      break;
    }
    case TPageStyle::psNone: break;
  }
  canvas.Release();
}

int HeaderColumnCount(const TTVBrowser& grid) {
  TChSetup* channels = grid.Channels();
  // Zero without set-up or colour set also protects DrawTopBmpHeads, which uses both without
  // testing them again once it has a column to draw.
  if (!channels || !grid.GetColorSet() || grid.PageStyle() != TPageStyle::psSummary) return 0;
  return channels->GetCurrentGroup()->GetCount();
}

void DrawTopBmpHeads(TTVBrowser& grid, TBitmap& bitmap, int first, int last) {
  const TColorSet* set = grid.GetColorSet();
  const int count = HeaderColumnCount(grid), extent = grid.CellExtent();
  // The range is cut to the columns there are: -2 to 5 with three columns becomes 0 to 3. An empty
  // or reversed range draws nothing.
  first = std::max(first, 0);
  last = std::min(last, count);
  // Another height means DrawTopBmpGround has not prepared this bitmap, so there is no ground to
  // put heads on.
  if (first >= last || bitmap.Height() != HeaderHeight) return;
  TCanvas& canvas = bitmap.Canvas();
  for (int i = first; i < last; ++i) {
    const TChannel* channel = ColumnChannel(grid, i);
    if (!channel) continue;
    // What would reach into the next column is left to that column's ground, as when each
    // column's ground follows the head before it.
    const int x = i * extent;
    // The last column has no neighbour to protect and may run to the bitmap's edge: with an extent
    // of 200, three columns and a width of 1940, column 1 is clipped to 200..400 and column 2 to
    // 400..1940.
    canvas.SetClipRect({x, 0, i + 1 < count ? x + extent : bitmap.Width(), HeaderHeight});
    DrawChannelHead(grid, canvas, *set, *channel, x);
    DrawChannelNumber(grid, canvas, *set, *channel, x);
  }
  // Without this, later drawing on the canvas would stay confined to the last head's column.
  canvas.ClearClip();
  canvas.Release();
}

void DrawTopBmp(TTVBrowser& grid, TBitmap& bitmap) {
  // This gives the bitmap the height that DrawTopBmpHeads checks for.
  DrawTopBmpGround(grid, bitmap);
  DrawTopBmpHeads(grid, bitmap, 0, HeaderColumnCount(grid));
}

}  // namespace qv

#include "grid/painters/cell_blocks.h"

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/time/format_date_time.h"
#include "grid/drawing/attribute_icons.h"
#include "grid/drawing/grid_texts.h"
#include "grid/drawing/text_block.h"
#include "platform/gui/bitmap.h"

#include <stdexcept>

namespace qv {

const TChannel* ChannelOf(const TCellContext& c) {
  return c.Dat && c.Grid.Channels() ? c.Grid.Channels()->FindChannel(c.Dat->ChannelId, 0) : nullptr;
}

bool ShowsPicture(const TCellContext& c) {
  return c.Dat && c.Dat->Picture && !c.Dat->Picture->Pixels().Empty() && c.Grid.ShowPictures;
}

TPoint BroadcastPictureSize(const TCellContext& c, int maxWidth, int maxHeight, bool allowGrow) {
  if (!c.Dat || !c.Dat->Picture) return {};
  const TPixelBuffer& pixels = c.Dat->Picture->Pixels();
  return FitImageSize(pixels.Width(), pixels.Height(), maxWidth, maxHeight, allowGrow);
}

void DrawCellPicture(TCellContext& c, int x, int y) {
  c.PictureRect = {x, y, x + c.PictureSize.X, y + c.PictureSize.Y};
  if (c.MeasureOnly || !c.Dat || !c.Dat->Picture || c.PictureSize.X <= 0 || c.PictureSize.Y <= 0) return;
  TPixelBuffer pixels;
  c.Dat->Picture->StretchToBitmap(pixels, c.PictureSize.X, c.PictureSize.Y);
  if (c.Dim()) TintBitmap(pixels, c.CellGround, 50);
  if (c.Dat->Marked) TintBitmap(pixels, c.CellGround, 15);
  TBitmap bitmap;
  bitmap.Assign(pixels);
  c.Canvas.Draw(x, y, bitmap);
}

int DrawCellText(TCellContext& c, const TRect& area, const std::string& text, bool includeObstacle,
                 bool searchWords) {
  c.TextRect = area;
  const TTextBlock block{area, c.PictureRect, c.MeasureOnly, includeObstacle};
  if (!searchWords) return DrawTextBlock(c.Canvas, block, text);
  return DrawTextBlock(c.Canvas, block, text, c.Grid.SearchTerms, c.Grid.SearchTermsExact);
}

std::string DurationLine(const TCellContext& c) {
  const TGetTextEvent& texts = c.Grid.OnGetText;
  std::string stop;
  try {
    stop = FormatDateTime(GridText(texts, TextTimeFormat), c.Dat->Stop);
  } catch (const std::invalid_argument&) {
    // A stop beyond the calendar shows no time.
  }
  return GridText(texts, TextDuration) + " ~ " + std::to_string(c.Dat->GetDurationMinutes()) +
         GridText(texts, TextMinutes) + " " + GridText(texts, TextUntil) + " " + stop;
}

namespace {

// Only an end within a day after the start has its length in GetDurationMinutes() and its
// time of day as the end.
bool HasPlausibleStop(const TTVDat& Dat) { return Dat.Stop > 0 && Dat.Stop > Dat.Start && Dat.Stop - Dat.Start < 1; }

}  // namespace

std::string AgeLine(const TCellContext& c) {
  // The number goes in as text: a translated text never acts as a format.
  std::string line = GridText(c.Grid.OnGetText, TextAgeAdvice);
  const std::size_t at = line.find("%d");
  if (at != std::string::npos) line.replace(at, 2, std::to_string(c.Dat->Byte12));
  return line;
}

TRect TextColumn(const TCellContext& c) {
  return {c.Left + c.Grid.TimeTextLeft() + 14, c.Top + c.Height, c.Right - 4, c.Bottom};
}

void DrawClosingLines(TCellContext& c, bool withinCell) {
  const auto room = [&] { return !withinCell || c.Top + c.Height < c.Bottom; };
  if (HasPlausibleStop(*c.Dat) && room()) c.Height += DrawCellText(c, TextColumn(c), DurationLine(c), true, false) + 6;
  if (c.Dat->Byte12 > 0 && room()) c.Height += DrawCellText(c, TextColumn(c), AgeLine(c), true, false) + 6;
  if (!c.Dat->Text6.empty() && room()) c.Height += DrawCellText(c, TextColumn(c), c.Dat->Text6, true, false) + 8;
}

void DrawCellAttributeIcons(TCellContext& c) {
  if (c.MeasureOnly || !c.Dat || c.Dat->Byte9 == 0) return;
  const int top = c.Top + c.Height, bottom = top + 16 + c.Grid.FontSizeCorrection();
  // The texts above may have taken the row's room (a busy day of the favourites page is
  // measured without descriptions, a card has a fixed size): a row cut at the bottom would
  // show only the icons' upper outlines.
  if (bottom > c.Bottom) return;
  DrawAttributeIcons(c.Canvas, {c.Left + c.Grid.TimeTextLeft() + 10, top, c.Right - 10, bottom}, c.Dat, c.Grid,
                     BlendColors(c.TextColor, c.CellGround, 50), c.CellGround);
}

}  // namespace qv

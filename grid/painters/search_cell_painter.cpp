#include "grid/painters/search_cell_painter.h"

#include "foundation/base/number_utils.h"
#include "foundation/graphics/color_math.h"
#include "foundation/time/format_date_time.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/channel_logo_scaled.h"
#include "grid/drawing/text_cut.h"
#include "grid/painters/cell_blocks.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv {
namespace {

// Channel names longer than this are cut to one character less and "...".
constexpr int ChannelNameRoom = 17;
// The running bar's fixed fill: it tells the card apart as running, not how far.
constexpr int RunningBarPercent = 40;
// Between the description and the picture.
constexpr int PictureGap = 10;

// The left column: start time, then the progress bar of a running broadcast or its day name,
// then the channel.
void PaintTimeColumn(TCellContext& c, const TRect& card, const TChannel* channel, int titleHeight, int x) {
  TCanvas& canvas = c.Canvas;
  int y = DrawTimeTag(c, c.Left + 12, c.Top + 8, 0, c.TextColor);
  y += canvas.TextHeight("A") / 2 + 3;
  canvas.Font = c.Grid.FontDescription();
  const int a = canvas.TextHeight("A");
  if (c.Cell->IsRunning) {
    const int inset = static_cast<int>(std::trunc(a * 0.2));
    const TRect bar{c.Left + x, c.Top + y + inset, c.Left + x + 4 * titleHeight, c.Top + y + a - inset};
    if (bar.Bottom <= card.Bottom - 2) DrawProgressBar(c, bar, RunningBarPercent);
  } else {
    std::string day;
    try {
      day = FormatDateTime("dddd", c.Dat->Start);
    } catch (const std::invalid_argument&) {
      // A start beyond the calendar shows no day.
    }
    canvas.Font.Color = c.TextColor;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(c.Left + x, c.Top + y, day);
  }
  y += a + a / 4;
  canvas.Font = c.Grid.FontDescription();
  if (channel) {
    canvas.Font.Color = c.TextColor;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(c.Left + x, c.Top + y, SearchCardChannelName(channel->GetDisplayName()));
  }
}

}  // namespace

std::string SearchCardChannelName(const std::string& name) {
  const QString text = QString::fromStdString(name);
  if (text.size() <= ChannelNameRoom) return name;
  return text.left(ChannelNameRoom - 1).toStdString() + "...";
}

void PaintSearchCell(TCellContext& c) {
  TTVBrowser& grid = c.Grid;
  TCanvas& canvas = c.Canvas;
  canvas.Font = grid.FontTitel();
  canvas.Font.SetSize(canvas.Font.Size() + 2);
  const int titleHeight = canvas.TextHeight("0");
  if (c.MeasureOnly || !grid.Channels()) return;
  const TRect card = DrawCellBackground(c, c.Rect(), c.Cell, true);
  c.PictureSize = {};
  c.PictureRect = {};
  if (!c.Dat) return;
  const double scale = grid.FontSizeCorrection() / 28.0 + 1;
  const TChannel* channel = ChannelOf(c);
  int x = 12;
  PaintTimeColumn(c, card, channel, titleHeight, x);

  x += canvas.TextWidth("07:10 am tmpab");
  int y = 10;
  if (channel) {
    DrawChannelLogoScaled(canvas, *channel, c.Left + x, c.Top + 10, 50, 27, 1.2);
    y += static_cast<int>(std::trunc(8 * scale)) + 25;
  }
  DrawRatingHook(c, c.Left + x - static_cast<int>(std::trunc(15 * scale)) + 17, c.Top + y,
                 ClampInt(static_cast<int>(std::trunc(50 * scale * 0.9)), 40, 9999));
  x += ClampInt(canvas.TextWidth("ABCF"), 50, 9999) + 30;

  // The title leaves the picture's room even when pictures are off.
  const int cardHeight = card.Bottom - card.Top;
  c.PictureSize = BroadcastPictureSize(c, 0, std::min(cardHeight - 10, 120), false);
  canvas.Font = grid.FontTitel();
  canvas.Font.Color = c.TextColor;
  c.Cell->TitleCut = !DrawTextCut(canvas, card.Left + x, card.Top + 6, card.Right - card.Left - 16 - c.PictureSize.X - x,
                                  c.Dat->Title, c.TextColor, grid.SearchTerms, grid.SearchTermsExact);
  // The description stops short of a drawn picture instead of running over it.
  int textRight = card.Right - 90;
  if (ShowsPicture(c)) {
    DrawCellPicture(c, card.Right - c.PictureSize.X - 15, card.Top + 3);
    textRight = std::min(textRight, c.PictureRect.Left - PictureGap);
  }

  canvas.Font = grid.FontDescription();
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Color = BlendColors(c.TextColor, c.CellGround, 30);
  // The description runs under the picture's level: nothing to flow around.
  c.PictureRect.Bottom = 1;
  if (!c.Dat->ShortDescription.empty())
    DrawCellText(c, {card.Left + x, card.Top + titleHeight + 10, textRight, card.Bottom - 2},
                 c.Dat->ShortDescription, true, true);
}

}  // namespace qv

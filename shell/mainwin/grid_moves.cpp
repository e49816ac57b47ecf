/*
 * Scrolls a grid to a day part, to now or to a channel's column, and paints the column heads as
 * one picture. The last requested edge is kept as a dynamic property on the grid itself, so
 * JumpToEdge and LastJumpEdge share it without a field of their own.
 */
#include "shell/mainwin/grid_moves.h"

#include <QImage>
#include <QPainter>

#include "foundation/listings/ch_setup.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/qt_color.h"

namespace qv {
namespace {

constexpr char JumpEdgeProperty[] = "jumpEdge";
constexpr int HeaderHeight = 22;

}  // namespace

void JumpToEdge(TTVBrowser& Grid, std::uint8_t Edge) {
  // Stored before the range check, so a value outside 1 to 4 is remembered although it scrolls
  // nowhere.
  Grid.setProperty(JumpEdgeProperty, Edge);
  if (Edge < 1 || Edge > 4) return;
  const int top = Grid.EdgeTops()[Edge - 1];
  // Now lands a third of the way down: with now at 1500 and a height of 900 the view starts at
  // 1200.
  Grid.SoftScrollToY(Edge == 4 ? top - Grid.height() / 3 : top);
}

std::uint8_t LastJumpEdge(const TTVBrowser& Grid) {
  const QVariant edge = Grid.property(JumpEdgeProperty);
  return edge.isValid() ? static_cast<std::uint8_t>(edge.toInt()) : 4;
}

void SetActiveChannelId(TTVBrowser& Grid, std::int32_t ChannelId) {
  if (!Grid.Channels()) return;
  // A negative index means the channel is not in the current group, and the grid stays where it
  // is.
  const int column = Grid.Channels()->IndexInCurrentGroup(ChannelId);
  if (column >= 0) Grid.SoftScrollToX(column * Grid.CellExtent());
}

void ShowChannelOfDat(TTVBrowser& Grid, const TTVDat* Dat) {
  if (Dat) SetActiveChannelId(Grid, Dat->ChannelId);
}

void SignAll(TTVBrowser&) {}

QImage DrawTopBmp(TTVBrowser& Grid) {
  TChSetup* channels = Grid.Channels();
  const TIntObjList* group = channels ? channels->GetCurrentGroup() : nullptr;
  const int count = group ? group->GetCount() : 0;
  const int extent = std::max(Grid.CellExtent(), 1);
  QImage image(std::max(count * extent, 1), HeaderHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  const TColorSet* colors = Grid.GetColorSet();
  painter.setPen(colors ? ToQColor(colors->GroundCell) : QColor(Qt::white));
  for (int i = 0; i < count; ++i) {
    const auto* channel = static_cast<const TChannel*>(group->GetObject(i));
    const QRect head(i * extent + 4, 0, extent - 8, HeaderHeight);
    painter.drawText(head, Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(channel->NameShort));
  }
  return image;
}

}  // namespace qv

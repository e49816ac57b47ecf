/*
 * Paints the names of the current group's channels side by side into one picture, each at its
 * column's offset in the grid.
 */
#include "shell/mainwin/header_strip.h"

#include <QImage>
#include <QPainter>

#include "foundation/listings/ch_setup.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/qt_color.h"

namespace qv {
namespace {

constexpr int HeaderHeight = 22;

}  // namespace

QImage DrawTopBmp(TTVBrowser& Grid) {
  TChSetup* channels = Grid.Channels();
  const TIntObjList* group = channels ? channels->GetCurrentGroup() : nullptr;
  const int count = group ? group->GetCount() : 0;
  const int extent = std::max(Grid.CellExtent(), 1);
  // At least one pixel wide, because a QImage of width 0 is null and QPainter cannot paint on it.
  QImage image(std::max(count * extent, 1), HeaderHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  const TColorSet* colors = Grid.GetColorSet();
  painter.setPen(colors ? ToQColor(colors->GroundCell) : QColor(Qt::white));
  for (int i = 0; i < count; ++i) {
    const auto* channel = static_cast<const TChannel*>(group->GetObject(i));
    // Four pixels stay free on both sides: column 2 at extent 100 starts at 204 and is 92 wide.
    const QRect head(i * extent + 4, 0, extent - 8, HeaderHeight);
    painter.drawText(head, Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(channel->NameShort));
  }
  return image;
}

}  // namespace qv

// Selecting several rows by dragging a rectangle over them: the rows it touches are selected
// (added to the ones selected before with Ctrl), the list scrolls when the pointer leaves it
// above or below, and a frame shows the rectangle while the button is held.
#include "ui/channellist/channel_box.h"

#include "platform/gui/canvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace qv {

void TChannelBox::StartDrag(QPoint at, Qt::KeyboardModifiers modifiers) {
  drag_ = {};
  drag_.Pressed = true;
  drag_.Origin = {at.x(), at.y() + OffsetY()};
  drag_.Current = at;
  if (modifiers & Qt::ControlModifier)
    for (const TChannelRow& row : rows_) drag_.Kept.push_back(row.Selected);
}

void TChannelBox::DragTo(QPoint at) {
  if (!drag_.Pressed) return;
  drag_.Current = at;
  if (!drag_.Active) {
    const QPoint origin(drag_.Origin.x(), drag_.Origin.y() - OffsetY());
    if ((at - origin).manhattanLength() < QApplication::startDragDistance()) return;
    drag_.Active = true;
  }
  // Beyond the top or bottom edge the list follows, a row at a time.
  const int step = std::max(1, rowHeight_);
  if (at.y() < 0) SetOffsetY(OffsetY() - std::min(step, -at.y()));
  else if (at.y() >= viewport()->height()) SetOffsetY(OffsetY() + std::min(step, at.y() - viewport()->height() + 1));

  const int top = std::min(drag_.Origin.y(), at.y() + OffsetY());
  const int bottom = std::max(drag_.Origin.y(), at.y() + OffsetY());
  bool changed = false;
  for (int i = 0; i < RowCount(); ++i) {
    const bool touched = i * rowHeight_ <= bottom && (i + 1) * rowHeight_ > top;
    const bool kept = static_cast<std::size_t>(i) < drag_.Kept.size() && drag_.Kept[static_cast<std::size_t>(i)];
    if (Row(i).Selected != (touched || kept)) {
      SetRowSelected(i, touched || kept);
      changed = true;
    }
  }
  if (!rows_.empty()) FocusRow(std::clamp((at.y() + OffsetY()) / step, 0, RowCount() - 1));
  viewport()->update();
  if (changed) SelectionChanged();
}

void TChannelBox::EndDrag() {
  if (drag_.Active) viewport()->update();
  drag_ = {};
}

void TChannelBox::PaintDragFrame(TCanvas& canvas) const {
  if (!drag_.Active) return;
  const int originY = drag_.Origin.y() - OffsetY();
  canvas.Pen = {ColInfoSelected, 1, TPenStyle::psSolid};
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Rectangle({std::min(drag_.Origin.x(), drag_.Current.x()), std::min(originY, drag_.Current.y()),
                    std::max(drag_.Origin.x(), drag_.Current.x()) + 1, std::max(originY, drag_.Current.y()) + 1});
}

void TChannelBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) EndDrag();
}

}  // namespace qv

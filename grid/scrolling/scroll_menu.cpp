/*
 * Shows a row or column of items as tiles and keeps one of them current. LayoutItems turns items_
 * into tiles_, whose rectangles are in content coordinates; painting and mouse handling convert by
 * the bars' positions. Keys and clicks ask Allowed() and then go through MakeCurrent, which moves
 * the focus mark, reports the change and starts a soft motion to bring the tile into view. A
 * change of the items lays all tiles out again and leaves no current one.
 */
#include "grid/scrolling/scroll_menu.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

namespace qv {
namespace {

TRect Shifted(const TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// Right and Bottom lie just outside a rectangle, so two tiles that merely touch do not intersect.
bool Intersect(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

TScrollMenu::TScrollMenu(QWidget* parent) : TExtScrollBox(parent) {
  resize(60, 40);
  setFocusPolicy(Qt::StrongFocus);
  for (TExtControlScrollBar* bar : {&HorzScrollBar(), &VertScrollBar()}) {
    bar->SetTracking(true);
    bar->SetSmooth(true);
  }
  SoftDivisor = 12;
}

TScrollMenu::~TScrollMenu() { StopSoftScroll(); }

void TScrollMenu::SetItems(std::vector<TItem> items) {
  items_ = std::move(items);
  LayoutItems();
}

void TScrollMenu::AddItem(const std::string& text, QObject* object) {
  items_.push_back({text, object});
  LayoutItems();
}

void TScrollMenu::ClearItems() {
  items_.clear();
  LayoutItems();
}

void TScrollMenu::SetItemSize(int value) {
  itemSize_ = value;
  LayoutItems();
}

void TScrollMenu::LayoutItems() {
  tiles_.clear();
  // Both ranges are cleared because only the one along the items is set again below; after a
  // change of style the other would keep its old value.
  HorzScrollBar().SetRange(0);
  VertScrollBar().SetRange(0);
  const int count = static_cast<int>(items_.size());
  for (int i = 0; i < count; ++i) {
    if (style_ == TSMStyle::smsVertical)
      tiles_.push_back({{0, i * itemSize_, width() - VertScrollBar().RealButtonSize() - 2, (i + 1) * itemSize_}});
    else
      tiles_.push_back({{i * itemSize_, 0, (i + 1) * itemSize_, height() - HorzScrollBar().RealButtonSize() - 1}});
  }
  (style_ == TSMStyle::smsVertical ? VertScrollBar() : HorzScrollBar()).SetRange(count * itemSize_);
  // The tiles are new and carry no focus mark, so there is no current item; OnViewPosChanged is
  // not called for this.
  viewPos_ = -1;
  Client()->update();
}

void TScrollMenu::DrawDefaultItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = colorBackground_;
  canvas.FillRect(rect);
  canvas.Font = Font;
  canvas.Brush.Style = TBrushStyle::bsClear;
  TRect text = rect;
  canvas.DrawText(items_[static_cast<std::size_t>(index)].Text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The window remembers its focus widget while it is inactive, so the frame stays when another
  // window comes to the front and goes when another control of this window takes the focus.
  if ((state & odFocused) && window()->focusWidget() == this) {
    canvas.Pen.Color = colorSelection_;
    canvas.Pen.Style = TPenStyle::psDot;
    canvas.RoundRect(rect, 6, 6);
    canvas.Pen.Style = TPenStyle::psSolid;
  }
}

void TScrollMenu::paintEvent(QPaintEvent* event) {
  TCanvas canvas(Client());
  const QRect area = event->rect();
  // QRect::right() and bottom() are the last pixels inside, hence the + 1: an area from 0 of width
  // 100 has right() 99 and Right 100.
  const TRect update{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  if (OnDrawBackGround) {
    OnDrawBackGround(this, canvas, update);
  } else {
    canvas.Brush.Color = colorBackground_;
    canvas.FillRect(update);
  }
  const int dx = HorzScrollBar().Position(), dy = VertScrollBar().Position();
  // At position 120, an update of 0 to 40 covers content 120 to 160; with items of 50, tiles 2 and
  // 3 are drawn, tile 2 at 100 - 120 = -20.
  const TRect content = Shifted(update, dx, dy);
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const TCachesite& tile = tiles_[i];
    if (!Intersect(tile.Rect, content)) continue;
    const int w = RectWidth(tile.Rect), h = RectHeight(tile.Rect);
    if (w <= 0 || h <= 0) continue;
    TBitmap tileBitmap(w, h);
    tileBitmap.Canvas().Brush.Color = colorBackground_;
    tileBitmap.Canvas().FillRect({0, 0, w, h});
    if (OnDrawItem)
      OnDrawItem(this, tileBitmap.Canvas(), static_cast<int>(i), {0, 0, w, h}, tile.State);
    else
      DrawDefaultItem(tileBitmap.Canvas(), static_cast<int>(i), {0, 0, w, h}, tile.State);
    tileBitmap.Transparent = transparent_;
    canvas.Draw(tile.Rect.Left - dx, tile.Rect.Top - dy, tileBitmap);
  }
}

void TScrollMenu::RepaintItem(int index) {
  if (index < 0 || index >= static_cast<int>(tiles_.size())) return;
  const TRect r = Shifted(tiles_[static_cast<std::size_t>(index)].Rect, -HorzScrollBar().Position(),
                          -VertScrollBar().Position());
  Client()->update(QRect(r.Left, r.Top, RectWidth(r), RectHeight(r)));
}

// index must be that of an existing tile. Choosing the current item again repaints it and scrolls
// to it but reports no change.
void TScrollMenu::MakeCurrent(int index) {
  if (viewPos_ >= 0 && viewPos_ < static_cast<int>(tiles_.size())) {
    tiles_[static_cast<std::size_t>(viewPos_)].State &= ~odFocused;
    RepaintItem(viewPos_);
  }
  tiles_[static_cast<std::size_t>(index)].State |= odFocused;
  RepaintItem(index);
  const int old = viewPos_;
  viewPos_ = index;
  if (viewPos_ != old && OnViewPosChanged) OnViewPosChanged(this, viewPos_, old);
  // The handler may have changed the items, which sets viewPos_ to -1; the bound keeps that value
  // and otherwise holds the position within the list.
  viewPos_ = std::min(viewPos_, static_cast<int>(items_.size()) - 1);
  ScrollCurrentIntoView();
}

// Unlike keys and clicks, this does not ask OnReqViewPosChange.
void TScrollMenu::SetViewPos(int index) { MakeCurrent(index); }

// A current item near an edge ends one item (across: a third of the free width) from it.
void TScrollMenu::ScrollCurrentIntoView() {
  if (tiles_.empty()) return;
  const TRect item = tiles_[static_cast<std::size_t>(viewPos_ < 0 ? 0 : viewPos_)].Rect;
  if (style_ == TSMStyle::smsVertical) {
    const int pos = VertScrollBar().Position(), h = height();
    if (RectHeight(item) > h) {
      SoftScrollToY(item.Top);
      return;
    }
    int d = 0;
    // With a height of 200, items of 50 and position 0, an item at 200 to 250 gives d = 200 - 250
    // - 50 = -100 and target 100, so it ends at 100 to 150, one item above the lower edge. If both
    // edges are near, the upper one decides. A d of 0 makes the present position the target, which
    // ends a running motion.
    if (item.Bottom - pos > h - 5) d = h - (item.Bottom - pos) - itemSize_;
    if (item.Top - pos < 5) d = (pos - item.Top) + itemSize_;
    SoftScrollToY(pos - d);
  } else {
    const int pos = HorzScrollBar().Position(), w = width();
    if (RectWidth(item) > w) {
      SoftScrollToX(item.Left);
      return;
    }
    // With a width of 300 and items of 60 the margin is 80: an item at 300 to 360 seen from
    // position 0 gives d = -140 and ends at 160 to 220.
    const int margin = (w - itemSize_) / 3;
    int d = 0;
    if (item.Right - pos > w - 5) d = w - (item.Right - pos) - margin;
    if (item.Left - pos < 5) d = margin + (pos - item.Left);
    SoftScrollToX(pos - d);
  }
}

bool TScrollMenu::Allowed(int index) {
  bool allow = true;
  if (OnReqViewPosChange) OnReqViewPosChange(this, index, allow);
  return allow;
}

void TScrollMenu::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  TExtScrollBox::mousePressEvent(event);
  // Taken once, in content coordinates, so the motion that MakeCurrent starts does not shift the
  // point during the loop.
  const QPoint at = event->position().toPoint() + QPoint(HorzScrollBar().Position(), VertScrollBar().Position());
  // Every item is asked, hit or not.
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const TRect& r = tiles_[i].Rect;
    if (Allowed(static_cast<int>(i)) && at.x() >= r.Left && at.x() < r.Right && at.y() >= r.Top && at.y() < r.Bottom)
      MakeCurrent(static_cast<int>(i));
  }
  event->accept();
}

void TScrollMenu::keyPressEvent(QKeyEvent* event) {
  const int key = event->key(), last = static_cast<int>(items_.size()) - 1;
  const bool vertical = style_ == TSMStyle::smsVertical;
  const bool back = key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Home;
  const bool forward = key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_End;
  if (back || forward) {
    const bool alongAxis = key == (vertical ? Qt::Key_Up : Qt::Key_Left) || key == (vertical ? Qt::Key_Down : Qt::Key_Right);
    // A key across the items, such as Left in a vertical menu, keeps candidate at viewPos_: the
    // event is accepted and nothing moves. With no current item viewPos_ is -1, so Down in a
    // vertical menu leads to item 0, while the backward keys do nothing.
    int candidate = viewPos_;
    if (back && viewPos_ > 0) candidate = key == Qt::Key_Home ? 0 : alongAxis ? viewPos_ - 1 : viewPos_;
    if (forward && viewPos_ < last) candidate = key == Qt::Key_End ? last : alongAxis ? viewPos_ + 1 : viewPos_;
    const bool guard = back ? viewPos_ > 0 : viewPos_ < last;
    // guard comes first, so the handler is not asked about a move past either end or in an empty
    // menu.
    if (guard && Allowed(candidate) && candidate != viewPos_) MakeCurrent(candidate);
    event->accept();
    return;
  }
  // The handler gets -1 when no item is current, and the key still goes on to the base class.
  if (key == Qt::Key_Delete && OnRequestDelete) OnRequestDelete(this, viewPos_);
  TExtScrollBox::keyPressEvent(event);
}

void TScrollMenu::focusInEvent(QFocusEvent* event) {
  TExtScrollBox::focusInEvent(event);
  RepaintItem(viewPos_);
}

void TScrollMenu::focusOutEvent(QFocusEvent* event) {
  TExtScrollBox::focusOutEvent(event);
  // The focus frame depends on who has the focus, so the tile is redrawn on losing it as on
  // gaining it; with no current item RepaintItem ignores the -1.
  RepaintItem(viewPos_);
}

void TScrollMenu::resizeEvent(QResizeEvent* event) {
  TExtScrollBox::resizeEvent(event);
  Client()->update();
}

}  // namespace qv

/*
 * Keeps two bar descriptions, the Qt bars that show them and the viewport in step. Actions on a Qt
 * bar become SB_ codes for ScrollMessage, which hands them to the description. Resizes and changes
 * of the viewport's children lead to CalcAutoRanges and then UpdateScrollBars, in that order,
 * since which bars show depends on the ranges. autoRangeCount_ above 0 holds back the first,
 * updatingScrollBars_ the second.
 */
#include "grid/scrolling/ext_scrolling_win_control.h"

#include <QChildEvent>
#include <QWheelEvent>

namespace qv {

TExtScrollingWinControl::TExtScrollingWinControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      horzBar_(new TSizedScrollBar(Qt::Horizontal)),
      vertBar_(new TSizedScrollBar(Qt::Vertical)) {
  setHorizontalScrollBar(horzBar_);
  setVerticalScrollBar(vertBar_);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The descriptions refer to the Qt bars, so they come after them. Until both exist,
  // UpdateScrollBars returns at once, and the client sizes count no bar that has no description
  // yet.
  horz_ = std::make_unique<TExtControlScrollBar>(*this, TScrollBarKind::sbHorizontal, *horzBar_);
  vert_ = std::make_unique<TExtControlScrollBar>(*this, TScrollBarKind::sbVertical, *vertBar_);
  ConnectBar(horzBar_, TScrollBarKind::sbHorizontal);
  ConnectBar(vertBar_, TScrollBarKind::sbVertical);
  viewport()->installEventFilter(this);
}

// The viewport is destroyed by the base class, after horz_ and vert_ are gone, so this object
// stops watching it first.
TExtScrollingWinControl::~TExtScrollingWinControl() { viewport()->removeEventFilter(this); }

// The Qt bar reports what the user did; the description decides the position, and the thumb is
// put where the description says.
void TExtScrollingWinControl::ConnectBar(TSizedScrollBar* bar, TScrollBarKind kind) {
  bar->setTracking(false);
  bar->installEventFilter(this);
  // Qt emits actionTriggered once it has moved sliderPosition but before it makes that the bar's
  // value, so a position set in this handler is the one the bar takes.
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, kind](int action) {
    int code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    const TExtControlScrollBar& described = kind == TScrollBarKind::sbHorizontal ? *horz_ : *vert_;
    ScrollMessage(kind, code, bar->sliderPosition());
    // A thumb dragged without tracking stays where the user holds it until released.
    if (code != SB_THUMBTRACK || described.Tracking())
      bar->setSliderPosition(std::min(described.Position(), bar->maximum()));
  });
  connect(bar, &QAbstractSlider::sliderReleased, this,
          [this, bar, kind] { ScrollMessage(kind, SB_THUMBPOSITION, bar->sliderPosition()); });
}

void TExtScrollingWinControl::ScrollMessage(TScrollBarKind kind, int code, int thumbPosition) {
  (kind == TScrollBarKind::sbHorizontal ? *horz_ : *vert_).ScrollMessage(code, thumbPosition);
}

void TExtScrollingWinControl::SetAutoScroll(bool value) {
  if (autoScroll_ == value) return;
  autoScroll_ = value;
  if (value) CalcAutoRanges();
  UpdateScrollBars();
}

// Worked out from the description and not from the viewport, so it does not wait for Qt's layout.
// A width of 300 with a frame of 2 and a shown bar of 16 gives 300 - 4 - 16 = 280.
int TExtScrollingWinControl::ClientWidth() const {
  const int bar = vert_ && vert_->Shown() ? vert_->RealButtonSize() : 0;
  return std::max(0, width() - 2 * frameWidth() - bar);
}

int TExtScrollingWinControl::ClientHeight() const {
  const int bar = horz_ && horz_->Shown() ? horz_->RealButtonSize() : 0;
  return std::max(0, height() - 2 * frameWidth() - bar);
}

void TExtScrollingWinControl::ShowScrollBar(TScrollBarKind kind, bool show) {
  const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (kind == TScrollBarKind::sbHorizontal && horizontalScrollBarPolicy() != policy) {
    setHorizontalScrollBarPolicy(policy);
    setViewportMargins(0, 0, 0, 0);  // lays the bars and the client out again now
  }
  if (kind == TScrollBarKind::sbVertical && verticalScrollBarPolicy() != policy) {
    setVerticalScrollBarPolicy(policy);
    setViewportMargins(0, 0, 0, 0);
  }
}

void TExtScrollingWinControl::UpdateScrollBars() {
  if (updatingScrollBars_ || !horz_ || !vert_) return;
  updatingScrollBars_ = true;
  // A bar that shows takes room from the other, so the first one is updated on an assumption about
  // the second, and the second on what then stands. With 200 by 200 pixels free, bars of 16 and
  // content of 190 by 300, the vertical bar is needed; the horizontal one then has 184 for 190 and
  // shows as well.
  if (vert_->ControlSize(true, false) < vert_->Range()) {
    horz_->Update(false, true);
    vert_->Update(true, false);
  } else {
    vert_->Update(false, horz_->ControlSize(true, false) < horz_->Range());
    horz_->Update(true, false);
  }
  updatingScrollBars_ = false;
}

void TExtScrollingWinControl::CalcAutoRanges() {
  if (!autoScroll_ || autoRangeCount_ > 0) return;
  horz_->CalcAutoRange();
  vert_->CalcAutoRange();
}

// Qt scrolls only a client that shows; a hidden one still has its children moved, so that they
// stand right when it appears.
void TExtScrollingWinControl::ScrollBy(int dx, int dy) {
  if (viewport()->isVisible()) {
    // Qt moves the child widgets along with the pixels. Their Move events come back through
    // eventFilter, which recomputes the ranges when AutoScroll is on.
    viewport()->scroll(dx, dy);
    return;
  }
  for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->pos() + QPoint(dx, dy));
}

void TExtScrollingWinControl::RepaintClient() { viewport()->repaint(); }

void TExtScrollingWinControl::ScrollInView(const QWidget* child) {
  if (!child || child->parentWidget() != viewport()) return;
  const int hm = horz_->Margin(), vm = vert_->Margin();
  // Child coordinates already include the scrolling, so a negative left is the distance to scroll
  // back: at position 100, a child at -30 with a margin of 5 gives -35 and position 65.
  int left = child->x() - hm, right = child->x() + child->width() + hm;
  int top = child->y() - vm, bottom = child->y() + child->height() + vm;
  if (left < 0) {
    horz_->SetPosition(horz_->Position() + left);
  } else if (right > ClientWidth()) {
    // A child wider than the client is shown from its left edge. With a client of 200, no margin
    // and a child from 50 to 350, right becomes 250 and the position grows by 50.
    if (right - left > ClientWidth()) right = left + ClientWidth();
    horz_->SetPosition(horz_->Position() + right - ClientWidth());
  }
  if (top < 0) {
    vert_->SetPosition(vert_->Position() + top);
  } else if (bottom > ClientHeight()) {
    if (bottom - top > ClientHeight()) bottom = top + ClientHeight();
    vert_->SetPosition(vert_->Position() + bottom - ClientHeight());
  }
}

void TExtScrollingWinControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Children that Resizing() moves do not set off a recalculation one by one; the ranges are
  // computed once, after it.
  ++autoRangeCount_;
  Resizing();
  --autoRangeCount_;
  updatingScrollBars_ = true;
  CalcAutoRanges();
  updatingScrollBars_ = false;
  if (horz_->Visible() || vert_->Visible()) UpdateScrollBars();
}

bool TExtScrollingWinControl::eventFilter(QObject* watched, QEvent* event) {
  // The wheel over a bar scrolls the control as the wheel over its client does.
  if (event->type() == QEvent::Wheel && (watched == horzBar_ || watched == vertBar_)) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  // Children joining, leaving, moving or changing size change the automatic ranges.
  if (watched == viewport() && event->type() == QEvent::ChildAdded) {
    // Only the watching starts here; the ranges follow when the child shows, moves or changes
    // size.
    if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) child->installEventFilter(this);
  }
  const bool childChanged = watched->parent() == viewport() &&
                            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                             event->type() == QEvent::Show || event->type() == QEvent::Hide);
  if (childChanged || (watched == viewport() && event->type() == QEvent::ChildRemoved)) {
    if (autoScroll_ && autoRangeCount_ == 0) {
      CalcAutoRanges();
      UpdateScrollBars();
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

}  // namespace qv

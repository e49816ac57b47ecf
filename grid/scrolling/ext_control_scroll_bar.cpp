/*
 * Joins a Qt scroll bar widget that repaints little when its thumb moves to an object holding the
 * range and position of one axis of a scrolling control. Position changes from messages, smooth
 * steps and updates go through SetPosition, which limits the value, scrolls the control by the
 * difference and then sets the widget. A change of range, size or visibility takes effect through
 * Update, which derives the limit calcRange_.
 */
#include "grid/scrolling/ext_control_scroll_bar.h"

#include "grid/scrolling/ext_scrolling_win_control.h"
#include "platform/gui/qt_color.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <chrono>
#include <thread>

namespace qv {

QSize TSizedScrollBar::sizeHint() const {
  QSize size = QScrollBar::sizeHint();
  if (Thickness > 0) (orientation() == Qt::Horizontal ? size.rheight() : size.rwidth()) = Thickness;
  return size;
}

TSizedScrollBar::TLook TSizedScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

void TSizedScrollBar::paintEvent(QPaintEvent* event) {
  // Kept at each paint so that sliderChange can compare with what is on screen; until the first
  // paint it is empty and the base class does the repainting.
  painted_ = CurrentLook();
  QScrollBar::paintEvent(event);
}

void TSizedScrollBar::sliderChange(SliderChange change) {
  // A held arrow or page click repeats through the base class, which stops it at the thumb.
  if (change == SliderValueChange && repeatAction() == SliderNoAction && painted_) {
    const TLook now = CurrentLook();
    // With a range of 10000 and a groove of 100 pixels, many single steps do not move the thumb by
    // a pixel, and those cost no repaint.
    if (*painted_ == now) return;
    // Away from the ends only the thumb moved: the groove and the arrows look the same, so only
    // where the thumb was and where it is now are painted again, with the frame the style draws
    // a pixel beyond the thumb's rectangle.
    if (painted_->atMinimum == now.atMinimum && painted_->atMaximum == now.atMaximum) {
      constexpr int frame = 2;
      // Several moves can come before one paint; each compares with the last painted look, and Qt
      // gathers the areas. A thumb going from 10-29 to 15-34 repaints 8-36.
      update(painted_->thumb.united(now.thumb).adjusted(-frame, -frame, frame, frame));
      return;
    }
  }
  QScrollBar::sliderChange(change);
}

TExtControlScrollBar::TExtControlScrollBar(TExtScrollingWinControl& control, TScrollBarKind kind, TSizedScrollBar& bar)
    : control_(control), kind_(kind), bar_(bar) {}

void TExtControlScrollBar::LookChanged() {
  updateNeeded_ = true;
  control_.UpdateScrollBars();
}

void TExtControlScrollBar::SetColor(TColor value) {
  parentColor_ = false;
  SetLook(color_, value);
}

void TExtControlScrollBar::SetParentColor(bool value) {
  parentColor_ = value;
  // Calls SetLook and not SetColor, which would clear parentColor_ again.
  if (value) SetLook(color_, clBtnHighlight);
}

int TExtControlScrollBar::RealButtonSize() const {
  if (!visible_) return 0;
  const QSize hint = bar_.sizeHint();
  return kind_ == TScrollBarKind::sbHorizontal ? hint.height() : hint.width();
}

bool TExtControlScrollBar::Shown() const { return visible_ && calcRange_ > 0; }

// Gives the client size along this bar's axis, as it is or as the other bar would make it. With a
// client of 300 and the other bar 17 thick but hidden, assumeSB gives 283; without assumeSB, a
// client of 283 beside that bar when shown gives 300.
int TExtControlScrollBar::ControlSize(bool controlSB, bool assumeSB) const {
  const bool horizontal = kind_ == TScrollBarKind::sbHorizontal;
  int size = horizontal ? control_.ClientWidth() : control_.ClientHeight();
  if (controlSB) return size;
  const TExtControlScrollBar& other = horizontal ? control_.VertScrollBar() : control_.HorzScrollBar();
  if (assumeSB && !other.Shown()) size -= other.RealButtonSize();
  if (!assumeSB && other.Shown()) size += other.RealButtonSize();
  return size;
}

void TExtControlScrollBar::SetPosition(int value) {
  value = visible_ ? std::clamp(value, 0, calcRange_) : std::max(value, 0);
  if (value != position_) {
    const int old = position_;
    // Stored before scrolling, so code reached through ScrollBy already sees the new position.
    // Going from 30 to 50 moves the content by -20.
    position_ = value;
    if (kind_ == TScrollBarKind::sbHorizontal)
      control_.ScrollBy(old - value, 0);
    else
      control_.ScrollBy(0, old - value);
  }
  ShowPosition();
}

void TExtControlScrollBar::ShowPosition() {
  // A hidden bar has no upper limit on its position, while its widget's maximum is 0, so the two
  // can differ here.
  const int shown = std::min(position_, bar_.maximum());
  if (bar_.value() != shown) bar_.setValue(shown);
}

void TExtControlScrollBar::SetRange(int value) {
  control_.SetAutoScroll(false);
  Scaled = true;
  range_ = std::max(value, 0);
  control_.UpdateScrollBars();
}

void TExtControlScrollBar::SetVisible(bool value) {
  visible_ = value;
  control_.UpdateScrollBars();
}

void TExtControlScrollBar::Update(bool controlSB, bool assumeSB) {
  const int size = ControlSize(controlSB, assumeSB);
  calcRange_ = visible_ ? std::max(range_ - size, 0) : 0;
  if (updateNeeded_) {
    bar_.Thickness = size_;
    QPalette palette = bar_.palette();
    palette.setColor(QPalette::Window, ToQColor(color_));
    bar_.setPalette(palette);
    bar_.updateGeometry();
    updateNeeded_ = false;
  }
  bar_.setRange(0, calcRange_);
  bar_.setPageStep(std::max(size, 1));
  bar_.setSingleStep(std::max(increment_, 1));
  control_.ShowScrollBar(kind_, Shown());
  // Setting the position again applies the new limit: at 700 with calcRange_ down to 500, the
  // content scrolls back by 200.
  SetPosition(position_);
  // Read after ShowScrollBar, as showing a bar can change the client size. A client of 300 gives a
  // page of 270, and smooth scrolling a line of 27.
  pageIncrement_ = ControlSize(true, false) * 9 / 10;
  if (smooth_) increment_ = pageIncrement_ / 10;
}

void TExtControlScrollBar::CalcAutoRange() {
  if (!control_.AutoScrollEnabled()) {
    range_ = 0;
    return;
  }
  // The children are placed in content coordinates less the position.
  int largest = 0;
  for (const QWidget* child : control_.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(control_.Client())) continue;
    // Adding the position back gives content coordinates: at position 200, a child at 300 that is
    // 50 long ends at 550.
    const int end = kind_ == TScrollBarKind::sbHorizontal ? position_ + child->x() + child->width()
                                                          : position_ + child->y() + child->height();
    largest = std::max(largest, end);
  }
  range_ = largest + margin_;
}

void TExtControlScrollBar::SmoothStep(int step, int count, int remainder) {
  using Clock = std::chrono::steady_clock;
  auto previous = Clock::now();
  for (int i = 0; i < count; ++i) {
    // The wait counts from the start of the previous step, so time spent painting is part of Delay
    // and not added to it.
    std::this_thread::sleep_until(previous + std::chrono::milliseconds(Delay));
    previous = Clock::now();
    SetPosition(position_ + step);
    // The loop keeps the thread from handling events, so each step is painted here to be seen.
    control_.RepaintClient();
  }
  SetPosition(position_ + remainder);
}

void TExtControlScrollBar::ScrollMessage(int code, int thumbPosition) {
  if (!visible_) return;
  const bool line = code == SB_LINEUP || code == SB_LINEDOWN, page = code == SB_PAGEUP || code == SB_PAGEDOWN;
  const int sign = code == SB_LINEUP || code == SB_PAGEUP ? -1 : 1;
  if (smooth_ && line) {
    // If increment_ is 27 and LineDiv 4, this makes four steps of 6 and a last one of 3, so the
    // division loses nothing.
    SmoothStep(sign * (increment_ / LineDiv), LineDiv, sign * (increment_ % LineDiv));
    return;
  }
  if (smooth_ && page) {
    SmoothStep(sign * (pageIncrement_ / PageDiv), PageDiv, sign * (pageIncrement_ % PageDiv));
    return;
  }
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
      SetPosition(position_ + sign * increment_);
      break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
      SetPosition(position_ + sign * ControlSize(true, false));
      break;
    case SB_THUMBTRACK:
      // With tracking off the content stays put during the drag and moves on SB_THUMBPOSITION.
      if (tracking_) SetPosition(thumbPosition);
      break;
    case SB_THUMBPOSITION:
      SetPosition(thumbPosition);
      break;
    case SB_TOP:
      SetPosition(0);
      break;
    case SB_BOTTOM:
      SetPosition(calcRange_);
      break;
    default:
      break;
  }
}

}  // namespace qv

/*
 * Turns scroll requests into a target and lets a pacing thread run SoftScrollStep until the bars
 * stand on it. The SoftScroll methods bound the target, mark their axes in softAxes_ and resume
 * the thread; a step moves the marked bars, reads back where they ended and suspends the thread
 * once no axis is left. Bar actions stop the motion and set that bar's target to its new position,
 * while the wheel moves the target on from where it was.
 */
#include "grid/scrolling/ext_scroll_box.h"

#include "grid/scrolling/scroll_thread.h"

#include <cmath>

#include <QWheelEvent>

namespace qv {
namespace {

// A step strictly between -1 and 1 (but not 0) becomes one pixel, so a motion never stalls.
int StepOf(double distance) {
  if (distance > 0 && distance < 1) return 1;
  if (distance < 0 && distance > -1) return -1;
  return static_cast<int>(std::trunc(distance));
}

}  // namespace

TExtScrollBox::TExtScrollBox(QWidget* parent)
    : TExtScrollingWinControl(parent), scrollThread_(softscroll::TScrollThread::Create([this] { SoftScrollStep(); })) {
  softTarget_ = {HorzScrollBar().Position(), VertScrollBar().Position()};
  softPos_ = softTarget_;
  HorzScrollBar().SetTracking(true);
  VertScrollBar().SetTracking(true);
  resize(180, 40);
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

// The thread is not waited for: it ends on its own, and no step of it reaches this box again.
TExtScrollBox::~TExtScrollBox() { scrollThread_->Finish(); }

void TExtScrollBox::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  setFrameStyle(value == TBorderStyle::bsSingle ? QFrame::WinPanel | QFrame::Sunken : QFrame::NoFrame);
  UpdateScrollBars();
}

void TExtScrollBox::SetUseSoftMotion(bool value) {
  if (useSoftMotion_ == value) return;
  useSoftMotion_ = value;
  SoftScrollStep();
}

bool TExtScrollBox::SoftMotionRunning() const { return !scrollThread_->Suspended(); }

std::chrono::steady_clock::time_point TExtScrollBox::NextStepDue() const {
  return softAxes_ != 0 ? lastStep_ + softscroll::StepPause : std::chrono::steady_clock::time_point::max();
}

// The limit comes from Range() and not from CalcRange(), which is 0 for a hidden bar. With a range
// of 500 and a client of 200, 350 becomes 300; a range of 150 gives a limit of -50, and the result
// is 0.
int TExtScrollBox::BoundX(int x) const {
  if (x > HorzScrollBar().Range() - ClientWidth()) x = HorzScrollBar().Range() - ClientWidth();
  return x < 0 ? 0 : x;
}

int TExtScrollBox::BoundY(int y) const {
  if (y > VertScrollBar().Range() - ClientHeight()) y = VertScrollBar().Range() - ClientHeight();
  return y < 0 ? 0 : y;
}

void TExtScrollBox::StartMotion() {
  // The bars may have moved since the last step, so the distance is measured from where they stand
  // now.
  softPos_ = {HorzScrollBar().Position(), VertScrollBar().Position()};
  scrollThread_->Resume();
}

void TExtScrollBox::SoftScrollTo(int x, int y) {
  softTarget_ = {BoundX(x), BoundY(y)};
  softAxes_ = SoftHorizontal | SoftVertical;
  StartMotion();
}

void TExtScrollBox::SoftScrollToX(int x) {
  softTarget_.X = BoundX(x);
  softAxes_ |= SoftHorizontal;
  StartMotion();
}

void TExtScrollBox::SoftScrollToY(int y) {
  softTarget_.Y = BoundY(y);
  softAxes_ |= SoftVertical;
  StartMotion();
}

void TExtScrollBox::StopSoftScroll() {
  scrollThread_->Suspend();
  // With no axis marked, a step that still runs moves neither bar.
  softAxes_ = 0;
}

void TExtScrollBox::SoftScrollStep() {
  lastStep_ = std::chrono::steady_clock::now();
  double dx = softTarget_.X - softPos_.X, dy = softTarget_.Y - softPos_.Y;
  if (useSoftMotion_) {
    dx /= SoftDivisor;
    dy /= SoftDivisor;
  }
  // With a divisor of 6, 100 pixels left give 16.67, cut to a step of 16, and 3 left give 0.5,
  // raised to 1.
  const int stepX = StepOf(dx), stepY = StepOf(dy);
  const TPoint before{HorzScrollBar().Position(), VertScrollBar().Position()};
  if (softAxes_ & SoftHorizontal) HorzScrollBar().SetPosition(before.X + stepX);
  if (softAxes_ & SoftVertical) VertScrollBar().SetPosition(before.Y + stepY);
  softPos_ = {HorzScrollBar().Position(), VertScrollBar().Position()};
  // An axis also ends when its bar no longer lets it move (the content shrank under a target
  // that now lies beyond the end), so the thread does not pace empty steps for ever.
  if (softAxes_ & SoftHorizontal) {
    // The axis is cleared before the handler runs, so a handler that starts a new motion along the
    // same axis marks it again and the thread is not suspended below.
    if (softPos_.X == softTarget_.X || softPos_.X == before.X) softAxes_ &= ~SoftHorizontal;
    if (stepX != 0 && OnHorzSoftScroll) OnHorzSoftScroll(this);
  }
  if (softAxes_ & SoftVertical) {
    if (softPos_.Y == softTarget_.Y || softPos_.Y == before.Y) softAxes_ &= ~SoftVertical;
    if (stepY != 0 && OnVertSoftScroll) OnVertSoftScroll(this);
  }
  if (softAxes_ == 0) scrollThread_->Suspend();
}

void TExtScrollBox::ScrollMessage(TScrollBarKind kind, int code, int thumbPosition) {
  // Stopped first, or a later step would pull the bar away from where the user puts it.
  StopSoftScroll();
  TExtScrollingWinControl::ScrollMessage(kind, code, thumbPosition);
  if (kind == TScrollBarKind::sbHorizontal) {
    softTarget_.X = HorzScrollBar().Position();
    if (OnHorzScroll) OnHorzScroll(this);
  } else {
    softTarget_.Y = VertScrollBar().Position();
    if (OnVertScroll) OnVertScroll(this);
  }
}

void TExtScrollBox::DoMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta) {
  // A notch of 120 is 144 pixels: from a target of 500 it leads to 356, and a second one during
  // the motion to 212.
  const int distance = static_cast<int>(std::trunc(wheelDelta * 1.2));
  if (shift & Qt::AltModifier)
    SoftScrollToX(softTarget_.X - distance);
  else
    SoftScrollToY(softTarget_.Y - distance);
}

void TExtScrollBox::wheelEvent(QWheelEvent* event) {
  // Qt may report the wheel turned with Alt as a horizontal one.
  const QPoint delta = event->angleDelta();
  DoMouseWheel(event->modifiers(), delta.y() != 0 ? delta.y() : delta.x());
  event->accept();
}

}  // namespace qv

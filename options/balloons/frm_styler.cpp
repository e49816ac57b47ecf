/*
 * Fades a frameless popup in and out by changing the window opacity on a timer. StartShow and
 * StartHide set FadeState and start the timer; FadeTick does one step at a time and moves the
 * state on. Reaching the end of a fade does not stop the timer: the tick after it does, and
 * following a fade-out that tick also fires OnHidden.
 */
#include "options/balloons/frm_styler.h"

#include <algorithm>

#include <QCloseEvent>

#include "foundation/settings/user.h"
#include "platform/gui/window_shape.h"

namespace qv {

TfrmStyler::TfrmStyler(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // A hint never takes the focus from the window the user types in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  setFocusPolicy(Qt::NoFocus);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  setFont(font);
  connect(&fadeTimer_, &QTimer::timeout, this, [this] { FadeTick(); });
}

TfrmStyler::~TfrmStyler() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void TfrmStyler::FormCreate() {
  Roundness = 8;
  fadeInterval_ = 10;
  FadeState = fsIdle;
  fadeTimer_.stop();
  fadeTimer_.setInterval(fadeInterval_);
  TargetAlpha = 250;
  OnHidden = nullptr;
  // Runs after the defaults, so a descendant can replace them, and before ApplyRegion, so its
  // Roundness is used.
  InitStyle();
  hide();
  ApplyRegion();
}

void TfrmStyler::SetFadeInterval(int Ms) {
  if (Ms < 1 || Ms > 199) return;
  fadeInterval_ = Ms;
  fadeTimer_.setInterval(Ms);
}

void TfrmStyler::SetAlpha(int Value) {
  alpha_ = static_cast<std::uint8_t>(std::clamp(Value, 0, static_cast<int>(TargetAlpha)));
  setWindowOpacity(alpha_ / 255.0);
}

bool TfrmStyler::Fading() const { return !Settings || Settings->RemindBarBlending; }

void TfrmStyler::StartShow() {
  SetAlpha(0);
  show();
  move(ShowLeft, ShowTop);
  FadeState = fsFadingIn;
  fadeTimer_.start();
  AfterShow();
}

void TfrmStyler::StartHide() {
  // Starts from the present alpha: a fade-in cut short at 60 goes to 25, then to 0, and the next
  // tick hides the window.
  FadeState = fsFadingOut;
  fadeTimer_.start();
}

void TfrmStyler::FadeTick() {
  switch (FadeState) {
    case fsIdle:
      fadeTimer_.stop();
      if (OnHidden) OnHidden(this);
      break;
    case fsFadingIn:
      // The size may have changed since the window was made.
      if (alpha_ == 0) ApplyRegion();
      if (alpha_ < TargetAlpha && Fading()) {
        // Steps of 20 that shrink near the end: from 220 it is (255 - 220) / 2 = 17, from 237 it
        // is 9. SetAlpha stops at TargetAlpha.
        const int step = std::clamp((255 - alpha_) / 2, 1, 20);
        SetAlpha(alpha_ + step);
      } else {
        FadeState = fsShown;
        SetAlpha(TargetAlpha);
      }
      break;
    case fsShown:
      raise();
      fadeTimer_.stop();
      break;
    case fsFadingOut:
      if (alpha_ > 5 && Fading()) {
        SetAlpha(alpha_ - 35);
      } else {
        FadeState = fsIdle;
        SetAlpha(0);
        hide();
      }
      break;
    default:
      fadeTimer_.stop();
      break;
  }
}

void TfrmStyler::ApplyRegion() {
  const QRect client = rect();
  // QRect::right() is width - 1, so a client 328 wide passes 329 as the right edge.
  SetWindowRegion(*this, RoundRectRegion(client.left(), client.top(), client.right() + 2, client.bottom() + 2, Roundness,
                                         Roundness),
                  true);
}

void TfrmStyler::closeEvent(QCloseEvent* Event) {
  // Closing fades out; the window stays for its owner to show again.
  Event->ignore();
  StartHide();
}

}  // namespace qv

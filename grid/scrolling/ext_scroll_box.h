#pragma once
// The scrolling container with soft motion: a motion glides towards a target position, each
// step covering a part (1/SoftDivisor) of the remaining distance and at least one pixel, one
// step every 20 ms, paced by a thread of the box's own; the steps run on the main thread.
// Wheel notches add up on the target, so turning the wheel during a motion goes further.
#include "grid/scrolling/ext_scrolling_win_control.h"
#include "foundation/base/geometry.h"
#include "platform/gui/notify_event.h"

#include <chrono>
#include <cstdint>

namespace qv {

namespace softscroll {
class TScrollThread;
}

enum class TBorderStyle { bsNone, bsSingle };

class TExtScrollBox : public TExtScrollingWinControl {
public:
  // Axes of a motion.
  static constexpr std::uint8_t SoftHorizontal = 1;
  static constexpr std::uint8_t SoftVertical = 2;

  explicit TExtScrollBox(QWidget* parent = nullptr);
  ~TExtScrollBox() override;

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  bool UseSoftMotion() const { return useSoftMotion_; }
  // Off during a motion: the next step (run at once) covers the whole remaining distance.
  void SetUseSoftMotion(bool value);
  int SoftDivisor = 6;

  // Start or retarget a motion; the target is bounded to the content. They return at once.
  virtual void SoftScrollTo(int x, int y);
  virtual void SoftScrollToX(int x);
  virtual void SoftScrollToY(int y);
  // Ends a motion where it is; the target stays.
  virtual void StopSoftScroll();
  // One step of the motion; main thread.
  void SoftScrollStep();

  TPoint SoftPos() const { return softPos_; }
  TPoint SoftTarget() const { return softTarget_; }
  std::uint8_t SoftAxes() const { return softAxes_; }
  // Whether the pacing thread runs (a motion is under way).
  bool SoftMotionRunning() const;
  // While a motion runs, the moment its next step is due at the latest (a pause after the
  // start of the last step), so that idle work can keep out of its way; else never.
  std::chrono::steady_clock::time_point NextStepDue() const;

  // With the wheel delta (120 a notch): 1.2 pixels per unit towards the beginning for a positive
  // delta; vertical, or horizontal with Alt.
  void DoMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta);

  TNotifyEvent OnHorzScroll;
  TNotifyEvent OnVertScroll;
  TNotifyEvent OnHorzSoftScroll;
  TNotifyEvent OnVertSoftScroll;

protected:
  void ScrollMessage(TScrollBarKind kind, int code, int thumbPosition) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  int BoundX(int x) const;
  int BoundY(int y) const;
  void StartMotion();

  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool useSoftMotion_ = true;
  TPoint softPos_;
  TPoint softTarget_;
  std::uint8_t softAxes_ = 0;
  std::chrono::steady_clock::time_point lastStep_;
  softscroll::TScrollThread* scrollThread_;
};

}  // namespace qv

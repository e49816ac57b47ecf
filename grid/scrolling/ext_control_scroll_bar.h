#pragma once
// One scroll bar of a scrolling control, described by the control rather than by the Qt bar
// that shows it: the position, range and steps live here, the Qt bar only shows them and
// reports the user's actions. Unlike the platform's scroll box, a hidden bar keeps any
// position of 0 or more, so a hidden strip can follow another control to any position.
#include "foundation/graphics/color.h"

#include <QScrollBar>

#include <optional>

namespace qv {

class TExtScrollingWinControl;

enum class TScrollBarKind { sbHorizontal, sbVertical };
enum class TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };

// Scroll-bar message codes, with the platform's values.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

// The Qt bar that shows a TExtControlScrollBar; Thickness above 0 replaces the style's. A new
// value repaints the bar only when it changes what the bar shows, and only the thumb's old and
// new place while it moves away from the ends: during a soft motion most steps move the thumb
// by less than a pixel, and each repaint costs a pass of the style over what it covers.
class TSizedScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;
  int Thickness = 0;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void sliderChange(SliderChange change) override;

private:
  // What of the bar depends on its value: the thumb's place and whether it stands at an end.
  struct TLook {
    QRect thumb;
    bool atMinimum = false;
    bool atMaximum = false;
    bool operator==(const TLook&) const = default;
  };
  TLook CurrentLook() const;
  // As last painted; none before the first paint.
  std::optional<TLook> painted_;
};

class TExtControlScrollBar {
public:
  TExtControlScrollBar(TExtScrollingWinControl& control, TScrollBarKind kind, TSizedScrollBar& bar);
  TExtControlScrollBar(const TExtControlScrollBar&) = delete;
  TExtControlScrollBar& operator=(const TExtControlScrollBar&) = delete;

  TScrollBarKind Kind() const { return kind_; }

  int Position() const { return position_; }
  // Visible: bounded to 0..largest position; hidden: bounded below at 0 only. A change scrolls
  // the control's client area at once.
  void SetPosition(int value);
  int Range() const { return range_; }
  // Switches the control's AutoScroll off; negative becomes 0.
  void SetRange(int value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  int Increment() const { return increment_; }
  void SetIncrement(int value) { increment_ = value; }
  int PageIncrement() const { return pageIncrement_; }
  int Margin() const { return margin_; }
  void SetMargin(int value) { margin_ = value; }
  bool Tracking() const { return tracking_; }
  void SetTracking(bool value) { tracking_ = value; }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool value) { smooth_ = value; }
  // Milliseconds between the sub-steps of a smooth step.
  int Delay = 10;
  int LineDiv = 4;
  int PageDiv = 12;

  // Looks: sent to the Qt bar at the next update; 0 means the style's own size.
  int ButtonSize() const { return buttonSize_; }
  void SetButtonSize(int value) { SetLook(buttonSize_, value); }
  int Size() const { return size_; }
  void SetSize(int value) { SetLook(size_, value); }
  TScrollBarStyle Style() const { return style_; }
  void SetStyle(TScrollBarStyle value) { SetLook(style_, value); }
  int ThumbSize() const { return thumbSize_; }
  void SetThumbSize(int value) { SetLook(thumbSize_, value); }
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  // True sets the colour back to clBtnHighlight.
  void SetParentColor(bool value);
  // 0 while hidden, else the bar's thickness.
  int RealButtonSize() const;

  // Largest position: Range less the client extent, not below 0; 0 while hidden.
  int CalcRange() const { return calcRange_; }
  // Whether the bar shows: visible and with something to scroll.
  bool Shown() const;
  // The client extent along this bar, corrected for the other bar appearing (assumeSB) or
  // going unless controlSB.
  int ControlSize(bool controlSB, bool assumeSB) const;
  // Steps the bar by one of the SB_* codes (thumb codes with the thumb's position).
  void ScrollMessage(int code, int thumbPosition);
  // Recomputes the largest position and the page step and shows the bar's state.
  void Update(bool controlSB, bool assumeSB);
  // With AutoScroll: the range from the children of the client area.
  void CalcAutoRange();
  // The range was set explicitly.
  bool Scaled = false;

private:
  template <typename T>
  void SetLook(T& field, const T& value) {
    field = value;
    LookChanged();
  }
  void LookChanged();
  void ShowPosition();
  void SmoothStep(int step, int count, int remainder);

  TExtScrollingWinControl& control_;
  const TScrollBarKind kind_;
  TSizedScrollBar& bar_;
  int position_ = 0;
  int range_ = 0;
  int calcRange_ = 0;
  bool visible_ = true;
  int increment_ = 8;
  int pageIncrement_ = 80;
  int margin_ = 0;
  bool tracking_ = false;
  bool smooth_ = false;
  int buttonSize_ = 0;
  int size_ = 0;
  TScrollBarStyle style_ = TScrollBarStyle::ssRegular;
  int thumbSize_ = 0;
  TColor color_ = clBtnHighlight;
  bool parentColor_ = true;
  bool updateNeeded_ = true;
};

}  // namespace qv

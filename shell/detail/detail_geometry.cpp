/*
 * Computes the detail window's width, place and button row from what is passed in and keeps
 * nothing between calls. DetailWindowWidth and FitDetailBounds take their percentages from
 * RoundPercent. FitDetailBounds learns of an earlier fit only through WasFitted.
 */
#include "shell/detail/detail_geometry.h"

#include <algorithm>

#include <QWidget>

namespace qv {

int RoundPercent(int Value, int Percent) {
  const long long product = static_cast<long long>(Value) * Percent;
  long long whole = product / 100;
  const long long rest = product % 100;
  // 5 at 50 % is 2.5 and gives 2; 7 at 50 % is 3.5 and gives 4.
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return static_cast<int>(whole);
}

int DetailWindowWidth(int ScreenWidth) {
  if (ScreenWidth <= 640) return 620;
  if (ScreenWidth <= 800) return RoundPercent(ScreenWidth, 84);
  if (ScreenWidth <= 1024) return RoundPercent(ScreenWidth, 73);
  if (ScreenWidth <= 1200) return RoundPercent(ScreenWidth, 66);
  return RoundPercent(ScreenWidth, 54);
}

TDetailFit FitDetailBounds(const TRect& Window, const TRect& WorkArea, bool WasFitted) {
  int width = RectWidth(Window), height = RectHeight(Window);
  const int workWidth = RectWidth(WorkArea), workHeight = RectHeight(WorkArea);
  if (workHeight >= height) return {Window, false, WasFitted};
  // In a work area 1000 wide, 700 grows to 860, while 740 stays, as 900 is not below the limit of
  // 900.
  if (width + 160 < RoundPercent(workWidth, 90)) width += 160;
  height = std::min(height, workHeight);
  int left = Window.Left, top = Window.Top;
  if (top + height > WorkArea.Bottom) top = (WorkArea.Bottom - height) / 2;
  top = std::max(top, WorkArea.Top);
  if (left + width > WorkArea.Right) left = (WorkArea.Right - width) / 2;
  // On a monitor from 1920 to 3840 a width of 800 can give (3840 - 800) / 2 = 1520, which is
  // raised to 1920.
  left = std::max(left, WorkArea.Left);
  return {{left, top, left + width, top + height}, true, false};
}

void ArrangeButtonRow(const std::vector<QWidget*>& Buttons) {
  int x = 10;
  for (QWidget* button : Buttons) {
    if (button->isHidden()) continue;
    button->move(x, button->y());
    // A button 100 wide takes 5 + 100 + 1 = 106, so after a first one at 10 the next starts at
    // 116.
    x += button->width() / 20 + button->width() + 1;
  }
}

}  // namespace qv

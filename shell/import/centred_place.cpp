/*
 * Centres a window's outer frame over a rectangle, then shifts it into the work area of the
 * nearest monitor.
 */
#include "shell/import/centred_place.h"

#include "platform/gui/rect_size.h"
#include "platform/gui/screens.h"
#include "ui/window/window_positions.h"

namespace qv {

TRect PrimaryWorkArea() {
  const std::vector<TMonitor> monitors = Screens().Monitors();
  // Takes the first monitor in the list as the primary one.
  return monitors.empty() ? TRect{} : monitors.front().WorkArea;
}

void PlaceCentred(QWidget& Window, const TRect& Around) {
  // With its native window the frame around it is known, where the platform tells it early.
  Window.winId();
  const QRect frame = Window.frameGeometry();
  // A frame 600 wide over 0 to 1920 starts at 660; one wider than Around overhangs equally on both
  // sides.
  const int left = Around.Left + (RectWidth(Around) - frame.width()) / 2;
  const int top = Around.Top + (RectHeight(Around) - frame.height()) / 2;
  TRect bounds{left, top, left + frame.width(), top + frame.height()};
  const std::vector<TMonitor> monitors = Screens().Monitors();
  if (const int nearest = NearestMonitor(monitors, bounds); nearest >= 0)
    bounds = MoveFullyInside(bounds, monitors[static_cast<std::size_t>(nearest)].WorkArea);
  Window.move(bounds.Left, bounds.Top);
}

}  // namespace qv

// Where the reminder bar stands and how its button strip is laid out.
#include <algorithm>
#include <cmath>

#include "foundation/settings/user.h"
#include "platform/gui/screens.h"
#include "platform/gui/window_shape.h"
#include "recording/remindbar/frm_remindbar.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/skin/gradient.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int CornerSize = 14;

TRect Rect(const QWidget& widget) {
  const QRect r = widget.frameGeometry();
  // Right and bottom lie one past the last pixel. QRect's own right() and bottom() would give one
  // less.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The monitor nearest to the main window, else to the bar itself.
TMonitor NearestMonitor(const std::vector<TMonitor>& Monitors, const QWidget& Bar) {
  const QWidget* main = WindowServices().MainWindow;
  const int index = NearestMonitor(Monitors, Rect(main ? *main : Bar));
  // The clamp turns an index outside the list into a valid one, but it needs at least one monitor.
  // Both callers check for an empty list first.
  return Monitors[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(Monitors.size()) - 1))];
}

// Falls back to the first monitor when none is marked as primary, and to none for an empty list.
const TMonitor* Primary(const std::vector<TMonitor>& Monitors) {
  for (const TMonitor& monitor : Monitors)
    if (monitor.Primary) return &monitor;
  return Monitors.empty() ? nullptr : &Monitors.front();
}

bool SpansMonitors(const std::vector<TMonitor>& Monitors) {
  return WindowServices().MultiMonitorMode != 0 && Monitors.size() > 1;
}

}  // namespace

// Computes the whole window rectangle from the mode, the monitors and contentHeight_, so it has to
// run again whenever the rows change. Mode 4 has no window and leaves the bounds alone.
void TfrmRemindbar::PlaceBar() {
  const std::uint8_t mode = Mode();
  if (mode > 3) return;
  const std::vector<TMonitor> monitors = Screens().Monitors();
  if (monitors.empty()) return;
  const TMonitor monitor = NearestMonitor(monitors, *this);
  const TRect& bounds = monitor.Bounds;
  const int monitorWidth = bounds.Right - bounds.Left;
  const int height = pnlBtn->height() + contentHeight_ + grdTop->height() + grdBottom->height();
  int left = 0, top = 0, width = 0;
  if (mode <= 1) {
    // The width comes from the primary screen, the position from the nearest monitor. On a single
    // screen of 1280 the bar is 768 wide and starts at 256.
    width = static_cast<int>(PrimaryScreenWidth() * 0.6);
    left = bounds.Left + (monitorWidth - width) / 2;
    top = bounds.Top + (bounds.Bottom - bounds.Top - height) / 2;
  } else if (SpansMonitors(monitors)) {
    width = VirtualScreen(monitors).Right - VirtualScreen(monitors).Left;
    top = Primary(monitors)->WorkArea.Bottom - height;
  } else {
    width = monitorWidth;
    top = monitor.WorkArea.Bottom - height;
    left = bounds.Left + (monitorWidth - width) / 2;
  }
  SetWindowBounds(*this, left, top, width, height);
}

void TfrmRemindbar::UpdateBar() {
  if (!active_) {
    if (keepForGames_) {
      // The window stays shown but has an empty region, so nothing of it can be seen.
      SetWindowRegion(*this, QRegion(0, 0, 0, 0), true);
    } else {
      hide();
    }
    return;
  }
  const std::uint8_t mode = Mode();
  if (mode != 4) {
    show();
    raise();
    PlaceBar();
    // Only starts the fade in; the timer's steps carry it on after this method has returned.
    blendState_ = 1;
    blendTimer_.start();
  }
  const std::vector<TMonitor> monitors = Screens().Monitors();
  if (!monitors.empty() && (mode <= 1 || ((mode == 2 || mode == 3) && !SpansMonitors(monitors)))) {
    // Fully on the monitor it stands on.
    const TRect area = NearestMonitor(monitors, *this).Bounds;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A bar larger than the monitor therefore starts at its left or top edge.
    const int left = std::clamp(x(), area.Left, std::max(area.Left, area.Right - width()));
    const int top = std::clamp(y(), area.Top, std::max(area.Top, area.Bottom - height()));
    move(left, top);
  }
  // Cut from the current size, so it has to follow the placement above.
  SetWindowRegion(*this, RoundRectRegion(0, 0, width(), height(), CornerSize, CornerSize), true);
  LayoutButtons();
}

void TfrmRemindbar::LayoutButtons() {
  // The strip's own height is among the values, so it can grow here but not shrink.
  pnlBtn->resize(pnlBtn->width(),
                 std::max({pnlBtn->height(), btnRemindOnOff->height(), btnShowProg->height(), PanelButtonsHeight}));
  LayoutFrame();
  labRelation->AdjustBounds();
  for (QWidget* control : std::initializer_list<QWidget*>{btnShowProg, btnClose, labRelation, btnRemindOnOff})
    control->move(control->x(), (pnlBtn->height() - control->height()) / 2);
  btnRemindOnOff->setToolTip(QString::fromStdString(Text(114011121)));
  // Gaps are drawn up for a bar 1200 wide and scale with it. At 768 the factor is 0.64: the row
  // starts at 12, the gaps are 19 and 13, and the close button keeps 23 from the right edge.
  const double s = width() / 1200.0;
  int x = static_cast<int>(std::lround(18 * s));
  const std::pair<QWidget*, double> row[] = {{btnRemindOnOff, 30}, {btnShowProg, 20}, {labRelation, 20}};
  for (const auto& [control, gap] : row) {
    // A hidden button takes neither width nor gap, so the next control moves up to its place.
    if (control->isHidden()) continue;
    control->move(x, control->y());
    x += control->width() + static_cast<int>(std::lround(gap * s));
  }
  btnClose->move(pnlBtn->width() - btnClose->width() - static_cast<int>(std::lround(36 * s)), btnClose->y());
}

}  // namespace qv

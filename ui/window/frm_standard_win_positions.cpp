// Where the skinned base window goes: stored positions, the maximised bounds and centring.
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/support/sys_info.h"
#include "platform/gui/screens.h"
#include "platform/gui/window_shape.h"
#include "ui/skin/skin_frame.h"
#include "ui/window/frm_standard_win.h"
#include "ui/window/window_positions.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// No monitor known: nothing to keep the window in.
constexpr TRect Unlimited{-32000, -32000, 32000, 32000};

TRect WorkAreaNear(const std::vector<TMonitor>& monitors, const TRect& bounds) {
  const int nearest = NearestMonitor(monitors, bounds);
  return nearest < 0 ? Unlimited : monitors[static_cast<std::size_t>(nearest)].WorkArea;
}

// Empty while the program has no settings folder.
std::string WindowSettingsFile() {
  if (GlobalPaths.UserFolder.empty()) return {};
  return AddTrailingBackslash(GlobalPaths.UserFolder) + WindowSettingsFileName;
}

}  // namespace

bool TfrmStandardWin::LoadWindowPos() { return LoadWindowPosEx(0, 0, 0, 0); }

bool TfrmStandardWin::LoadWindowPosEx(int WidthPercent, int HeightPercent, int MaxWidth, int MaxHeight) {
  const TWindowServices& services = WindowServices();
  if (!services.Features.KeepWindowPos) return false;
  const std::string file = WindowSettingsFile();
  const std::optional<TStoredPos> stored =
      file.empty() ? std::nullopt : LoadStoredPos(file, GlobalVersionInfo, objectName().toStdString());
  TStoredPos pos = stored.value_or(TStoredPos{Left(), Top(), Width(), Height()});
  SetBounds(pos.Left, pos.Top, pos.Width, pos.Height);

  const std::vector<TMonitor> monitors = Screens().Monitors();
  if (services.MultiMonitorMode == 0 && monitors.size() > 1 && services.MainWindow && services.MainWindow != this) {
    const int mainMonitor = NearestMonitor(monitors, WindowBounds(*services.MainWindow));
    if (mainMonitor != NearestMonitor(monitors, WindowBounds(*this))) {
      const TRect inside = MoveFullyInside(WindowBounds(*this), monitors[static_cast<std::size_t>(mainMonitor)].WorkArea);
      SetBounds(inside.Left, inside.Top, Width(), Height());
    }
  }
  const TRect workArea = WorkAreaNear(monitors, WindowBounds(*this));
  pos = stored ? ClampStoredPos(pos, workArea, services.AllowWindowsOffScreen)
               : DefaultWindowPos(pos, workArea, WidthPercent, HeightPercent, MaxWidth, MaxHeight);
  SetBounds(pos.Left, pos.Top, pos.Width, pos.Height);
  SetNormalFromOuter(pos.Width, pos.Height);
  if (stored || WidthPercent > 0 || HeightPercent > 0) Position = TPosition::poDesigned;
  return stored.has_value();
}

void TfrmStandardWin::SaveWindowPos() {
  if (!WindowServices().Features.KeepWindowPos) return;
  const std::string file = WindowSettingsFile();
  if (file.empty()) return;
  SaveStoredPos(file, GlobalVersionInfo, objectName().toStdString(), {Left(), Top(), Width(), Height()});
}

void TfrmStandardWin::SetMaximizedBounds() {
  if (windowState_ != TWindowState::wsMaximized) return;
  const TRect r = MaximizedBounds(Screens().Monitors(), WindowServices().MultiMonitorMode, WindowBounds(*this));
  SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TfrmStandardWin::CenterOnWorkArea() {
  if (windowState_ != TWindowState::wsNormal) return;
  const TRect workArea = WorkAreaNear(Screens().Monitors(), WindowBounds(*this));
  // Centred within the work area, which need not start at the screen's corner (a task bar on the
  // left or top, a second monitor); one too large for it keeps its top left corner on it.
  SetBounds(std::max(workArea.Left, workArea.Left + (workArea.Right - workArea.Left - Width()) / 2),
            std::max(workArea.Top, workArea.Top + (workArea.Bottom - workArea.Top - Height()) / 2), Width(), Height());
}

}  // namespace qv

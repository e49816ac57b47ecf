#pragma once
// The window-position file "winsettings.xml" of the per-user settings folder and the placement
// rules of the skinned windows: where a loaded position may lie, how a window comes back from
// the maximised state, and the bounds a window maximises to on one or several monitors.
//
// The file keeps one set of positions per program version: settings/v<major><minor><release>/
// windows/<form name>/pos with winX, winY, winW and winH. A save changes only its own window's
// four values; other versions and other nodes (the print borders) stay. A file that exists but
// could not be read whole is never saved over, so nothing stored in it is lost.
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/geometry.h"
#include "foundation/support/sys_info.h"
#include "platform/gui/screens.h"

namespace qv {

inline constexpr char WindowSettingsFileName[] = "winsettings.xml";

// "settings/v310/windows/frmOptions/pos" for version 3.1.0.
std::string WindowPosPath(const TVersionInfo& version, const std::string& formName);

struct TStoredPos {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TStoredPos&, const TStoredPos&) = default;
};

// The stored position of the form; nothing when the file or the entry is missing (or the file
// cannot be read). A missing value reads as 0.
std::optional<TStoredPos> LoadStoredPos(const std::string& file, const TVersionInfo& version,
                                        const std::string& formName);
// Stores the position; false (logged) when the file exists but could not be read whole, or
// when it could not be written.
bool SaveStoredPos(const std::string& file, const TVersionInfo& version, const std::string& formName,
                   const TStoredPos& pos);

// A loaded position within the work area: the left edge up to 2 pixels before its right end,
// the top up to 30 pixels above its bottom, the size between 10 and the area's. With offScreen
// the position is kept as stored; the size is limited all the same.
TStoredPos ClampStoredPos(const TStoredPos& stored, const TRect& workArea, bool offScreen);
// The default place of a window without a stored position: the given percentages of the work
// area (a percentage of 0 keeps that dimension of current), no larger than the maximum (when
// above 0), centred.
TStoredPos DefaultWindowPos(const TStoredPos& current, const TRect& workArea, int widthPercent, int heightPercent,
                            int maxWidth, int maxHeight);

// The bounds of a window coming back from the maximised state: at most the work area's size
// minus 10, pulled back in 10-pixel steps until it fits, but never past the area's left or top.
TStoredPos RestoredBounds(const TStoredPos& bounds, const TRect& workArea);

// The rectangle a window maximises to by the multi-monitor mode (0 the monitor nearest the
// window; 1 the virtual screen between the work areas' highest top and lowest bottom; 2 the
// same between the outermost left and right; 3 the whole virtual screen). Modes 0 to 2 leave the
// bottom 2 pixels free when the primary screen has no task bar taking height.
TRect MaximizedBounds(const std::vector<TMonitor>& monitors, int mode, const TRect& window);

// The bounds moved (not sized) so that as much of them as possible lies inside area: the
// platform's make-fully-visible.
TRect MoveFullyInside(const TRect& bounds, const TRect& area);

}  // namespace qv

/*
 * Reads and writes window positions in an XML settings file and computes where windows may lie.
 * Loading and saving both parse the file through LoadWindowSettings, but only saving depends on
 * its verdict, since it rewrites the whole document. The placement functions keep no state: they
 * take rectangles, or a monitor list whose first entry counts as the primary screen, and return
 * new bounds for the caller to apply.
 */
#include "ui/window/window_positions.h"

#include <algorithm>
#include <filesystem>

#include "foundation/base/number_utils.h"
#include "foundation/support/log.h"
#include "foundation/support/xml_parser.h"
#include "platform/core/diagnostics.h"
#include "platform/gui/rect_size.h"

namespace qv {
namespace {

// Loads the file into xml; false when it exists but was not read whole (unreadable, refused or
// cut off), so that saving would lose what it holds. A missing file is an empty document.
bool LoadWindowSettings(TxmlParser& xml, const std::string& file) {
  // With an error code the file system calls report failure by their result instead of throwing.
  std::error_code error;
  const bool exists = std::filesystem::exists(file, error);
  const int lines = xml.LoadFromFile(file);
  if (!exists) return true;
  // A file of zero length gives no lines but has nothing to lose, so it must not be taken for an
  // unreadable one. The size is asked for regular files only.
  const bool empty = std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0;
  // Text that ends early can parse without an error message, so elements left open count as a
  // failed read too.
  return (lines > 0 || empty) && xml.ParseError().empty() && xml.UnclosedElements() == 0;
}

}  // namespace

std::string WindowPosPath(const TVersionInfo& version, const std::string& formName) {
  return "settings/v" + std::to_string(version.Major) + std::to_string(version.Minor) +
         std::to_string(version.Release) + "/windows/" + formName + "/pos";
}

std::optional<TStoredPos> LoadStoredPos(const std::string& file, const TVersionInfo& version,
                                        const std::string& formName) {
  TxmlParser xml;
  // The result is ignored here: whatever was parsed is searched, and a path that is not there
  // gives nullopt.
  LoadWindowSettings(xml, file);
  if (!xml.SelectPath(WindowPosPath(version, formName))) return std::nullopt;
  return TStoredPos{xml.ReadInteger("winX"), xml.ReadInteger("winY"), xml.ReadInteger("winW"),
                    xml.ReadInteger("winH")};
}

bool SaveStoredPos(const std::string& file, const TVersionInfo& version, const std::string& formName,
                   const TStoredPos& pos) {
  TxmlParser xml;
  // Must come before any change, because the save below writes the document as a whole and would
  // drop what was not read.
  if (!LoadWindowSettings(xml, file)) {
    WriteLog(LogError, file + " could not be read; window positions are not saved over it");
    return false;
  }
  xml.ForcePath(WindowPosPath(version, formName));
  xml.WriteInteger("winX", pos.Left, true);
  xml.WriteInteger("winY", pos.Top, true);
  xml.WriteInteger("winW", pos.Width, true);
  xml.WriteInteger("winH", pos.Height, true);
  return xml.SaveToFile(file, true);
}

TStoredPos ClampStoredPos(const TStoredPos& stored, const TRect& workArea, bool offScreen) {
  TStoredPos pos = stored;
  if (!offScreen) {
    // Keeps at least a 2-pixel strip inside the right end, and below a 30-pixel one above the
    // bottom.
    pos.Left = ClampInt(pos.Left, workArea.Left, workArea.Right - 2);
    pos.Top = ClampInt(pos.Top, workArea.Top, workArea.Bottom - 30);
  }
  // Applies with offScreen too. An entry without winW reads as 0 and becomes 10 here.
  pos.Width = ClampInt(pos.Width, 10, RectWidth(workArea));
  pos.Height = ClampInt(pos.Height, 10, RectHeight(workArea));
  return pos;
}

TStoredPos DefaultWindowPos(const TStoredPos& current, const TRect& workArea, int widthPercent, int heightPercent,
                            int maxWidth, int maxHeight) {
  TStoredPos pos = current;
  const int areaWidth = RectWidth(workArea);
  const int areaHeight = RectHeight(workArea);
  if (widthPercent > 0) {
    // The cast drops the fraction: 90 percent of 1035 is 931.5 and gives 931.
    pos.Width = static_cast<int>(areaWidth / 100.0 * widthPercent);
    // The limit has to be applied before the left edge is computed, or the window would be centred
    // for its uncut width.
    if (maxWidth >= 1 && pos.Width > maxWidth) pos.Width = maxWidth;
    pos.Left = workArea.Left + (areaWidth - pos.Width) / 2;
  }
  if (heightPercent > 0) {
    pos.Height = static_cast<int>(areaHeight / 100.0 * heightPercent);
    if (maxHeight >= 1 && pos.Height > maxHeight) pos.Height = maxHeight;
    pos.Top = workArea.Top + (areaHeight - pos.Height) / 2;
  }
  return pos;
}

TStoredPos RestoredBounds(const TStoredPos& bounds, const TRect& workArea) {
  TStoredPos pos = bounds;
  // Starting at the area's edge also keeps the number of steps below small for bounds far outside.
  if (workArea.Right < pos.Left) pos.Left = workArea.Right;
  if (workArea.Bottom < pos.Top) pos.Top = workArea.Bottom;
  // The 10 pixels of slack match the step of the loops. A window that still overhangs starts more
  // than 10 pixels right of the area's left edge, so no step can carry it past that edge.
  pos.Width = std::min(pos.Width, RectWidth(workArea) - 10);
  pos.Height = std::min(pos.Height, RectHeight(workArea) - 10);
  while (workArea.Right < pos.Left + pos.Width && workArea.Left < pos.Left) pos.Left -= 10;
  while (workArea.Bottom < pos.Top + pos.Height && workArea.Top < pos.Top) pos.Top -= 10;
  return pos;
}

TRect MaximizedBounds(const std::vector<TMonitor>& monitors, int mode, const TRect& window) {
  // The code below takes the first monitor, which an empty list does not have.
  if (monitors.empty()) return window;
  const TMonitor& primary = monitors.front();
  // No task bar takes height on the primary screen: keep a line free to reach one that hides.
  const bool noTaskbarHeight = RectHeight(primary.Bounds) == RectHeight(primary.WorkArea);
  TRect r;
  if (mode == 0 || monitors.size() == 1) {
    // A negative index from NearestMonitor falls back to the first monitor.
    r = monitors[static_cast<std::size_t>(std::max(0, NearestMonitor(monitors, window)))].WorkArea;
  } else {
    r = VirtualScreen(monitors);
    // Returns ahead of the 2-pixel deduction, so the whole desktop is covered.
    if (mode == 3) return r;
    // Starts from the full virtual screen and only narrows it, mode 1 vertically and the remaining
    // modes horizontally; the other direction keeps the screen bounds.
    for (const TMonitor& m : monitors) {
      if (mode == 1) {
        r.Top = std::max(r.Top, m.WorkArea.Top);
        r.Bottom = std::min(r.Bottom, m.WorkArea.Bottom);
      } else {
        r.Left = std::max(r.Left, m.WorkArea.Left);
        r.Right = std::min(r.Right, m.WorkArea.Right);
      }
    }
  }
  if (noTaskbarHeight) r.Bottom -= 2;
  return r;
}

TRect MoveFullyInside(const TRect& bounds, const TRect& area) {
  const int width = RectWidth(bounds);
  const int height = RectHeight(bounds);
  // The order decides for bounds larger than the area: with width 500 in an area from 0 to 400,
  // min gives at most -100 and max then brings it to 0, so the left edge stays visible and the
  // right one overhangs.
  int left = std::max(std::min(bounds.Left, area.Right - width), area.Left);
  int top = std::max(std::min(bounds.Top, area.Bottom - height), area.Top);
  return {left, top, left + width, top + height};
}

}  // namespace qv

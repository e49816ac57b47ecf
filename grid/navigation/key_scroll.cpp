/*
 * Turns a key into an absolute scroll target on one axis, from one of two key tables chosen by
 * cell selection. Targets are not bounded here: Up at VPos 10 gives -30.
 */
#include "grid/navigation/key_scroll.h"

#include "grid/navigation/nav_keys.h"

namespace qv {
namespace {

std::optional<TKeyScroll> CellSelectScroll(int key, const TKeyScrollView& v) {
  switch (key) {
    case NavEnd: return TKeyScroll{false, v.VRange};
    case NavHome: return TKeyScroll{false, 0};
    case NavLeft: return TKeyScroll{true, v.HPos - 100};
    case NavUp: return TKeyScroll{false, v.VPos - 40};
    case NavRight: return TKeyScroll{true, v.HPos + 100};
    case NavDown: return TKeyScroll{false, v.VPos + 40};
    // The page keys end here too, so Ctrl with them gives no motion while cells are selected.
    default: return std::nullopt;
  }
}

std::optional<TKeyScroll> PlainScroll(int key, bool ctrl, const TKeyScrollView& v) {
  // A Ctrl step is the view less one bar button: Width 800 and HorzButton 17 give 783.
  const int pageX = v.Width - v.HorzButton, pageY = v.Height - v.VertButton;
  switch (key) {
    case NavPageUp: return TKeyScroll{false, v.VPos - 600};
    case NavPageDown: return TKeyScroll{false, v.VPos + 600};
    // End and Home run sideways; Ctrl turns both to the vertical axis.
    case NavEnd: return ctrl ? TKeyScroll{false, v.VRange} : TKeyScroll{true, v.HRange};
    case NavHome: return TKeyScroll{!ctrl, 0};
    case NavLeft: return TKeyScroll{true, v.HPos - (ctrl ? pageX : 120)};
    case NavUp: return TKeyScroll{false, v.VPos - (ctrl ? pageY : 40)};
    case NavRight: return TKeyScroll{true, v.HPos + (ctrl ? pageX : 120)};
    case NavDown: return TKeyScroll{false, v.VPos + (ctrl ? pageY : 40)};
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<TKeyScroll> KeyScrollFor(int key, bool ctrl, bool cellSelect, const TKeyScrollView& view) {
  if (cellSelect) return ctrl ? CellSelectScroll(key, view) : std::nullopt;
  return PlainScroll(key, ctrl, view);
}

}  // namespace qv

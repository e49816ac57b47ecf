#pragma once
// Where the arrow, page, Home and End keys scroll a grid to. With an active cell (cell
// selection on) the plain keys move the cell instead and only Ctrl scrolls, in small steps;
// without, the plain keys scroll by fixed steps and Ctrl by a screen.
#include <optional>

namespace qv {

struct TKeyScrollView {
  int HPos = 0, VPos = 0;
  int HRange = 0, VRange = 0;
  int Width = 0, Height = 0;
  // RealButtonSize of the horizontal and of the vertical bar.
  int HorzButton = 0, VertButton = 0;
};

struct TKeyScroll {
  bool Horizontal = false;
  int Target = 0;  // the soft motion bounds it to the content
  friend bool operator==(const TKeyScroll&, const TKeyScroll&) = default;
};

// The motion for key (nav_keys.h) pressed without Alt; nothing for other keys and for the
// plain keys while cells are selected.
std::optional<TKeyScroll> KeyScrollFor(int key, bool ctrl, bool cellSelect, const TKeyScrollView& view);

}  // namespace qv

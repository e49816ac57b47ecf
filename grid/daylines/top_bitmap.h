#pragma once
// The header strip a host shows above its grid: a head per channel column in the summary, the
// channel's head in the detail and single pages, a title in the others. Hosts draw it from the
// grid's OnRegenerateTopBmp.
#include "grid/browser/tv_browser.h"
#include "platform/gui/bitmap.h"

namespace qv {

constexpr int HeaderHeight = 36;

// The horizontal range, at least the screen's width and at most 65000, plus 20.
int HeaderWidth(const TTVBrowser& grid);
// Makes the bitmap 24 bits, HeaderWidth x HeaderHeight, and draws the strip. Leaves it as it
// was without channel set-up or active colour set.
void DrawTopBmp(TTVBrowser& grid, TBitmap& bitmap);

}  // namespace qv

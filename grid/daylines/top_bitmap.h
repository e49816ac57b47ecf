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

// The strip in two steps, for a host that shows only part of it: the summary's heads take most
// of the drawing, so DrawTopBmpGround draws the strip without them and DrawTopBmpHeads adds the
// heads of the columns first..last-1 (those of the current group). A strip whose every head
// was added once is the strip DrawTopBmp draws.
void DrawTopBmpGround(TTVBrowser& grid, TBitmap& bitmap);
void DrawTopBmpHeads(TTVBrowser& grid, TBitmap& bitmap, int first, int last);
// The number of columns with a head: the current group's channels in the summary, else 0.
int HeaderColumnCount(const TTVBrowser& grid);

}  // namespace qv

#pragma once
// The day lines of a programme grid: 26-pixel bands that announce a new day. Across the
// columns each shows the day's name and date beside a time strip; in the search list it is a
// framed band with the short day name in a red box.
#include "grid/browser/tv_browser.h"

namespace qv {

// Draws day line index of the grid into bounds moved by offset; nothing for an index beyond
// the day lines or without an active colour set.
void DrawDayLine(TTVBrowser& grid, TPoint offset, TCanvas& canvas, int index, const TRect& bounds);

}  // namespace qv

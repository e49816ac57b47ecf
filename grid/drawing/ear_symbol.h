#pragma once
// The crossed-out ear of broadcasts with subtitles, drawn with the canvas's pen.
#include "platform/gui/canvas.h"

namespace qv {

// Into the square (x, y)-(x + size, y + size); the pen is 1 wide up to size 12 and 2 wide from
// 13 on, and 1 wide again afterwards.
void DrawEarSymbol(TCanvas& canvas, int x, int y, int size);

}  // namespace qv

#pragma once
// The detail window's sizes and places: its width from the screen's, its fit into the work
// area of its monitor, and the row of its command buttons. Plain rules, no window.
#include <vector>

#include "platform/gui/rect_size.h"

class QWidget;

namespace qv {

// Value x Percent / 100 to the nearest whole number, halves to the even one, exactly.
int RoundPercent(int Value, int Percent);

// The window's width at creation from the primary screen's width.
int DetailWindowWidth(int ScreenWidth);

struct TDetailFit {
  TRect Bounds;
  bool Fitted = false;  // the window was enlarged or cut to fit the work area
  bool Centre = false;  // the window goes to the middle of the work area, its size kept
};

// Where the window goes after a broadcast made it this high. Too high for the work area: 160
// pixels wider while that stays below 90 % of the work-area width, cut to the work-area height
// and moved back inside it. Fitting again after a fitted show (WasFitted): centred. Otherwise
// the window keeps its place.
TDetailFit FitDetailBounds(const TRect& Window, const TRect& WorkArea, bool WasFitted);

// The visible buttons placed from x = 10 in their order, each taking its width, a twentieth of
// it and one pixel; hidden ones take no room.
void ArrangeButtonRow(const std::vector<QWidget*>& Buttons);

}  // namespace qv

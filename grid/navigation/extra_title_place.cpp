/*
 * Builds the box at the cell's corner, then shifts it left at full size.
 */
#include "grid/navigation/extra_title_place.h"

namespace qv {
namespace {

void MoveLeft(TRect& r, int by) {
  r.Left -= by;
  r.Right -= by;
}

}  // namespace

TRect PlaceExtraTitle(const TExtraTitlePlace& p) {
  TRect r;
  r.Left = p.Cell.Left + p.TimeTextLeft + 1;
  r.Top = p.Cell.Top + 2;
  r.Right = r.Left + p.TextWidth + 12;
  r.Bottom = r.Top + p.TextHeight + 2;
  if (p.TopView) {
    r.Top += 21;
    r.Bottom += 21;
  }
  if (r.Right > p.HRange) MoveLeft(r, r.Right - p.HRange);
  // With HPos 100 and Width 500, a Right of 620 shows at 520, so it moves 30 left.
  if (r.Right - p.HPos > p.Width - 10) MoveLeft(r, r.Right - p.HPos - (p.Width - 10));
  return r;
}

}  // namespace qv

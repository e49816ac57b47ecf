/*
 * Measures again before each step, so text that already fits leaves the font unchanged.
 */
#include "grid/daylines/font_steps.h"

namespace qv {

void NarrowFontToFit(TCanvas& canvas, const std::string& text, int room, std::initializer_list<TFontStep> steps) {
  for (const TFontStep step : steps) {
    if (canvas.TextWidth(text) <= room) return;
    step(canvas.Font);
  }
}

}  // namespace qv

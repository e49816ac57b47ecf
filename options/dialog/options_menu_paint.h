#pragma once
// How the options window paints its page list: a ground running from the skin's light to its
// dark gradient colour across the list, and each entry as a gradient with its picture and
// caption, the current one framed, a disabled one grey.
#include <string>

#include <QImage>

#include "platform/gui/canvas.h"

namespace qv {

struct TSkinSettings;

struct TMenuEntryLook {
  std::string Caption;
  const QImage* Glyph = nullptr;
  bool Current = false;
  bool Enabled = true;
  bool ListFocused = false;
};

// Columns 0 to Width - 1 of the list (its width without the scroll bar).
void DrawOptionsMenuBackground(TCanvas& Canvas, const TSkinSettings& Skin, int Width, int Height);
void DrawOptionsMenuItem(TCanvas& Canvas, const TSkinSettings& Skin, const TRect& Rect, const TMenuEntryLook& Entry);

}  // namespace qv

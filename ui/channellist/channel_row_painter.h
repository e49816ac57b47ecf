#pragma once
// Paints one row of the channel list: background, the elements of the display variant,
// separator lines and the focus frame.
#include "platform/gui/bitmap.h"
#include "ui/channellist/channel_box.h"
#include "ui/channellist/row_variants.h"

#include <string>

namespace qv {

class TChannelRowPainter {
public:
  TChannelRowPainter(TChannelBox& box, TChannelRow& row, TBitmap& bitmap, bool focused);
  void Paint();

private:
  void PaintBackground();
  void PaintElement(const TRowElement& element);
  void PaintText(const TRowElement& element, int x, int y, const std::string& text, TColor color, bool bold);
  void PaintLogo(const TRowElement& element, int x, int y);
  void PaintSmallLogo(int x, int y);
  void PaintMarkers(int x, int y);
  std::string ElementText(const TRowElement& element) const;
  TColor Faded() const;

  TChannelBox& box_;
  TChannelRow& row_;
  TBitmap& bitmap_;
  TCanvas& canvas_;
  TChannel& channel_;
  bool focused_;
  bool selected_;
  int width_, height_;
  TRowMeasures m_;
};

}  // namespace qv

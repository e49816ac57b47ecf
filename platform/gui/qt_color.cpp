/*
 * Swaps the channel order: TColor keeps red in its lowest byte, QRgb keeps blue there. Red 0x12,
 * green 0x34, blue 0x56 is TColor 0x563412.
 */
#include "platform/gui/qt_color.h"

namespace qv {

QRgb ToQRgb(TColor color) {
  const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
  return qRgb(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QColor ToQColor(TColor color) { return QColor::fromRgb(ToQRgb(color)); }

TColor FromQRgb(QRgb rgb) { return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16); }

}  // namespace qv

#pragma once
// TColor and Qt colours: system colours are resolved through foundation's table first; any
// other value is taken by its low three bytes (so clNone draws as white, as on the platform).
#include "foundation/graphics/color.h"

#include <QColor>
#include <QRgb>

namespace qv {

QRgb ToQRgb(TColor color);
QColor ToQColor(TColor color);
// The opaque RGB of a Qt colour as a TColor (alpha dropped).
TColor FromQRgb(QRgb rgb);

}  // namespace qv

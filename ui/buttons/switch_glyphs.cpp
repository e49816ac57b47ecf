/*
 * Paints a strip of five 20 x 20 cells, one copy of the chosen picture in each. The picture
 * functions work in the coordinates of a single cell; DrawSwitchGlyph moves the origin and sets
 * pen and brush before each call. The disabled cell is a grey outline without filling, and the
 * other four come out alike.
 */
#include "ui/buttons/switch_glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/gui/bell_outline.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/qt_color.h"

namespace qv {
namespace {

constexpr int Cells = 5;
constexpr int DisabledCell = 1;
// The button keys its glyph cells on their bottom-left pixel, which no picture touches.
constexpr QRgb Key = 0xFFFF00FF;

void DrawAlarm(QPainter& p) {
  p.drawPath(BellOutline(QRectF(4, 4, 12, 10), 2));
  p.drawEllipse(QPointF(10, 16), 1.6, 1.6);
  p.drawLine(QPointF(10, 2.5), QPointF(10, 4));
}

void DrawHand(QPainter& p) {
  // Fingers start at x 5, 7.6, 10.2 and 12.8; the palm is drawn after them so that its filling
  // covers their lower ends.
  for (int finger = 0; finger < 4; ++finger)
    p.drawRoundedRect(QRectF(5 + finger * 2.6, finger == 0 ? 5 : 3, 2, 9), 1, 1);
  p.drawRoundedRect(QRectF(5, 9, 11, 8), 3, 3);
  p.drawLine(QPointF(5, 12), QPointF(2.5, 9));
}

void DrawWeek(QPainter& p) {
  p.drawRect(QRectF(3, 5, 14, 12));
  p.drawLine(QPointF(3, 8.5), QPointF(17, 8.5));
  // The dots run from x 4.5 to 15.3 (4.5 + 6 * 1.8), inside the box that ends at 17.
  for (int day = 0; day < 7; ++day) p.drawPoint(QPointF(4.5 + day * 1.8, 12.5));
  p.drawLine(QPointF(7, 3), QPointF(7, 6));
  p.drawLine(QPointF(13, 3), QPointF(13, 6));
}

void DrawGenres(QPainter& p) {
  p.drawEllipse(QRectF(3, 3, 6, 6));
  p.drawRect(QRectF(11, 3, 6, 6));
  QPainterPath triangle;
  triangle.moveTo(6, 11);
  triangle.lineTo(9, 17);
  triangle.lineTo(3, 17);
  triangle.closeSubpath();
  p.drawPath(triangle);
  p.drawRoundedRect(QRectF(11, 11, 6, 6), 2, 2);
}

void DrawPicture(QPainter& p, TSwitchGlyph kind) {
  switch (kind) {
    case TSwitchGlyph::Alarm: DrawAlarm(p); break;
    case TSwitchGlyph::Hand: DrawHand(p); break;
    case TSwitchGlyph::Week: DrawWeek(p); break;
    case TSwitchGlyph::Genres: DrawGenres(p); break;
  }
}

}  // namespace

void DrawSwitchGlyph(TBitmap& strip, TSwitchGlyph kind, TColor colour) {
  strip.SetSize(Cells * SwitchGlyphSize, SwitchGlyphSize);
  QImage& image = strip.Image();
  image.fill(Key);
  QPainter painter(&image);
  // Smoothed edges would mix ink with the key colour, and a mixed pixel no longer matches the key.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int cell = 0; cell < Cells; ++cell) {
    const QColor ink = cell == DisabledCell ? QColor(0x9A, 0x9A, 0x9A) : ToQColor(colour);
    // Without save and restore the shifts would add up: cell 2 would start at 60 instead of 40.
    painter.save();
    painter.translate(cell * SwitchGlyphSize, 0);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(cell == DisabledCell ? Qt::NoBrush : QBrush(ink.lighter(170)));
    DrawPicture(painter, kind);
    painter.restore();
  }
}

}  // namespace qv

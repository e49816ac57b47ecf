/*
 * Paints the pictures with QPainter, in fixed pixel sizes and without image files. The logos, the
 * start window and the taskbar icons share one mark, drawn in proportion to the square it is
 * given; the three logos also share one layout that fits the word to the width. Painting text
 * needs a QGuiApplication to exist.
 */
#include "edition/artwork/edition_artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qv {
namespace {

const QColor MarkLight(0xF5, 0x9E, 0x3B);
const QColor MarkDark(0xD9, 0x48, 0x0F);
const QColor Ink(0x1C, 0x2B, 0x3A);
const QColor Paper(0xF4, 0xF7, 0xFA);

QImage Transparent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QFont WordFont(int pixelHeight) {
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(pixelHeight);
  return font;
}

// The product mark: a screen whose lines stand for the programme, in the square at rect.
void DrawMark(QPainter& painter, const QRectF& rect, const QColor& light, const QColor& dark) {
  QLinearGradient fill(rect.topLeft(), rect.bottomRight());
  fill.setColorAt(0, light);
  fill.setColorAt(1, dark);
  const qreal corner = rect.width() * 0.22;
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(rect, corner, corner);
  painter.setBrush(QColor(255, 255, 255, 235));
  const qreal left = rect.left() + rect.width() * 0.2, lineHeight = rect.height() * 0.12;
  const qreal lengths[] = {0.6, 0.42, 0.52};
  for (int i = 0; i < 3; ++i) {
    // In a square of 100 the bars start at 24, 44 and 64 and are 12 high, which leaves 24 above
    // the first and below the last.
    const qreal top = rect.top() + rect.height() * (0.24 + 0.2 * i);
    painter.drawRoundedRect(QRectF(left, top, rect.width() * lengths[i], lineHeight), lineHeight / 2, lineHeight / 2);
  }
}

// Mark and word side by side, centred in the picture.
QImage DrawLogo(int width, int height, const QColor& ink) {
  QImage image = Transparent(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = height * 0.84, margin = (height - side) / 2;
  DrawMark(painter, QRectF(margin, margin, side, side), MarkLight, MarkDark);
  // For 325 x 97 the mark is 81.48 wide with a margin of 7.76. The height * 0.08 equals that
  // margin, so the text starts at 104.76 and its area ends exactly at the right edge.
  const QRectF textArea(margin * 2 + side + height * 0.08, 0, width - side - margin * 3, height);
  QFont font = WordFont(static_cast<int>(height * 0.6));
  // The word starts at 60% of the height, 58 pixels for a height of 97, and shrinks a pixel at a
  // time until it fits; at 6 it stops, fitting or not.
  while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance("Quorvane") > textArea.width())
    font.setPixelSize(font.pixelSize() - 1);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, "Quorvane");
  return image;
}

}  // namespace

QImage DrawStartWindowImage() {
  QImage image(470, 216, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 216);
  sky.setColorAt(0, QColor(0x0E, 0x2A, 0x47));
  sky.setColorAt(1, QColor(0x1B, 0x5E, 0x7A));
  painter.fillRect(image.rect(), sky);

  // A faint programme grid behind the title: rows of broadcasts of varied length.
  painter.setPen(Qt::NoPen);
  const int widths[] = {70, 46, 92, 58, 80, 38, 64};
  for (int row = 0; row < 7; ++row) {
    // The rows start up to 55 pixels left of 190, row 1 at 167 and row 3 at 181, so the boxes do
    // not line up in columns.
    int x = 190 - (row * 23) % 60;
    for (int i = 0; x < 470; ++i) {
      // Steps of 3 modulo 7 visit all seven widths before one repeats; row 0 begins 70, 58, 64,
      // 92. Four pixels of each width are left as the gap.
      const int w = widths[(row + i * 3) % 7];
      painter.setBrush(QColor(255, 255, 255, (row + i) % 4 == 0 ? 46 : 22));
      painter.drawRoundedRect(QRectF(x, 14 + row * 28, w - 4, 22), 4, 4);
      x += w;
    }
  }

  DrawMark(painter, QRectF(30, 58, 84, 84), MarkLight, MarkDark);
  painter.setPen(Paper);
  painter.setFont(WordFont(46));
  painter.drawText(QRectF(132, 52, 330, 60), Qt::AlignLeft | Qt::AlignVCenter, "Quorvane");
  QFont subtitle("DejaVu Sans");
  subtitle.setPixelSize(15);
  painter.setFont(subtitle);
  painter.setPen(QColor(0xC8, 0xDD, 0xEA));
  painter.drawText(QRectF(134, 110, 330, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("Das Fernsehprogramm für Ihren Desktop"));
  return image;
}

QImage DrawProductLogo() { return DrawLogo(325, 97, Ink); }
QImage DrawLogoOnBright() { return DrawLogo(106, 32, Ink); }
QImage DrawLogoOnDark() { return DrawLogo(110, 36, Paper); }

QImage DrawAffiliateLogo() {
  QImage image = Transparent(88, 34);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x2F, 0x6D, 0x3F), 1.5));
  painter.setBrush(QColor(0xE8, 0xF4, 0xEA));
  // Inset by 1, so the 1.5 wide outline, half of it outside the rectangle, stays within the
  // picture.
  painter.drawRoundedRect(QRectF(1, 1, 86, 32), 7, 7);
  QFont small("DejaVu Sans");
  small.setPixelSize(8);
  painter.setFont(small);
  painter.setPen(QColor(0x4E, 0x6B, 0x55));
  painter.drawText(QRectF(0, 3, 88, 10), Qt::AlignHCenter | Qt::AlignVCenter, "Daten von");
  painter.setFont(WordFont(15));
  painter.setPen(QColor(0x2F, 0x6D, 0x3F));
  painter.drawText(QRectF(0, 12, 88, 20), Qt::AlignHCenter | Qt::AlignVCenter, "Klavo");
  return image;
}

QImage DrawTaskbarIcon(bool active) {
  QImage image = Transparent(16, 16);
  // No antialiasing: partly covered edge pixels would be cut to opaque or transparent by the
  // icon's one-bit mask.
  QPainter painter(&image);
  if (active)
    DrawMark(painter, QRectF(0, 0, 16, 16), MarkLight, MarkDark);
  else
    DrawMark(painter, QRectF(0, 0, 16, 16), QColor(0xB0, 0xB4, 0xB8), QColor(0x6E, 0x74, 0x7A));
  return image;
}

}  // namespace qv

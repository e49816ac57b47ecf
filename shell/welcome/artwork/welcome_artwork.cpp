/*
 * Draws each picture of the first start with plain shapes and gradients, one function per picture,
 * on an image of fixed size. Background and ImportHeader are opaque and paint every pixel; the
 * others begin with Transparent, so what they leave unpainted shows the window behind. Bubble,
 * Globe, Star and Folder draw parts into a given rectangle or around a given centre.
 * DrawWelcomePictures runs them all and pairs each image with its name. Within a picture the order
 * of calls matters, since later shapes cover earlier ones.
 */
#include "shell/welcome/artwork/welcome_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace qv {
namespace {

const QColor Orange(0xF5, 0x9E, 0x3B);
const QColor DeepOrange(0xD9, 0x48, 0x0F);
const QColor Sea(0x2A, 0x7F, 0xC4);
const QColor DeepSea(0x14, 0x4E, 0x8C);
const QColor Land(0x5C, 0xB8, 0x5C);
const QColor Ink(0x33, 0x3D, 0x47);

// The welcome window's layout: the dark band behind the titles, the light face behind the
// texts, the line above the buttons.
constexpr int Width = 610, Height = 414, BandHeight = 84, ButtonLine = 334;

// A new QImage holds undefined pixels, so it must be filled before anything is painted on it.
QImage Transparent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Starts with smooth edges and no outline, so shapes show their brush alone until a function sets
// a pen. One that does must drop it again before shapes that need no outline.
struct TPainter : QPainter {
  explicit TPainter(QImage& image) : QPainter(&image) {
    setRenderHint(QPainter::Antialiasing);
    setPen(Qt::NoPen);
  }
};

QImage Background() {
  QImage image(Width, Height, QImage::Format_RGB32);
  TPainter painter(image);
  // Each gradient spans just the area it fills, 0 to 84 here and 84 to 414 below, so both reach
  // their end colours at the border.
  QLinearGradient band(0, 0, 0, BandHeight);
  band.setColorAt(0, QColor(0x05, 0x07, 0x0A));
  band.setColorAt(1, QColor(0x1E, 0x26, 0x30));
  painter.fillRect(QRect(0, 0, Width, BandHeight), band);
  QLinearGradient face(0, BandHeight, 0, Height);
  face.setColorAt(0, QColor(0xF2, 0xF3, 0xF4));
  face.setColorAt(1, QColor(0xDA, 0xDD, 0xE0));
  painter.fillRect(QRect(0, BandHeight, Width, Height - BandHeight), face);
  // Lies on the first two rows of the face, 84 and 85, and so must be painted after it.
  painter.fillRect(QRect(0, BandHeight, Width, 2), Orange);
  painter.fillRect(QRect(16, ButtonLine, Width - 32, 1), QColor(0xC4, 0xC8, 0xCC));
  return image;
}

QImage Bar() {
  QImage image = Transparent(Width, 3);
  TPainter painter(image);
  QLinearGradient bar(0, 0, Width, 0);
  bar.setColorAt(0, DeepOrange);
  bar.setColorAt(0.6, Orange);
  // The same orange with no opacity, so the bar fades out towards the right without changing its
  // hue.
  bar.setColorAt(1, QColor(Orange.red(), Orange.green(), Orange.blue(), 0));
  painter.fillRect(image.rect(), bar);
  return image;
}

// Body and tail are united into one path, so a translucent colour or an outline would show no seam
// between them. The size of corners and dot spacing follows the height, while the tail and the
// dots themselves have fixed sizes.
void Bubble(QPainter& painter, const QRectF& rect, const QColor& colour, bool tailLeft) {
  QPainterPath path;
  path.addRoundedRect(rect, rect.height() * 0.35, rect.height() * 0.35);
  // The tail sits a quarter of the width in from its side: for the rectangle at 90 with width 76,
  // tailLeft gives 90 + 19 = 109.
  const qreal x = tailLeft ? rect.left() + rect.width() * 0.25 : rect.right() - rect.width() * 0.25;
  QPainterPath tail;
  // Begins 2 pixels inside the body, so that the two shapes overlap and join.
  tail.moveTo(x - 8, rect.bottom() - 2);
  tail.lineTo(x + (tailLeft ? -14 : 14), rect.bottom() + 16);
  tail.lineTo(x + 8, rect.bottom() - 2);
  tail.closeSubpath();
  painter.setBrush(colour);
  painter.drawPath(path.united(tail));
  painter.setBrush(QColor(255, 255, 255, 210));
  for (int i = 0; i < 3; ++i)
    painter.drawEllipse(QPointF(rect.center().x() + (i - 1) * rect.height() * 0.3, rect.center().y()), 4, 4);
}

QImage Lips() {
  QImage image = Transparent(170, 130);
  TPainter painter(image);
  // Clear of the version text at the window's left edge.
  Bubble(painter, QRectF(90, 6, 76, 42), Orange, true);
  // The tail of the upper bubble ends at 48 + 16 = 64, above this one's top at 72. This one's tail
  // ends at 114 + 16 = 130, just the height of the image, so a lower place would cut it off.
  Bubble(painter, QRectF(74, 72, 88, 42), Sea, false);
  return image;
}

QImage Halo() {
  QImage image = Transparent(140, 140);
  // The radius equals half the image, so the opacity reaches 0 right at the circle's edge and no
  // rim is seen.
  TPainter painter(image);
  QRadialGradient halo(70, 70, 70);
  halo.setColorAt(0, QColor(0x9C, 0xC8, 0xEE, 150));
  halo.setColorAt(1, QColor(0x9C, 0xC8, 0xEE, 0));
  painter.setBrush(halo);
  painter.drawEllipse(image.rect());
  return image;
}

// A globe with its meridians and parallels in the square at rect.
void Globe(QPainter& painter, const QRectF& rect) {
  // The bright centre is moved up and to the left by 18 percent, which makes the disc look like a
  // lit ball.
  QRadialGradient sea(rect.center() - QPointF(rect.width() * 0.18, rect.height() * 0.18), rect.width() * 0.7);
  sea.setColorAt(0, Sea.lighter(140));
  sea.setColorAt(1, DeepSea);
  painter.setBrush(sea);
  painter.drawEllipse(rect);
  QPainterPath clip;
  clip.addEllipse(rect);
  painter.save();
  // Keeps land and grid inside the disc; the parallels are drawn across the full width and would
  // stick out without it.
  painter.setClipPath(clip);
  painter.setBrush(Land);
  const qreal w = rect.width(), h = rect.height();
  painter.drawEllipse(QRectF(rect.left() + w * 0.18, rect.top() + h * 0.2, w * 0.32, h * 0.26));
  painter.drawEllipse(QRectF(rect.left() + w * 0.3, rect.top() + h * 0.42, w * 0.2, h * 0.34));
  painter.drawEllipse(QRectF(rect.left() + w * 0.58, rect.top() + h * 0.26, w * 0.3, h * 0.2));
  painter.drawEllipse(QRectF(rect.left() + w * 0.62, rect.top() + h * 0.56, w * 0.18, h * 0.16));
  // The meridians are whole ellipses, so a brush left set would fill them and hide the land.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
  for (int i = 1; i < 4; ++i) {
    // The ellipses share the globe's centre and get narrower: for a width of 84 they are 63, 42
    // and 21 wide. The parallels lie at a quarter, half and three quarters of the height.
    painter.drawEllipse(QRectF(rect.left() + w * i / 8.0, rect.top(), w - w * i / 4.0, h));
    painter.drawLine(QPointF(rect.left(), rect.top() + h * i / 4.0), QPointF(rect.right(), rect.top() + h * i / 4.0));
  }
  // Takes back the clip and the grid's pen. EarthLink goes on to draw outside the globe and
  // depends on this.
  painter.restore();
}

QImage Earth() {
  QImage image = Transparent(90, 90);
  TPainter painter(image);
  Globe(painter, QRectF(3, 3, 84, 84));
  return image;
}

QImage Dots() {
  QImage image = Transparent(50, 170);
  TPainter painter(image);
  for (int row = 0; row < 17; ++row)
    for (int column = 0; column < 5; ++column) {
      // Strongest at the left of the middle row, 150, and weaker by 15 a row and 20 a column. In
      // row 0 that leaves 30, 10 and then -10, so only two dots are drawn there and the field gets
      // a rounded outline.
      const int alpha = 150 - std::abs(row - 8) * 15 - column * 20;
      // A negative value is no valid opacity for QColor.
      if (alpha <= 0) continue;
      painter.setBrush(QColor(0x9A, 0xA0, 0xA6, alpha));
      painter.drawEllipse(QPointF(5 + column * 10, 5 + row * 10), 1.8, 1.8);
    }
  return image;
}

QImage EarthLink() {
  QImage image = Transparent(100, 100);
  TPainter painter(image);
  Globe(painter, QRectF(18, 4, 78, 78));
  painter.setPen(QPen(Ink, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(12, 92), QPointF(40, 64));
  // Without this the disc and the plug would get the line's 4 pixel outline. Both are drawn after
  // the line and cover its ends.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Orange);
  painter.drawEllipse(QPointF(40, 64), 8, 8);
  painter.setBrush(Ink);
  painter.drawRoundedRect(QRectF(2, 84, 20, 14), 3, 3);
  return image;
}

// Ten corners at steps of 36 degrees, by turns on the outer and the inner radius, give five
// points. The first angle is -90 degrees, which is straight up because y grows downwards.
QPainterPath Star(const QPointF& centre, qreal outer, qreal inner) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const qreal angle = -M_PI / 2 + i * M_PI / 5;
    const qreal radius = i % 2 == 0 ? outer : inner;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    if (i == 0) star.moveTo(point);
    else star.lineTo(point);
  }
  star.closeSubpath();
  return star;
}

QImage Favourite() {
  QImage image = Transparent(100, 100);
  TPainter painter(image);
  QLinearGradient gold(0, 0, 0, 100);
  gold.setColorAt(0, QColor(0xFF, 0xD5, 0x4F));
  gold.setColorAt(1, Orange);
  painter.setBrush(gold);
  painter.setPen(QPen(DeepOrange, 2));
  // The centre is 2 below the middle because a star reaches less far down than up: with radius 46
  // the top is at 6 and the lower points at about 89.
  painter.drawPath(Star(QPointF(50, 52), 46, 19));
  return image;
}

// A screen with programme lines and the arrow of a download.
QImage Dataload() {
  QImage image = Transparent(96, 96);
  TPainter painter(image);
  painter.setBrush(Ink);
  painter.drawRoundedRect(QRectF(4, 10, 88, 62), 8, 8);
  painter.drawRect(QRectF(38, 72, 20, 8));
  painter.drawRoundedRect(QRectF(24, 80, 48, 6), 3, 3);
  painter.setBrush(QColor(255, 255, 255, 200));
  // The lines start at 14 and end at 66, 50 and 58, which leaves them clear of the arrow at the
  // right.
  const qreal lengths[] = {52, 36, 44};
  for (int i = 0; i < 3; ++i) painter.drawRoundedRect(QRectF(14, 22 + i * 14, lengths[i], 7), 3.5, 3.5);
  painter.setBrush(Orange);
  painter.drawPolygon(QPolygonF({{70, 18}, {82, 18}, {82, 40}, {90, 40}, {76, 56}, {62, 40}, {70, 40}}));
  return image;
}

QImage Plus() {
  QImage image = Transparent(96, 96);
  TPainter painter(image);
  painter.setBrush(Land);
  painter.drawEllipse(QRectF(4, 4, 88, 88));
  painter.setBrush(Qt::white);
  // Both bars are centred on 48, 48, the middle of the disc. They share one opaque colour, so
  // their crossing does not show.
  painter.drawRoundedRect(QRectF(40, 20, 16, 56), 4, 4);
  painter.drawRoundedRect(QRectF(20, 40, 56, 16), 4, 4);
  return image;
}

// The tab is drawn first and the body over it. For a height of 40 the tab reaches down to 12 and
// the body begins at 6.4, so the tab's lower rounded corners are hidden.
void Folder(QPainter& painter, const QRectF& rect, const QColor& colour) {
  painter.setBrush(colour.darker(115));
  painter.drawRoundedRect(QRectF(rect.left(), rect.top(), rect.width() * 0.45, rect.height() * 0.3), 3, 3);
  painter.setBrush(colour);
  painter.drawRoundedRect(QRectF(rect.left(), rect.top() + rect.height() * 0.16, rect.width(), rect.height() * 0.84), 4, 4);
}

// The import window's header: the old folder handing its files to the new one.
QImage ImportHeader() {
  QImage image(579, 86, QImage::Format_RGB32);
  TPainter painter(image);
  QLinearGradient sky(0, 0, 579, 86);
  sky.setColorAt(0, QColor(0x0E, 0x2A, 0x47));
  sky.setColorAt(1, QColor(0x1B, 0x5E, 0x7A));
  painter.fillRect(image.rect(), sky);
  Folder(painter, QRectF(420, 22, 50, 40), QColor(0x8A, 0x96, 0xA3));
  Folder(painter, QRectF(510, 22, 50, 40), Orange);
  painter.setBrush(QColor(255, 255, 255, 200));
  // The arrow spans 478 to 504 and so fits between the folders, which end at 470 and begin at 510.
  painter.drawPolygon(QPolygonF({{478, 38}, {494, 38}, {494, 31}, {504, 42}, {494, 53}, {494, 46}, {478, 46}}));
  painter.fillRect(QRect(0, 83, 579, 3), Orange);
  return image;
}

}  // namespace

// The artwork program stores each picture under the name given here, so a changed name changes the
// entry that a reader of the table has to ask for. Each call draws all pictures anew.
std::vector<TWelcomePicture> DrawWelcomePictures() {
  return {{"Image1", Background()},     {"imgBar", Bar()},        {"imgLips", Lips()},
          {"ImageE", Halo()},           {"imgEarth", Earth()},    {"imgDots", Dots()},
          {"imgEarthLink", EarthLink()}, {"imgFav", Favourite()}, {"imgDataload", Dataload()},
          {"imgPlus", Plus()},          {"ImportHeader", ImportHeader()}};
}

}  // namespace qv

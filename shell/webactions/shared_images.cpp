/*
 * Paints the pictures of the popup menus and the genre state boxes in code instead of loading
 * them. Draw prepares a transparent image and a painter, and small functions such as Bell or Page
 * add shapes, which can be combined on one image. The two Make functions collect the results in
 * lists whose order is the image index. The popup shapes use fixed coordinates for 20 by 16
 * pixels, whereas the state boxes scale with the requested size.
 */
#include "shell/webactions/shared_images.h"

#include <QPainter>

#include <functional>

#include "platform/gui/bell_outline.h"

namespace qv {
namespace {

const QColor Outline(60, 60, 60);
const QColor Gold(238, 188, 40);
const QColor Blue(70, 110, 190);
const QColor Paper(250, 250, 245);
const QColor Red(200, 40, 40);

// Each picture gets its own painter with a thin grey pen, so pen and brush changes never carry
// over to the next picture. They do last within one picture.
QImage Draw(QSize Size, const std::function<void(QPainter&)>& Paint) {
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Outline, 1));
  Paint(painter);
  return image;
}

void Bell(QPainter& p) {
  p.setBrush(Gold);
  p.drawPath(BellOutline(QRectF(5, 2, 10, 10), 2));
  p.drawEllipse(QPointF(10, 13.5), 1.5, 1.5);
}

void Star(QPainter& p) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart alternate between radius 7 and 3, starting at the top: point 0
    // is (10, 1), point 1 about (11.8, 5.6).
    const double radius = i % 2 ? 3 : 7, angle = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(10 + radius * std::cos(angle), 8 + radius * std::sin(angle));
  }
  p.setBrush(Gold);
  p.drawPolygon(star);
}

void Camera(QPainter& p) {
  // Coordinates ending in .5 centre the one pixel pen on a pixel row or column, which keeps
  // straight edges sharp under antialiasing.
  p.setBrush(Blue);
  p.drawRoundedRect(QRectF(2.5, 4.5, 11, 8), 1.5, 1.5);
  p.drawPolygon(QPolygonF({QPointF(13.5, 7.5), QPointF(18, 5), QPointF(18, 12), QPointF(13.5, 9.5)}));
}

void Page(QPainter& p, QRectF Rect) {
  p.setBrush(Paper);
  p.drawRect(Rect);
  // For a page 13 high from 1.5 the lines lie at 4.5, 7, 9.5 and 12; the limit keeps them off the
  // lower edge.
  for (double y = Rect.top() + 3; y < Rect.bottom() - 1; y += 2.5)
    p.drawLine(QPointF(Rect.left() + 2, y), QPointF(Rect.right() - 2, y));
}

// A red cross in the lower right corner: the entry removes what the picture shows.
void Cross(QPainter& p) {
  // The red pen is not reset, so the cross has to be drawn last.
  p.setPen(QPen(Red, 2));
  p.drawLine(QPointF(13, 9), QPointF(18, 14));
  p.drawLine(QPointF(18, 9), QPointF(13, 14));
}

void Mail(QPainter& p) {
  p.setBrush(Paper);
  p.drawRect(QRectF(2.5, 3.5, 15, 10));
  p.drawPolyline(QPolygonF({QPointF(2.5, 3.5), QPointF(10, 9.5), QPointF(17.5, 3.5)}));
}

void Magnifier(QPainter& p) {
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(QPointF(8, 7), 4.5, 4.5);
  p.setPen(QPen(Outline, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(11.5, 10.5), QPointF(16, 15));
}

void Printer(QPainter& p) {
  // Painted from back to front: the sheet behind, the body, then the printed page over the body's
  // lower edge.
  Page(p, QRectF(5.5, 1.5, 9, 6));
  p.setBrush(QColor(170, 170, 170));
  p.drawRect(QRectF(2.5, 7.5, 15, 6));
  p.setBrush(Paper);
  p.drawRect(QRectF(5.5, 11.5, 9, 3));
}

void Speaker(QPainter& p) {
  p.setBrush(Outline);
  p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(6, 6), QPointF(10, 2.5), QPointF(10, 13.5), QPointF(6, 10), QPointF(3, 10)}));
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree; from -60 over 120 degrees the wave opens to the
  // right.
  p.drawArc(QRectF(8, 4, 6, 8), -60 * 16, 120 * 16);
  p.drawArc(QRectF(7, 1.5, 11, 13), -60 * 16, 120 * 16);
}

void Help(QPainter& p) {
  p.setBrush(Blue);
  p.drawEllipse(QPointF(10, 8), 6.5, 6.5);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(3.5, 1.5, 13, 13), Qt::AlignCenter, "?");
}

// A television set; Play adds the play sign of a programme on the web.
void Television(QPainter& p, bool Play) {
  p.setBrush(QColor(40, 40, 50));
  p.drawRoundedRect(QRectF(2.5, 2.5, 15, 10), 1.5, 1.5);
  // The stand needs the outline pen, so it comes before the pen is switched off for the screen.
  p.drawLine(QPointF(7, 15), QPointF(13, 15));
  p.setBrush(Play ? QColor(70, 170, 90) : Blue);
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(4, 4, 12, 7));
  if (!Play) return;
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(8.5, 5), QPointF(12.5, 7.5), QPointF(8.5, 10)}));
}

}  // namespace

TImageList MakePopupImages() {
  const QSize size(20, 16);
  TImageList list{size, {}};
  // The position in this array is the image index, so a new picture in the middle would shift all
  // later ones.
  const std::function<void(QPainter&)> pictures[] = {
      Bell,
      Camera,
      [](QPainter& p) { Camera(p), Cross(p); },
      [](QPainter& p) { Page(p, QRectF(4.5, 1.5, 11, 13)); },
      Star,
      Mail,
      Magnifier,
      Printer,
      [](QPainter& p) { Page(p, QRectF(3.5, 1.5, 9, 11)), Page(p, QRectF(7.5, 4.5, 9, 11)); },
      Speaker,
      Help,
      [](QPainter& p) { Star(p), Cross(p); },
      [](QPainter& p) { Bell(p), Cross(p); },
  };
  for (const auto& picture : pictures) list.Images.push_back(Draw(size, picture));
  // The 13 pictures are padded with blank ones up to piChannelTv, so the plain television gets
  // exactly that index and the one with the play sign the next.
  list.Images.resize(piChannelTv, Draw(size, [](QPainter&) {}));
  list.Images.push_back(Draw(size, [](QPainter& p) { Television(p, false); }));
  list.Images.push_back(Draw(size, [](QPainter& p) { Television(p, true); }));
  return list;
}

TImageList MakeGenreStateImages(QSize Size, bool Dark) {
  const QColor frame = Dark ? QColor(230, 230, 230) : Outline;
  const int side = std::min(Size.width(), Size.height()) - 2;
  // For 16 by 16 the side is 14 and the box runs from 1.5 to 14.5, leaving one pixel free all
  // round.
  const QRectF box((Size.width() - side) / 2.0 + 0.5, (Size.height() - side) / 2.0 + 0.5, side - 1, side - 1);
  const auto state = [&](int Fill) {
    return Draw(Size, [&](QPainter& p) {
      p.setPen(QPen(frame, 1));
      p.drawRect(box);
      if (Fill == 1) {
        // The tick's pen grows with the box, 2 pixels for a side of 14, but never gets thinner
        // than 1.5.
        p.setPen(QPen(frame, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({box.topLeft() + QPointF(side * 0.2, side * 0.5),
                                  box.topLeft() + QPointF(side * 0.42, side * 0.75),
                                  box.topLeft() + QPointF(side * 0.8, side * 0.22)}));
      } else if (Fill == 2) {
        // With a side of 14 the box shrinks by 3.5 on each edge, which leaves a 6 by 6 square in
        // the middle.
        p.fillRect(box.adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25), frame);
      }
    });
  };
  // Index 0 is blank, 1 the empty box, 2 the ticked one and 3 the one with the filled square, so a
  // list index is one above its Fill value.
  return {Size, {Draw(Size, [](QPainter&) {}), state(0), state(1), state(2)}};
}

}  // namespace qv

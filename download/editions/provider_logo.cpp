/*
 * Paints the provider logo with Qt, encodes it as PNG and wraps the bytes in a picture. The bytes
 * are made on the first request and shared by later calls.
 */
#include "download/editions/provider_logo.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/gui/png_bytes.h"

namespace qv {
namespace {

// The PNG bytes, drawn once: a green rounded square with a white "K" of strokes.
const std::vector<std::uint8_t>& ProviderLogoPng() {
  static const std::vector<std::uint8_t> png = [] {
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the corners outside the rounded square must be cleared
    // first.
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is encoded.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0x2F, 0x6D, 0x3F));
      painter.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
      painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath letter;
      letter.moveTo(6.5, 4.5);
      letter.lineTo(6.5, 15.5);
      // The second moveTo starts the arms as a stroke of their own, apart from the stem.
      letter.moveTo(14, 4.5);
      letter.lineTo(7, 10);
      letter.lineTo(14, 15.5);
      painter.drawPath(letter);
    }
    return PngBytes(image);
  }();
  return png;
}

}  // namespace

std::unique_ptr<TExtPicture> MakeProviderLogo() {
  auto picture = std::make_unique<TExtPicture>();
  picture->LoadFromData(TPictureKind::Png, ProviderLogoPng());
  picture->FileName = "ProviderLogo_KV.png";
  return picture;
}

}  // namespace qv

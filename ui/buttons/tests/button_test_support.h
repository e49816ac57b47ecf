#pragma once
// What the button tests share: the application with exact text metrics and an active
// application state, pictures of strips, and mouse events.
#include "platform/gui/application_state.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/png_bytes.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/text_measure.h"
#include "foundation/base/memory_stream.h"

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace qv {

class GuiTest : public ::testing::Test {
protected:
  QApplication& app_ = TestApplication();
  ScopedFixedFontMetrics metrics_;
  TFakeApplicationState appState_;
  ScopedService<TApplicationState> installAppState_{appState_};
};

// A strip of cells of one colour each, cellWidth x height.
inline QImage StripImage(const std::vector<TColor>& cells, int cellWidth, int height) {
  QImage image(cellWidth * static_cast<int>(cells.size()), height, QImage::Format_ARGB32);
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < cellWidth; ++x) image.setPixel(static_cast<int>(i) * cellWidth + x, y, ToQRgb(cells[i]));
  return image;
}

inline void ToBitmap(const QImage& image, TBitmap& bitmap) {
  bitmap.SetSize(image.width(), image.height());
  bitmap.Image() = image.convertToFormat(QImage::Format_ARGB32);
}

// The picture as a short-name picture stream of a PNG file, as skins store button images.
inline std::unique_ptr<TMemoryStream> ShortPictureStream(const QImage& image) {
  const std::vector<std::uint8_t> png = PngBytes(image);
  auto stream = std::make_unique<TMemoryStream>();
  const std::string name = "strip.png";
  stream->WriteValue(static_cast<std::uint16_t>(name.size()));
  stream->Write(name.data(), name.size());
  stream->WriteValue(static_cast<std::int32_t>(png.size()));
  stream->Write(png.data(), png.size());
  return stream;
}

// The points of control (its own coordinates) where the window's picture stays the same when
// control is hidden: those it leaves unpainted.
inline std::vector<QPoint> UnpaintedPoints(QWidget& window, QWidget& control, const std::vector<QPoint>& points) {
  const QImage with = RenderWidget(window);
  control.hide();
  const QImage without = RenderWidget(window);
  control.show();
  std::vector<QPoint> unpainted;
  for (const QPoint point : points) {
    const QPoint at = control.mapTo(&window, point);
    if (with.pixel(at) == without.pixel(at)) unpainted.push_back(point);
  }
  return unpainted;
}

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

inline void Press(QWidget& widget, QPoint at = {5, 5}) {
  SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
inline void Release(QWidget& widget, QPoint at = {5, 5}) {
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

}  // namespace qv

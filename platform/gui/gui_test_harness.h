#pragma once
// What GUI tests need: the one application object of a test program (offscreen unless
// QT_QPA_PLATFORM says otherwise), and pictures of a widget or a paint routine to sample.
// Lay text out exactly with ScopedFixedFontMetrics (platform/gui/text_measure.h).
#include "foundation/graphics/color.h"
#include "platform/gui/canvas.h"

#include <functional>
#include <string>

#include <QImage>

class QApplication;
class QWidget;

namespace qv {

QApplication& TestApplication();

// The widget as it paints itself, at its current size.
QImage RenderWidget(QWidget& widget);
// A windowless control as it paints itself over a parent of the background colour.
QImage RenderControl(QWidget& widget, TColor background = clWhite);
// A 32-bit picture of width x height, first filled with background, then painted by paint.
QImage RenderPaint(int width, int height, const std::function<void(TCanvas&)>& paint, TColor background = clWhite);

// Delivers the program's messages and Qt's events until done() holds or the seconds have
// passed; false on the time-out.
bool PumpMessagesUntil(const std::function<bool()>& done, int seconds = 20);

// Runs Qt's events alone (the program's messages come through its pump, when one exists)
// until done() holds or twenty seconds have passed (a loaded machine may take several for a
// start; only a failure waits the whole bound); returns done().
bool ProcessEventsUntil(const std::function<bool()>& done);

// The RGB colour of one pixel; clNone outside the picture.
TColor SamplePixel(const QImage& image, int x, int y);

// Writes the picture as <name>.png into the folder QV_SNAPSHOT_DIR names, when it is set, so
// that people can look at what a test drew.
void SaveSnapshot(const QImage& image, const std::string& name);

}  // namespace qv

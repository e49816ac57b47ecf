#include "platform/gui/gui_test_harness.h"

#include "platform/gui/guarded_application.h"
#include "platform/gui/qt_color.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

#include <chrono>

#include "platform/core/messages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Fontconfig keeps its caches until the process ends, and an exception that leaves a key or
// mouse handler passes Qt's event dispatch, built without clean-ups, so the guarded weak
// pointer it held is never released; the leak checker of sanitised test builds is told so (the
// hook is read only by the sanitiser runtime).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

namespace qv {
namespace {

// Fontconfig's start-up keeps two blocks that nothing frees. Found at the exit of every test,
// they would be matched to their suppression by symbolising their stacks, which costs each test
// process more than half a second; started before Qt starts it, with the leak checker looking
// away, fontconfig leaves nothing to match. Leaks it makes later still meet their suppression.
void StartFontconfigUnwatched() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler unwatched;
#endif
  FcInit();
}

}  // namespace

QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "qv_gui_test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    StartFontconfigUnwatched();
    return new TGuardedApplication(argc, argv);
  }();
  return *application;
}

QImage RenderWidget(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  widget.render(&image);
  return image;
}

QImage RenderControl(QWidget& widget, TColor background) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(ToQColor(background));
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

bool PumpMessagesUntil(const std::function<bool()>& done, int seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    WaitMessage(5);
    ProcessMessages();
    QApplication::processEvents();
  }
  return true;
}

bool ProcessEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

QImage RenderPaint(int width, int height, const std::function<void(TCanvas&)>& paint, TColor background) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(ToQColor(background));
  {
    TCanvas canvas(&image);
    paint(canvas);
  }
  return image;
}

TColor SamplePixel(const QImage& image, int x, int y) {
  return image.valid(x, y) ? FromQRgb(image.pixel(x, y)) : clNone;
}

}  // namespace qv

namespace qv {

void SaveSnapshot(const QImage& image, const std::string& name) {
  const QString folder = qEnvironmentVariable("QV_SNAPSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  image.save(QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".png")), "PNG");
}

}  // namespace qv

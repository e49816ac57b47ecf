/*
 * Connects one shared callback to the work area signal of each present screen and, through
 * screenAdded, of each later one; a screen that is added also runs the callback at once.
 */
#include "platform/gui/work_area_watch.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace qv {
namespace {

void WatchScreen(QScreen* screen, QObject* context, const std::shared_ptr<std::function<void()>>& changed) {
  // Qt drops the connection when either screen or context is destroyed.
  QObject::connect(screen, &QScreen::availableGeometryChanged, context, [changed] { (*changed)(); });
}

}  // namespace

void WatchWorkAreas(QObject* context, std::function<void()> changed) {
  auto shared = std::make_shared<std::function<void()>>(std::move(changed));
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen, context, shared);
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, context, [context, shared](QScreen* screen) {
    WatchScreen(screen, context, shared);
    (*shared)();
  });
}

}  // namespace qv

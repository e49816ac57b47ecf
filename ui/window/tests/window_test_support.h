#pragma once
// What the window tests share: the skin the build ships, the window services pointed at it,
// one or more fake monitors and a settings folder of its own.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "foundation/files/global_paths.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"
#include "ui/window/window_services.h"

namespace qv {

class WindowTest : public ::testing::Test {
protected:
  WindowTest() {
    TestApplication();
    screens_.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
    savedFolder_ = GlobalPaths.UserFolder;
    GlobalPaths.UserFolder = folder_.Path();
    UseStandardSkin(skin_);
  }
  ~WindowTest() override {
    WindowServices() = {};
    GlobalPaths.UserFolder = savedFolder_;
  }
  std::string SettingsFile() const { return folder_.Path() + "/winsettings.xml"; }

  TSkinNew skin_;
  TFakeScreens screens_;
  ScopedService<TScreens> installScreens_{screens_};
  TempFolder folder_;

private:
  std::string savedFolder_;
};

// A mouse event as the window system delivers it to control, at a position in the control.
inline void SendMouse(QWidget* control, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
  QMouseEvent event(type, QPointF(at), control->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                    held, Qt::NoModifier);
  QApplication::sendEvent(control, &event);
}

// A key press as the window system delivers it: to the focused control of window, else to window.
inline void PressKey(QWidget* window, Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != window) target = window;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

}  // namespace qv

#pragma once
// The one application object that widget tests need, made on first use.
#include <QApplication>

namespace qv {

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "qv_foundation_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace qv

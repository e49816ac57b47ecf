#pragma once
// The one Qt application object that bus tests need for their event loop, made on first use.
#include <QCoreApplication>

namespace qv {

inline QCoreApplication& TestCoreApplication() {
  static int argc = 1;
  static char name[] = "qv_bus_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication* existing = QCoreApplication::instance()) return *existing;
  static QCoreApplication app(argc, argv);
  return app;
}

}  // namespace qv

#pragma once
// The fake IRdeoX program running beside a test, its output read while the test's process
// serves the bus.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/ipc/tests/test_core_application.h"
#include "recording/recorders/tests/notify_window_stand_in.h"

namespace qv {

inline const QString Fake = QStringLiteral(QV_FAKEIRDEOX);

// The fake running beside the test, its output read while this process serves the bus.
class FakeIRdeoX {
public:
  explicit FakeIRdeoX(const QStringList& Arguments) {
    TestCoreApplication();
    process_.start(Fake, QStringList{"serve", StandInClass, StandInTitle} + Arguments);
    WaitFor("ready\n");
  }
  ~FakeIRdeoX() {
    process_.kill();
    process_.waitForFinished();
  }
  // Serves the bus until the output holds Text (at most 10 s), running Between after each
  // round.
  bool WaitFor(const std::string& Text, const std::function<void()>& Between = {}) {
    const QDeadlineTimer deadline(10000);
    while (output_.find(Text) == std::string::npos && !deadline.hasExpired()) {
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
      output_ += process_.readAllStandardOutput().toStdString();
      if (Between) Between();
    }
    return output_.find(Text) != std::string::npos;
  }
  void Kill() {
    process_.kill();
    process_.waitForFinished();
  }
  const std::string& Output() const { return output_; }

private:
  QProcess process_;
  std::string output_;
};

}  // namespace qv

#pragma once
// For tests that talk to a peer program over the session bus: the peer runs while this
// process's event loop serves the bus, so that the peer's calls and this process's answers
// can cross.
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <string>

#include "platform/ipc/tests/test_core_application.h"

namespace qv {

struct TPeerRun {
  std::string Output;  // standard output once the peer ended (or after 15 s)
  qint64 ProcessId = 0;
};

inline TPeerRun RunPeer(const QString& program, const QStringList& arguments) {
  TestCoreApplication();
  QProcess peer;
  QEventLoop loop;
  QObject::connect(&peer, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  peer.start(program, arguments);
  TPeerRun run;
  run.ProcessId = peer.processId();
  loop.exec();
  if (peer.state() != QProcess::NotRunning) {
    peer.kill();
    peer.waitForFinished();
  }
  run.Output = peer.readAllStandardOutput().toStdString();
  return run;
}

}  // namespace qv

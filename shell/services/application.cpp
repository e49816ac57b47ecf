#include "shell/services/application.h"

#include <QCoreApplication>

namespace qv {
namespace {
bool terminated = false;
}  // namespace

bool ApplicationTerminated() { return terminated; }

void TerminateApplication() {
  terminated = true;
  // Ends every running loop, nested ones (a modal window) included; does nothing before the
  // first loop runs.
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void ResetApplicationTerminated() { terminated = false; }

}  // namespace qv

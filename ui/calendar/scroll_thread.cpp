/*
 * Runs the loop that paces the glide; the destructor terminates first, then resumes a held thread
 * so that the wait can end.
 */
#include "ui/calendar/scroll_thread.h"

#include <chrono>

namespace qv {

TScrollThread::~TScrollThread() {
  Terminate();
  Resume();
  WaitFor();
}

void TScrollThread::Execute() {
  while (!Terminated()) {
    CheckHold();
    if (Terminated()) break;
    Synchronize([this] {
      if (OnStep) OnStep(*this);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(StepMilliseconds));
  }
}

}  // namespace qv

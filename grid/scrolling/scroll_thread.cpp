#include "grid/scrolling/scroll_thread.h"

#include <thread>

namespace qv::softscroll {
namespace {

constexpr UINT WM_SCROLLSTEP = WM_USER + 1;

}  // namespace

TScrollThread* TScrollThread::Create(std::function<void()> onStep) {
  auto* thread = new TScrollThread(std::move(onStep));
  thread->FreeOnTerminate = true;
  thread->Suspend();
  thread->Start();
  return thread;
}

// The step's handle belongs to the main thread, so the step always runs there, and whether
// there is still a step is decided there, at the moment it would run.
TScrollThread::TScrollThread(std::function<void()> onStep)
    : OnStep(std::move(onStep)), handle_(AllocateHWnd([this](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg != WM_SCROLLSTEP || !OnStep) return 0;
        const std::function<void()> step = OnStep;  // the step may finish this thread
        step();
        return 0;
      })) {}

void TScrollThread::Finish() {
  OnStep = nullptr;
  // Releases a send that waits for the main thread, which may never pump again.
  DeallocateHWnd(handle_);
  Terminate();
}

void TScrollThread::Execute() {
  while (!Terminated()) {
    CheckHold();
    if (Terminated()) break;
    SendMessage(handle_, WM_SCROLLSTEP, 0, 0);
    std::this_thread::sleep_for(StepPause);
  }
}

}  // namespace qv::softscroll

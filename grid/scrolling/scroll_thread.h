#pragma once
// The pacing thread of a soft-scrolling box: while it runs, it has the main thread perform one
// step every 20 ms. The step itself runs only on the main thread, through a window message the
// thread sends and waits for; the thread touches nothing of the box. Created held; frees
// itself once it has ended.
#include "platform/core/messages.h"
#include "platform/core/threads.h"

#include <chrono>
#include <functional>

// Its own namespace: the scrolling calendar has a thread class of the same name.
namespace qv::softscroll {

// The pause the thread makes after each step it had run.
constexpr auto StepPause = std::chrono::milliseconds(20);

class TScrollThread : public TThread {
public:
  // Main thread. The thread starts held (Suspend/Resume move it), with onStep as its step.
  static TScrollThread* Create(std::function<void()> onStep);
  // Main thread, once, instead of deleting: no step runs any more, a step the thread is waiting
  // for included, and the thread ends on its own. The object may be gone once this returns.
  void Finish();

protected:
  void Execute() override;

private:
  explicit TScrollThread(std::function<void()> onStep);

  // Read and cleared on the main thread only.
  std::function<void()> OnStep;
  const HWND handle_;
};

}  // namespace qv::softscroll

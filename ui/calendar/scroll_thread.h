#pragma once
// The pace of the calendar's glide: every 15 ms the thread has the main thread run OnStep, and
// waits until it has run. The calendar holds the thread while it is at rest.
#include "platform/core/threads.h"

#include <functional>

namespace qv {

class TScrollThread : public TThread {
public:
  static constexpr int StepMilliseconds = 15;

  // Set and cleared on the main thread only; runs there.
  std::function<void(TScrollThread& sender)> OnStep;

  ~TScrollThread() override;

protected:
  void Execute() override;
};

}  // namespace qv

#pragma once
// The runner of TRecorder::RunProgram: starts an outside program on a thread of its own, waits
// for it when asked (at most ProgramTimeLimitMs), and hands its report to the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/threads.h"

namespace qv {

class TRunProcessThread : public TThread {
public:
  using TFinished = std::function<void(TRunProcessThread& Sender)>;

  TRunProcessThread(std::string ProgramFile, std::string Parameters, bool Wait,
                    std::uint16_t ShowWindow, TFinished OnFinished);
  // Stops waiting (the program goes on running); a report not yet handed over is dropped.
  ~TRunProcessThread() override;

  const std::string ProgramFile;
  const std::string Parameters;
  const bool Wait;
  const std::uint16_t ShowWindow;  // the desktop places windows itself; kept for the callers

  // The report, complete when OnFinished runs.
  std::uint32_t ExitCode = 0;
  bool Finished = false;  // the program ended while the runner waited
  std::string ErrorText;

protected:
  void Execute() override;

private:
  TFinished onFinished_;
};

}  // namespace qv

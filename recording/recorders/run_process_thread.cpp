/*
 * Runs one outside program on its own thread: Execute starts it, waits as asked, fills in the
 * report and passes it to the callback on the main thread.
 */
#include "recording/recorders/run_process_thread.h"

#include "platform/core/clock.h"
#include "recording/recorders/outside_program.h"
#include "recording/recorders/recorder.h"

namespace qv {

TRunProcessThread::TRunProcessThread(std::string programFile, std::string parameters, bool wait,
                                     std::uint16_t showWindow, TFinished OnFinished)
    : ProgramFile(std::move(programFile)),
      Parameters(std::move(parameters)),
      Wait(wait),
      ShowWindow(showWindow),
      onFinished_(std::move(OnFinished)) {}

// The thread must be over before the members go, as Execute still reads them.
TRunProcessThread::~TRunProcessThread() {
  Terminate();
  WaitFor();
}

void TRunProcessThread::Execute() {
  const std::uint64_t start = GetTickCount64();
  TProcess process = StartOutsideProgram(ProgramFile, Parameters);
  if (!process.Started()) {
    ErrorText = "Failed to excecute program " + ProgramFile + ". Error Code " +
                std::to_string(process.StartError());
  } else if (Wait) {
    // Waiting in steps of 500 ms lets Terminate take effect within about half a second.
    while (!Terminated() && !process.WaitFor(500)) {
      if (GetTickCount64() - start > ProgramTimeLimitMs) {
        ErrorText = "Program " + ProgramFile + " did not end within " +
                    std::to_string(ProgramTimeLimitMs / 1000) + " s";
        break;
      }
    }
  } else {
    // Gives a program that ends at once the chance to report its exit code.
    process.WaitFor(100);
  }
  Finished = process.Ended();
  if (Finished) ExitCode = process.ExitCode();
  Synchronize([this] {
    if (onFinished_) onFinished_(*this);
  });
}

}  // namespace qv

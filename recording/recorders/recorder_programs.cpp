// The three ways a recorder starts an outside program.
#include <unistd.h>

#include <filesystem>

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/gui/shell_open.h"
#include "recording/recorders/outside_program.h"
#include "recording/recorders/recorder.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/recorders/run_process_thread.h"

namespace qv {

// Starts the program on a runner thread and returns at once; the outcome comes later through
// ProgramFinished. Only one runner is current: an earlier one is told to stop first, since WaitFor
// alone could last until its program ends or the time limit is reached.
void TRecorder::RunProgram(const std::string& ProgramFile, const std::string& Parameters,
                           bool Wait, std::uint16_t WindowState) {
  if (runner_) {
    runner_->Terminate();
    runner_->WaitFor();
    // Its report could not reach the main thread while that waited for it.
    if (runner_) ProgramFinished(*runner_);
  }
  finishedRunner_.reset();
  ProgramRunning = true;
  runner_ = std::make_unique<TRunProcessThread>(
      ProgramFile, Parameters, Wait, WindowState,
      [this](TRunProcessThread& sender) { ProgramFinished(sender); });
  runner_->Start();
}

void TRecorder::ProgramFinished(TRunProcessThread& Sender) {
  // ExitCode starts at 0, so a program that never started would pass by its code alone; Finished
  // rules that out.
  const bool success = Sender.Finished && Sender.ExitCode == 0;
  // Cleared before the callback, so that OnProgramFinished already sees the recorder as idle.
  ProgramRunning = false;
  if (OnProgramFinished) OnProgramFinished(success, Sender.ErrorText);
  // The runner is still inside its report: it is freed later, by the next run or with us.
  if (runner_.get() == &Sender) finishedRunner_ = std::move(runner_);
}

std::uint32_t TRecorder::RunProgramAndWait(const std::string& ProgramFile, bool Wait,
                                           const std::string& Parameters,
                                           std::uint16_t /*WindowState*/) {
  const std::uint64_t start = GetTickCount64();
  TProcess process = StartOutsideProgram(ProgramFile, Parameters);
  if (!process.Started()) {
    AddLine(ErrorLog,
            Name + " failed to excecute program " + ProgramFile + ". Error Code " +
                std::to_string(process.StartError()),
            RecProgramFailed);
    return RecProgramFailed;
  }
  // Without Wait a short look is enough: a program that ends within 400 ms with code 3 returns 3,
  // one still running returns 0.
  if (!Wait) return process.WaitFor(400) ? process.ExitCode() : 0;

  RunningAndWaiting = true;
  bool ended = false;
  while (!(ended = process.WaitFor(20))) {
    ProcessMessages();
    // Leaving here keeps ended false, so the time limit and a true answer from OnProgramEnding
    // both return RecProgramTimedOut.
    if (GetTickCount64() - start > ProgramTimeLimitMs || (OnProgramEnding && OnProgramEnding())) break;
  }
  RunningAndWaiting = false;
  if (ended) return process.ExitCode();
  AddLine(ErrorLog, Name + " program " + ProgramFile + " did not end in time", RecProgramTimedOut);
  return RecProgramTimedOut;
}

namespace {

constexpr char ParameterMark[] = "\xC2\xB3";  // "³"

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// "C:/Program Files/rec.exe -add": the longest leading run of words that names a file is the
// program, the rest its parameters.
void SplitProgramText(std::string& program, std::string& parameters) {
  std::string remainder = program;
  std::string name;
  // Words are added from the left until the text names a file: "C:/Program" fails, "C:/Program
  // Files/rec.exe" fits, and " -add" remains. If nothing fits, the whole text becomes the program
  // and the parameters stay empty.
  while (!remainder.empty() && !IsFile(name)) {
    // Blanks move over one by one, so a path with several in a row keeps them.
    if (remainder.front() == ' ') {
      name += ' ';
      remainder.erase(0, 1);
      continue;
    }
    const std::size_t blank = remainder.find(' ');
    name += remainder.substr(0, blank);
    remainder = blank == std::string::npos ? std::string() : remainder.substr(blank);
  }
  const std::size_t first = remainder.find_first_not_of(' ');
  parameters = first == std::string::npos
                   ? std::string()
                   : remainder.substr(first, remainder.find_last_not_of(' ') - first + 1);
  program = name;
}

// A folder passes the X_OK test too, hence the check for a regular file.
bool IsExecutableFile(const std::string& path) {
  return IsFile(path) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::int32_t TRecorder::StartProgramByShell(const std::string& Program,
                                            const std::string& Parameters) {
  std::string program = Program;
  std::string parameters = Parameters;
  const std::size_t mark = program.find(ParameterMark);
  if (parameters.empty() && mark != std::string::npos) {
    // sizeof counts the closing zero, so the mark is two bytes: "rec³-add" gives "rec" and "-add".
    parameters = program.substr(mark + sizeof ParameterMark - 1);
    program.erase(mark);
  }
  // A path with blanks that is itself a file stays whole.
  if (parameters.empty() && !IsFile(program) && program.find(' ') != std::string::npos) {
    SplitProgramText(program, parameters);
  }
  int result = 0;
  if (IsExecutableFile(program)) {
    const TProcess process = StartOutsideProgram(program, parameters);
    result = process.Started() ? ShellOpenSucceeded : SE_ERR_FNF;
  } else {
    // A document opens in the user's program for it, which takes no parameters of ours.
    result = ShellOpen(program);
  }
  // Results up to 32 are errors, as with ShellExecute. Zero needs a code of its own, because this
  // method returns 0 for success.
  if (result == 0) return RecOutOfResources;
  return result <= 32 ? result : 0;
}

}  // namespace qv

#pragma once
// Outside programs, always started with an argument vector and never through a shell, so that
// quotes and blanks in titles or channel names can never add arguments or commands.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One command-line string split into arguments by the Windows rules, the program first: blanks
// and tabs separate; double quotes group and are removed; inside quotes "" is one quote;
// 2n backslashes before a quote are n backslashes, 2n+1 are n and a literal quote; other
// backslashes stay. The program name itself knows quotes only, no backslash rules.
std::vector<std::string> SplitCommandLine(std::string_view line);
// One argument written so that SplitCommandLine gives it back exactly, whatever quotes,
// blanks and backslashes it holds: the way to put a title or a name into a command line.
std::string QuoteArgument(std::string_view argument);

class TProcess {
public:
  TProcess() = default;
  // Starts `program` (a path, or a name looked up in PATH) with `arguments` in `workingFolder`
  // (empty: this process's own). Started() is false when it could not start; StartError() is
  // the system's error number then.
  static TProcess Start(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder = {});

  TProcess(TProcess&& other) noexcept;
  TProcess& operator=(TProcess&& other) noexcept;
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;
  // A program still running goes on running; it is reaped when it ends.
  ~TProcess();
  // The exit code of a program started here that was let go while it ran, once it has ended;
  // nothing before that, or for a process that is none of those (the last 64 are kept).
  static std::optional<std::uint32_t> ReleasedExitCode(pid_t pid);

  bool Started() const { return pid_ > 0; }
  int StartError() const { return startError_; }
  pid_t Pid() const { return pid_; }
  // Waits up to `timeoutMs` (0: only looks); true once the program has ended, ExitCode() then
  // holds its exit code (128 + the signal number when a signal ended it).
  bool WaitFor(int timeoutMs);
  bool Ended() const { return ended_; }
  std::uint32_t ExitCode() const { return exitCode_; }

private:
  void Release();

  pid_t pid_ = 0;
  int startError_ = 0;
  bool ended_ = false;
  std::uint32_t exitCode_ = 0;
};

}  // namespace qv

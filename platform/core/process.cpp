/*
 * Splits and quotes command lines by the Windows rules and runs outside programs through
 * posix_spawnp. SplitCommandLine walks one position through the line, which the token helpers move
 * on; QuoteArgument is the writing counterpart. A TProcess carries the duty to reap its child:
 * WaitFor polls for the end and keeps the exit code, and a child let go before that is handed to a
 * detached thread. That thread notes the exit code in a process-wide list under a lock, where
 * ReleasedExitCode looks it up.
 */
#include "platform/core/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace qv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Leaves `at` on the blank behind the token or at the end of the line. Backslashes are plain
// characters here, so `"C:\My Dir\a.exe" x` gives `C:\My Dir\a.exe`. An unclosed quote runs to the
// end of the line.
std::string ProgramToken(std::string_view line, std::size_t& at) {
  std::string token;
  bool quoted = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      token += c;
    }
  }
  return token;
}

// Expects `at` on a non-blank character: each call then consumes something, which is what ends the
// loop in SplitCommandLine.
std::string ArgumentToken(std::string_view line, std::size_t& at) {
  std::string token;
  bool quoted = false;
  while (at < line.size()) {
    const char c = line[at];
    if (c == '\\') {
      std::size_t count = 0;
      while (at < line.size() && line[at] == '\\') {
        ++count;
        ++at;
      }
      // What a run of backslashes means is known only once the character behind it is seen. Three
      // and a quote give `\"`; after an even run the quote stays unread, so that the next round
      // lets it open or close a group.
      if (at < line.size() && line[at] == '"') {
        token.append(count / 2, '\\');
        if (count % 2 == 1) {
          token += '"';
          ++at;
        }
      } else {
        token.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      // The group stays open after a doubled quote: `"a""b"` is the one argument `a"b`.
      if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        token += '"';
        at += 2;
        continue;
      }
      quoted = !quoted;
      ++at;
      continue;
    }
    if (IsBlank(c) && !quoted) break;
    token += c;
    ++at;
  }
  return token;
}

void SkipBlanks(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
}

// Signal 9 gives 128 + 9 = 137.
std::uint32_t ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return 0;
}

// The exit codes of the released programs that have ended, newest last. Never destroyed: a
// thread waiting on a released program may still note its end while this program exits.
constexpr std::size_t KeptReleasedExitCodes = 64;
struct TReleasedExits {
  std::mutex Lock;
  std::deque<std::pair<pid_t, std::uint32_t>> Codes;
};

TReleasedExits& ReleasedExits() {
  static TReleasedExits* const exits = new TReleasedExits;
  return *exits;
}

void NoteReleasedExit(pid_t pid, std::uint32_t exitCode) {
  TReleasedExits& exits = ReleasedExits();
  const std::lock_guard guard(exits.Lock);
  // A reused process id names the newer program.
  std::erase_if(exits.Codes, [pid](const auto& entry) { return entry.first == pid; });
  exits.Codes.emplace_back(pid, exitCode);
  if (exits.Codes.size() > KeptReleasedExitCodes) exits.Codes.pop_front();
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  SkipBlanks(line, at);
  if (at == line.size()) return arguments;
  arguments.push_back(ProgramToken(line, at));
  for (SkipBlanks(line, at); at < line.size(); SkipBlanks(line, at)) {
    arguments.push_back(ArgumentToken(line, at));
  }
  return arguments;
}

std::string QuoteArgument(std::string_view argument) {
  // The characters looked for must cover those of IsBlank and the quote. Backslashes alone need no
  // quoting, since they are literal unless a quote follows. An empty argument becomes `""`, as it
  // would vanish otherwise.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  // Backslashes are held back until the next character shows whether they need doubling: in `a\"b`
  // one is pending at the quote, so 1 * 2 + 1 = 3 are written before it.
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // ... and so are those before the closing quote.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

TProcess TProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder) {
  TProcess process;
  std::vector<char*> argv;
  // posix_spawnp takes non-const pointers but leaves the texts unchanged. They point into
  // `program` and `arguments`, which outlive the call; the list must end with a null pointer.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, and `pid` means something only on success.
  if (error != 0) {
    process.startError_ = error;
    return process;
  }
  process.pid_ = pid;
  return process;
}

std::optional<std::uint32_t> TProcess::ReleasedExitCode(pid_t pid) {
  TReleasedExits& exits = ReleasedExits();
  const std::lock_guard guard(exits.Lock);
  for (const auto& [released, exitCode] : exits.Codes)
    if (released == pid) return exitCode;
  return std::nullopt;
}

TProcess::TProcess(TProcess&& other) noexcept { *this = std::move(other); }

TProcess& TProcess::operator=(TProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is let go first, so it is still reaped. Clearing the other's pid below
    // leaves one object responsible for the child.
    Release();
    pid_ = other.pid_;
    startError_ = other.startError_;
    ended_ = other.ended_;
    exitCode_ = other.exitCode_;
    other.pid_ = 0;
  }
  return *this;
}

TProcess::~TProcess() { Release(); }

void TProcess::Release() {
  // An ended child was already reaped by WaitFor, and the system may have given its process id to
  // another program since.
  if (pid_ > 0 && !ended_) {
    // Nobody waits for it any more; reap it when it ends so that it leaves no zombie, and keep
    // its exit code for whoever asks after it.
    std::thread([pid = pid_] {
      int status = 0;
      pid_t result = 0;
      do {
        result = ::waitpid(pid, &status, 0);
      } while (result < 0 && errno == EINTR);
      if (result == pid) NoteReleasedExit(pid, ExitCodeOf(status));
    }).detach();
  }
  pid_ = 0;
}

bool TProcess::WaitFor(int timeoutMs) {
  if (pid_ <= 0) return false;
  if (ended_) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    // The look comes before the deadline check, so a timeout of 0 still looks once. An interrupted
    // call is tried again; any other error ends the wait with false.
    const pid_t result = ::waitpid(pid_, &status, WNOHANG);
    if (result == pid_) {
      ended_ = true;
      exitCode_ = ExitCodeOf(status);
      return true;
    }
    if (result < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace qv

/*
 * Each public logging call builds jobs under the queue lock, and the first caller to find no
 * active writer drains the queue itself, doing file and window work with that lock released.
 * Callers arriving meanwhile only leave their jobs behind. Each job carries its own copy of the
 * file name, so changing the name does not redirect lines already queued. While no name is set,
 * nothing is queued at all.
 */
#include "foundation/support/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/replace_file.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

constexpr std::size_t TrimKeepAbove = 880;
constexpr std::size_t TrimSeekAbove = 780;

// One piece of file and window work, prepared at the call.
struct TLogJob {
  // Line creates a missing log file; HeaderLine needs one that exists already. Trim and Prepare
  // use only the file name of the job.
  enum Kind { Line, HeaderLine, Trim, Prepare };
  Kind kind = Line;
  std::string fileName;
  std::uint8_t logKind = LogPlain;
  std::string text;
  bool append = false;
};

// No thread here takes one of the two locks while it waits for the other: a job is taken under
// queueLock, which is released before the window is called. Keep it so, or a slow window would
// stop every thread that logs.
struct TLogState {
  std::mutex queueLock;  // held only to queue or take jobs, never for file work
  std::deque<TLogJob> queue;
  bool writing = false;  // some thread is working through the queue
  std::string fileName;
  // Guarded by queueLock; the tick of the last full line, from which "%" counts.
  std::uint32_t lastLogTick = 0;

  std::mutex windowLock;
  TLogSink* window = nullptr;
};

TLogState& State() {
  // Never destroyed: threads may still log while the process ends.
  static TLogState* state = new TLogState;
  return *state;
}

std::tm LocalNow(int& milliseconds) {
  const std::int64_t unixMs = DateTimeToUnixMilliseconds(NowUtc());
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  // The remainder keeps the milliseconds that time_t drops: 1700000000123 gives 1700000000 seconds
  // and 123 ms.
  milliseconds = static_cast<int>(unixMs % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::string TimeStamp(bool withDate) {
  int ms = 0;
  const std::tm t = LocalNow(ms);
  char text[96];  // room for any int, so the compiler can prove nothing is cut
  if (withDate) {
    // tm counts months from 0 and years from 1900, so December 2024 arrives as 11 and 124 and is
    // printed as 12 and 24.
    std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d:%02d:%03d", t.tm_mday,
                  t.tm_mon + 1, t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec, ms);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", t.tm_hour, t.tm_min, t.tm_sec, ms);
  }
  return text;
}

// One write may take only part of the bytes, so the rest is offered again until nothing is left.
// On failure the part already written stays in the file.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Appends the line; an appended piece goes in front of the CR LF that ends the last line.
bool AppendToFile(const TLogJob& job) {
  // Reading is needed as well as writing, because the last two bytes are looked at before a piece
  // is appended.
  const int flags = job.kind == TLogJob::Line ? O_RDWR | O_CREAT : O_RDWR;
  const int fd = ::open(job.fileName.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  off_t end = ::lseek(fd, 0, SEEK_END);
  char last[2] = {};
  if (job.append && end >= 2 && ::pread(fd, last, 2, end - 2) == 2 && last[0] == '\r' &&
      last[1] == '\n') {
    // Writing starts on the old CR LF, which the new text and its own CR LF cover completely:
    // "abc\r\n" ends at 5, so " def\r\n" goes to offset 3 and gives "abc def\r\n".
    end -= 2;
  }
  const bool ok = ::lseek(fd, end, SEEK_SET) == end && WriteAll(fd, job.text + "\r\n");
  ::close(fd);
  return ok;
}

void ShowLine(const TLogJob& job) {
  TLogState& state = State();
  // The lock is held through AddLine, which is what makes SetLogWindow wait. AddLine must
  // therefore not call SetLogWindow or LogWindow; it may log, since that only queues while this
  // thread is writing.
  std::lock_guard guard(state.windowLock);
  if (state.window) {
    state.window->AddLine(job.logKind, Utf8Left(job.text, LogWindowLineLength), job.append);
  }
}

// CR LF, a lone CR and a lone LF each end a line, and empty lines are kept: "a\r\nb\n\nc" gives
// "a", "b", "" and "c".
std::vector<std::string> ReadLines(const std::string& fileName) {
  const std::string bytes = TryReadWholeFileText(fileName).value_or("");  // no log yet: no lines
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    // When no line end was found, end equals the size; compare accepts that position, and start
    // then moves past the size and ends the loop.
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Every line gets CR LF, the last one too, so a later appended piece finds the line end it has to
// replace.
bool SaveLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text.append(line).append("\r\n");
  return ReplaceFile(fileName, text).Replaced();
}

// With 1000 lines the search starts at index 121, leaving 879, and moves on to a line containing
// "====" or to index 220, where 780 are left. With 500 long lines only the first is dropped,
// because the search never leaves fewer than 780.
void TrimFile(const std::string& fileName) {
  std::error_code error;
  const auto size = std::filesystem::file_size(fileName, error);
  if (error || size <= LogTrimSize) return;
  std::vector<std::string> lines = ReadLines(fileName);
  std::size_t first = lines.size() > TrimKeepAbove ? lines.size() - TrimKeepAbove : 0;
  if (first < lines.size()) ++first;
  while (first < lines.size() && lines[first].find("====") == std::string::npos &&
         lines.size() - first > TrimSeekAbove) {
    ++first;
  }
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  if (!SaveLines(fileName, lines)) {
    // If replacing fails, the old file is removed to clear the way for a second try, whose result
    // is not checked.
    std::filesystem::remove(fileName, error);
    SaveLines(fileName, lines);
  }
}

void MakeWritable(const std::string& fileName) {
  struct stat info {};
  // Adds the owner's write bit and keeps the other mode bits; a missing file is left alone.
  if (::stat(fileName.c_str(), &info) == 0) ::chmod(fileName.c_str(), info.st_mode | S_IWUSR);
}

void Perform(const TLogJob& job) {
  switch (job.kind) {
    case TLogJob::Line:
      // The window shows the line even if the file could not be written, while a header line
      // appears there only after it reached the file.
      AppendToFile(job);
      ShowLine(job);
      break;
    case TLogJob::HeaderLine:
      if (AppendToFile(job)) ShowLine(job);
      break;
    case TLogJob::Trim:
      TrimFile(job.fileName);
      break;
    case TLogJob::Prepare:
      MakeWritable(job.fileName);
      break;
  }
}

// Works through the queue until it is empty; only one thread at a time does this.
void WriteQueued() {
  TLogState& state = State();
  for (;;) {
    TLogJob job;
    {
      std::lock_guard guard(state.queueLock);
      if (state.queue.empty()) {
        // Cleared under the same lock that found the queue empty. Otherwise a job added in between
        // would see a writer at work and stay behind unwritten.
        state.writing = false;
        return;
      }
      job = std::move(state.queue.front());
      state.queue.pop_front();
    }
    try {
      Perform(job);
    } catch (...) {
      // A failing file or window loses this line only.
    }
  }
}

// Queues what `prepare` builds under the queue lock, then writes unless another thread is
// writing already (that thread takes these jobs as well).
template <typename Prepare>
void Submit(Prepare prepare) noexcept {
  try {
    TLogState& state = State();
    {
      std::lock_guard guard(state.queueLock);
      if (state.fileName.empty()) return;
      const std::size_t queued = state.queue.size();
      // `prepare` runs with queueLock held, so it must not log or ask for the file name: both take
      // that lock again.
      prepare(state);
      if (state.queue.size() == queued || state.writing) return;
      // Set before the lock is released, so no second thread starts writing and lines keep their
      // order.
      state.writing = true;
    }
    WriteQueued();
  } catch (...) {
    // Out of memory while building a line: the line is lost, the caller goes on.
  }
}

}  // namespace

void SetLogFileName(const std::string& fileName) {
  {
    TLogState& state = State();
    std::lock_guard guard(state.queueLock);
    // The lock ends with this block, before the platform sink is changed, because the sink's
    // WriteLog takes it too.
    state.fileName = fileName;
  }
  if (fileName.empty()) {
    SetPlatformLogSink({});
  } else {
    SetPlatformLogSink([](std::uint8_t kind, const std::string& text) { WriteLog(kind, text); });
  }
}

std::string LogFileName() {
  TLogState& state = State();
  std::lock_guard guard(state.queueLock);
  return state.fileName;
}

void SetLogWindow(TLogSink* window) {
  TLogState& state = State();
  std::lock_guard guard(state.windowLock);
  state.window = window;
}

TLogSink* LogWindow() {
  TLogState& state = State();
  std::lock_guard guard(state.windowLock);
  return state.window;
}

void WriteLog(std::uint8_t kind, std::string_view text) {
  Submit([&](TLogState& state) {
    TLogJob job{TLogJob::Line, state.fileName, kind, {}, true};
    const std::uint32_t now = GetTickCount();
    if (text == "%") {
      // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to 10 is 16
      // ms.
      job.text = "  ...done (" + std::to_string(now - state.lastLogTick) + "ms)";
    } else if (text.starts_with('&')) {
      job.text = " " + std::string(text.substr(1));
    } else {
      job.append = false;
      job.text = TimeStamp(true);
      if (kind == LogWarning) job.text += " warning:";
      if (kind == LogError) job.text += " error:";
      job.text += " ";
      job.text += text;
      // Only a full line moves this tick, so several "%" pieces after one line all count from that
      // line.
      state.lastLogTick = now;
    }
    state.queue.push_back(std::move(job));
  });
}

void WriteLogLines(const std::vector<std::string>& lines) {
  Submit([&](TLogState& state) {
    // All lines are queued under one lock, so no line of another thread gets between them.
    for (const auto& line : lines) {
      state.queue.push_back({TLogJob::HeaderLine, state.fileName, LogPlain,
                             TimeStamp(false) + " " + line, false});
    }
    state.lastLogTick = GetTickCount();
  });
}

void TrimLogFile() {
  Submit([](TLogState& state) { state.queue.push_back({TLogJob::Trim, state.fileName, LogPlain, {}, false}); });
}

void PrepareLogFile() {
  Submit([](TLogState& state) {
    state.queue.push_back({TLogJob::Prepare, state.fileName, LogPlain, {}, false});
    state.lastLogTick = 0;
  });
}

}  // namespace qv

#pragma once
// The program's one log: stamped lines in the log file and, when one is installed, a log window.
//
// Every routine may be called from any thread, never raises and never waits for file work of
// another thread: while one thread writes, the lines of the others are queued and that thread
// writes them too, in call order. Stamps and elapsed times are taken at the call.
//
// Line forms: "dd.mm.yy hh:nn:ss:zzz" local time, " warning:" (kind 0) or " error:" (kind 1),
// a blank and the text. The text "%" completes the previous line with "  ...done (<ms>ms)",
// the time since the last new line; a text "&rest" continues the previous line with " rest".
// WriteLogLines stamps its lines "hh:nn:ss:zzz" alone. Lines end with CR LF; the file holds the
// texts as UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Where the log shows its lines besides the file; the log window implements it.
class TLogSink {
public:
  virtual ~TLogSink() = default;
  // Called on the thread that writes the line. `text` is a new line, or a piece to add to the
  // last line when `append` is set.
  virtual void AddLine(std::uint8_t kind, const std::string& text, bool append) = 0;
};

// The log file's name in the public data root.
inline constexpr char StartLogFileName[] = "startlog.txt";

// Lines shown in the window are cut to this many characters; the file gets them whole.
constexpr std::size_t LogWindowLineLength = 512;
// TrimLogFile shortens a log file above this size.
constexpr std::uintmax_t LogTrimSize = 62000;

// Full path of the log file (StartLogFileName in the public data root); empty switches logging
// off, as at start. While it is set, the platform's own reports are written to the log too.
void SetLogFileName(const std::string& fileName);
std::string LogFileName();

// The window that shows the lines, or nullptr. Returns once a line being shown in the previous
// window is done, so that window may then go.
void SetLogWindow(TLogSink* window);
TLogSink* LogWindow();

void WriteLog(std::uint8_t kind, std::string_view text);
// Each string as its own line, stamped with the time only; nothing when the file is missing.
void WriteLogLines(const std::vector<std::string>& lines);
// Keeps at most the last 879 lines of a file above LogTrimSize, starting at a header block's
// separator line ("====") where one lies far enough back.
void TrimLogFile();
// Makes an existing log file writable and restarts the step time.
void PrepareLogFile();

}  // namespace qv

/*
 * Downloads one document on a worker thread and reports to hooks. Execute drives libcurl in short
 * rounds and, between them, looks at the abort flag, the inactivity deadline and the total time.
 * libcurl's callbacks land in THTTPTransfer, which reads the headers, collects Document and renews
 * the deadline. Redirects are followed by hand inside the same loop. After it, Judge turns the
 * collected flags into Success, and only then do OnRequestDone and OnFinished run, in that order;
 * OnDocEnd comes before the verdict.
 */
#include "platform/http/http_thread.h"

#include <curl/curl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "platform/http/curl_setup.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/process_affinity.h"

namespace qv {
namespace {

constexpr int PollRoundMs = 15;

// Keeps -1 for an unknown length and caps the rest: 3000000000 becomes 2147483647.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -1, std::numeric_limits<std::int32_t>::max()));
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Header lines arrive with their line end; the blank line that closes the headers becomes empty
// here, which Header tests for.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

bool IsRedirect(int status) { return status >= 300 && status < 400; }

bool Contains(std::string_view body, std::string_view a, std::string_view b) {
  return body.find(a) != std::string_view::npos && body.find(b) != std::string_view::npos;
}

}  // namespace

// The client's events, called by libcurl on the worker thread.
struct THTTPTransfer {
  THTTPThread& thread;
  std::uint32_t deadline = 0;

  // The sum may wrap at 2^32: at tick 4294967000 a Timeout of 30000 gives 29704. Execute compares
  // by difference, so the wrap does no harm.
  void Renew() { deadline = GetTickCount() + static_cast<std::uint32_t>(thread.Timeout); }

  void UpdateCounts() {
    thread.Received = ClampToInt32(static_cast<std::int64_t>(thread.Document.size()));
    thread.Total = ClampToInt32(thread.ContentLength);
    // Total never stays below what has arrived: with no declared length (-1) and 500 bytes
    // received it becomes 500. Before the first byte it remains -1.
    if (thread.Received > thread.Total && thread.Received > 0) thread.Total = thread.Received;
  }

  bool Header(std::string_view line) {
    if (StartsWithNoCase(line, "http/")) {
      // A new status line: an interim reply ("100 Continue") starts over.
      const std::size_t blank = line.find(' ');
      // "HTTP/1.1 404 Not Found" leaves "404 Not Found", so the code is 404 and the reason "Not
      // Found". A status line without a reason leaves reason_ empty.
      std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
      int code = 0;
      std::from_chars(rest.data(), rest.data() + rest.size(), code);
      thread.statusCode_ = code;
      const std::size_t reason = rest.find(' ');
      thread.reason_ = reason == std::string_view::npos ? std::string() : std::string(Trimmed(rest.substr(reason + 1)));
      // Forgets a length given by an interim or redirect reply, so that it cannot pass for the
      // final one's.
      thread.ContentLength = -1;
    } else if (StartsWithNoCase(line, "content-length:")) {
      const std::string_view value = Trimmed(line.substr(15));
      std::int64_t length = -1;
      if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc()) thread.ContentLength = length;
    } else if (Trimmed(line).empty() && thread.statusCode_ >= 200 && !IsRedirect(thread.statusCode_)) {
      // A declared length above the bound ends the request before its body.
      if (thread.ContentLength > thread.MaxSize) return TooLarge();
      // Document begin.
      thread.Received = 0;
      thread.Total = ClampToInt32(thread.ContentLength);
      // This first progress event, with Received 0, announces the document; it comes for statuses
      // of 400 and above too.
      thread.Deliver(thread.OnProgress);
      Renew();
    }
    return true;
  }

  bool TooLarge() {
    thread.TooLarge = true;
    return false;
  }

  bool Data(const char* data, std::size_t size) {
    // The body of a redirect is no document.
    if (IsRedirect(thread.statusCode_)) return true;
    // Checked before the insert, so Document never holds more than MaxSize bytes.
    if (static_cast<std::int64_t>(thread.Document.size() + size) > thread.MaxSize) return TooLarge();
    thread.Document.insert(thread.Document.end(), data, data + size);
    UpdateCounts();
    Renew();
    // The worker waits here until the main thread has run the hook, and that wait counts against
    // the deadline just renewed.
    thread.Deliver(thread.OnProgress);
    return true;
  }

  // Anything but the count taken ends the request.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<THTTPTransfer*>(self)->Header(std::string_view(data, size * count)) ? size * count : 0;
  }
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<THTTPTransfer*>(self)->Data(data, size * count) ? size * count : 0;
  }
};

namespace {
std::atomic<int> liveThreads = 0;
}

THTTPThread::THTTPThread() {
  FreeOnTerminate = true;
  ++liveThreads;
}

THTTPThread::~THTTPThread() {
  // Execute uses the members of this class, so it must have ended before they are destroyed.
  WaitFor();
  --liveThreads;
}

int THTTPThread::LiveCount() { return liveThreads; }

// The other hooks are read on the main thread, where this runs, and need no lock; OnLog is called
// on the worker and does.
void THTTPThread::Detach() {
  Owner = nullptr;
  OnProgress = nullptr;
  OnDocEnd = nullptr;
  OnFinished = nullptr;
  OnRequestDone = nullptr;
  OnStatus = nullptr;
  std::lock_guard guard(logLock_);
  OnLog = nullptr;
}

void THTTPThread::Log(std::uint8_t Level, const std::string& Text) const {
  // Held during the call as well, so no log call is under way once Detach has returned. The mutex
  // is not recursive: an OnLog hook must not call Detach or Log.
  std::lock_guard guard(logLock_);
  if (OnLog) OnLog(Level, Text);
}

void THTTPThread::Deliver(const TNotify& Hook) {
  // The hook is read on the main thread, where Detach clears it.
  Synchronize([this, &Hook] {
    if (Hook) Hook(this);
  });
}

// Success comes in true unless the status was 400 or above, and is only ever cleared here. The
// causes are tested independently, so one request can log several lines.
void THTTPThread::Judge() {
  if (TimedOut) {
    Success = false;
    Log(LogError, "get = " + URL + " timeout (" + std::to_string(Timeout / 1000) + "sec)");
  }
  if (aborted_) {
    Success = false;
    Log(LogWarning, "get = " + URL + " aborted");
  }
  if (SocketError) {
    Success = false;
    Log(LogError, URL + " socket error");
  }
  if (OverTime) {
    Success = false;
    Log(LogError, "get = " + URL + " time limit (" + std::to_string(TimeLimit / 1000) + "sec)");
  }
  if (TooLarge) {
    Success = false;
    Log(LogError, "get = " + URL + " too large (above " + std::to_string(MaxSize) + " bytes)");
  }
  if (RedirectRefused) {
    Success = false;
    Log(LogError, "get = " + URL + " redirect not followed: " + StatusText);
  }
  // The three exceptions have logged their own cause above. A reply sent without Content-Length,
  // such as a chunked one, ends up here even with status 200.
  if (ContentLength == -1 && !TooLarge && !OverTime && !RedirectRefused) {
    Success = false;
    Log(LogError, URL + " not found");
  }
  if (Success && !Document.empty() && Document.size() < ErrorPageLimit) {
    const std::string_view body(reinterpret_cast<const char*>(Document.data()), Document.size());
    // Both texts of a pair must occur. "icht gefunden" matches "Nicht" and "nicht" alike.
    if (Contains(body, "Error 404", "Not found") || Contains(body, "icht gefunden", "<html>")) Success = false;
  }
  if (Success) Log(LogPlain, "get = " + URL + " ok");
}

void THTTPThread::Execute() {
  if (AffinityMask != 0) SetProcessAffinityMask(AffinityMask);
  // Linux applies this to the one thread whose id is given, so only the worker drops to the lowest
  // priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
  InitCurlOnce();

  THTTPTransfer transfer{*this};
  CURL* client = curl_easy_init();
  CURLM* multi = curl_multi_init();
  char errorText[CURL_ERROR_SIZE] = {};
  std::string target = URL;
  curl_easy_setopt(client, CURLOPT_URL, target.c_str());
  curl_easy_setopt(client, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(client, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(client, CURLOPT_HEADERFUNCTION, &THTTPTransfer::OnHeader);
  curl_easy_setopt(client, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(client, CURLOPT_WRITEFUNCTION, &THTTPTransfer::OnData);
  curl_easy_setopt(client, CURLOPT_WRITEDATA, &transfer);
  // The server's reply goes unchanged into the data folders: no content decoding.
  curl_easy_setopt(client, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  RestrictToWeb(client);
  SetConnectionOptions(client, target, Port, ProxyHost, ProxyPort, ProxyUser, ProxyPassword);
  curl_multi_add_handle(multi, client);

  Document.clear();
  Success = true;
  SocketError = OverTime = TooLarge = RedirectRefused = false;
  StatusText.clear();
  TimedOut = false;
  // The deadline starts at 0 and has to be set before the first round compares it with the clock.
  transfer.Renew();
  // Not renewed on a redirect: the whole chain shares one TimeLimit, while the inactivity deadline
  // starts afresh for each hop.
  const std::uint32_t started = GetTickCount();
  int redirects = 0;
  bool done = false;
  while (!done && !TimedOut && !OverTime && !aborted_ && !SocketError) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
      if (message->msg != CURLMSG_DONE) continue;
      done = true;
      const CURLcode result = message->data.result;
      if (TooLarge) {
        // Ended by the size bound: no socket error.
      } else if (result != CURLE_OK) {
        StatusText = errorText[0] ? errorText : curl_easy_strerror(result);
        SocketError = true;
        Synchronize([this] {
          if (OnStatus) OnStatus(this, StatusText, true);
        });
        Log(LogError, StatusText);
      } else if (IsRedirect(statusCode_)) {
        char* location = nullptr;
        // libcurl gives the target as an absolute URL, a relative Location already resolved. The
        // text belongs to the handle, so it is copied before the handle is changed.
        curl_easy_getinfo(client, CURLINFO_REDIRECT_URL, &location);
        const std::string next = location ? location : "";
        // The count starts at 0, so five redirects are followed and a sixth is refused.
        if (redirects < MaxRedirects && SameHostWebTarget(target, next)) {
          ++redirects;
          target = next;
          // A finished handle runs again only after it has been removed and added back; its new
          // URL is set in between.
          curl_multi_remove_handle(multi, client);
          curl_easy_setopt(client, CURLOPT_URL, target.c_str());
          SetConnectionOptions(client, target, Port, ProxyHost, ProxyPort, ProxyUser, ProxyPassword);
          Document.clear();
          transfer.Renew();
          curl_multi_add_handle(multi, client);
          done = false;
          break;
        }
        RedirectRefused = true;
        StatusText = next.empty() ? "no target" : next;
      } else if (statusCode_ >= 400) {
        // OnDocEnd is skipped for an error status; the server's reason phrase becomes StatusText
        // at the end.
        Success = false;
      } else {
        transfer.UpdateCounts();
        transfer.Renew();
        Deliver(OnDocEnd);
      }
    }
    // A request finished in this round is not tested against the time limits any more.
    if (done) break;
    // The signed difference survives the wrap of the tick count: at tick 4294967000 with deadline
    // 29704 it is -30000, so time is left.
    TimedOut = static_cast<std::int32_t>(GetTickCount() - transfer.deadline) > 0;
    OverTime = GetTickCount() - started > static_cast<std::uint32_t>(TimeLimit);
    curl_multi_poll(multi, nullptr, 0, PollRoundMs, nullptr);
  }
  curl_multi_remove_handle(multi, client);
  curl_easy_cleanup(client);
  curl_multi_cleanup(multi);
  // Done before the last hooks run, so they never see part of an oversized or overlong document.
  if (TooLarge || OverTime) Document.clear();

  Judge();
  Synchronize([this] {
    // Replaces StatusText only after Judge has logged it, so for a refused redirect the log shows
    // the target and the hooks get the server's reason.
    if (!Success && !reason_.empty()) StatusText = reason_;
    if (OnRequestDone) OnRequestDone(this, Success);
    if (OnFinished) OnFinished(this);
  });
  // The hooks have returned by now, so the memory can go before the thread object does.
  Document.clear();
  Document.shrink_to_fit();
}

}  // namespace qv

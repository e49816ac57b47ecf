#pragma once
// THTTPThread: one HTTP GET on a thread of its own, the document kept in memory. Every download
// of the program goes through it. The owner creates it, sets the fields and hooks, Start()s it,
// and the thread frees itself after OnFinished. The hooks except OnLog run on the main thread
// (synchronised); OnLog runs on the worker.
//
// A reply counts as failed when no document event came within Timeout ms, when it was aborted,
// on a socket error, without a Content-Length, with a status of 400 or above, and when a body
// below 6024 bytes is an English or German "not found" page; and, whatever the server sends,
// when the body would exceed MaxSize (it is dropped at once, not kept), when the request takes
// longer than TimeLimit in all, and for a redirect (3xx) that leaves the request's host or http
// and https, or one redirect too many. Only http and https are spoken.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/threads.h"

namespace qv {

class THTTPThread : public TThread {
public:
  using TNotify = std::function<void(THTTPThread* Sender)>;
  using TRequestDone = std::function<void(THTTPThread* Sender, bool Success)>;
  using TStatus = std::function<void(THTTPThread* Sender, const std::string& Text, bool IsError)>;
  using TLog = std::function<void(std::uint8_t Level, const std::string& Text)>;

  static constexpr std::int32_t DefaultTimeout = 30000;
  // Bodies shorter than this are checked for an error page.
  static constexpr std::size_t ErrorPageLimit = 6024;
  static constexpr std::int64_t DefaultMaxSize = std::int64_t{64} << 20;
  static constexpr std::int32_t DefaultTimeLimit = 10 * 60 * 1000;
  static constexpr int MaxRedirects = 5;

  std::string URL;
  std::string Port;  // port of direct connections when the URL names none
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPassword;  // all empty: no proxy
  std::string FileName;
  void* Owner = nullptr;
  std::uint64_t AffinityMask = 0;
  std::int32_t Timeout = DefaultTimeout;  // inactivity time-out in ms
  std::int32_t TimeLimit = DefaultTimeLimit;  // the whole request in ms, a trickling body included
  std::int64_t MaxSize = DefaultMaxSize;  // bytes of the document at most

  // Written on the worker; read by the hooks, which run while the worker waits for them.
  bool TimedOut = false, SocketError = false, Success = false;
  bool OverTime = false, TooLarge = false, RedirectRefused = false;
  std::string StatusText;
  std::int32_t Received = 0, Total = 0;
  std::int64_t ContentLength = -1;
  // The document; valid inside OnRequestDone.
  std::vector<std::uint8_t> Document;

  TNotify OnProgress, OnDocEnd, OnFinished;
  TRequestDone OnRequestDone;
  TStatus OnStatus;
  TLog OnLog;

  THTTPThread();
  ~THTTPThread() override;
  // Threads not yet freed, so that a caller can wait until detached ones have ended.
  static int LiveCount();

  // Ends the wait within one round; the request then reports as failed. An owner that goes away
  // calls Detach first, so the thread reports nothing.
  void Abort() { aborted_ = true; }
  bool Aborted() const { return aborted_; }
  // Clears the owner and every hook. Main thread only.
  void Detach();

  // The status line's reason phrase of the reply, empty before one came.
  const std::string& ReasonPhrase() const { return reason_; }

protected:
  void Execute() override;

private:
  friend struct THTTPTransfer;
  void Log(std::uint8_t Level, const std::string& Text) const;
  void Deliver(const TNotify& Hook);
  void Judge();

  std::atomic<bool> aborted_ = false;
  mutable std::mutex logLock_;  // OnLog is read on the worker and cleared by Detach
  std::string reason_;
  int statusCode_ = 0;
};

}  // namespace qv

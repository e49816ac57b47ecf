#pragma once
// TDownloader: a small queue of single-file downloads (TDOB jobs) beside the programme-data
// run, for the channel logos and the banners. At most ParallelLimit jobs run at once, each in
// its own THTTPThread. The queue starts paused. Main thread only; the threads' hooks arrive on
// the main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_thread.h"

namespace qv {

class TDownloader;

enum TJobState : std::uint8_t { jsWaiting = 0, jsStarted = 1, jsReceiving = 2, jsDone = 3, jsFailed = 4 };

class TDOB {
public:
  using TDone = std::function<void(TDownloader* Sender, TDOB* Job)>;

  std::string FileName;
  std::string BaseURL;
  std::uint8_t State = jsWaiting;
  THTTPThread* Thread = nullptr;
  std::int32_t Percent = 0;
  std::int32_t Received = 0, Total = 0;  // each clamped to 0..MaxJobBytes
  // The document when no target file was given.
  std::unique_ptr<std::vector<std::uint8_t>> Stream;
  std::string TargetFile;
  TDone OnDone;
  void* Channel = nullptr;  // the caller's, not owned
  std::int32_t Tag = 0;

  ~TDOB() { OnDone = nullptr; }
};

class TDownloader {
public:
  using TJobDone = std::function<void(TDownloader* Sender, TDOB* Job)>;
  using TIdle = std::function<void(TDownloader* Sender)>;

  static constexpr std::int32_t MaxJobBytes = 210000000;

  std::vector<std::unique_ptr<TDOB>> Jobs;
  std::int32_t Running = 0;
  std::int32_t ParallelLimit = 3;
  bool Paused = true;
  bool DropFailed = true;
  bool WorkPending = true;
  std::string StandardPort, ProxyHost, ProxyPort, ProxyUser, ProxyPassword;
  bool UseProxy = false;
  std::uint64_t AffinityMask = 0;
  // The inactivity time-out given to each thread.
  std::int32_t Timeout = THTTPThread::DefaultTimeout;
  THTTPThread::TLog OnLog;
  TJobDone OnJobDone;
  TIdle OnIdle;
  // Jobs per state (waiting, started, receiving, done, failed), recounted at every tick.
  std::array<std::int32_t, 5> StateCounts{};

  TDownloader() = default;
  ~TDownloader();
  TDownloader(const TDownloader&) = delete;
  TDownloader& operator=(const TDownloader&) = delete;

  // Appends a waiting job (TargetFile empty: keep the document in memory) and ticks. The queue
  // owns the job; OnDone, Channel and Tag may be set right after the call.
  TDOB* AddJob(const std::string& BaseURL, const std::string& FileName, const std::string& TargetFile);
  void Tick();
  void SetPaused(bool Paused);
  // Detaches and aborts every running job's thread; the job goes back to waiting.
  void AbortAll();

private:
  void StartJob(TDOB& Job);
  void JobFinished(TDOB& Job);
  void RequestDone(TDOB& Job, THTTPThread& Thread, bool Success);

  // Inside a job's done hooks: failed jobs stay until the hooks have returned.
  int hookDepth_ = 0;
};

}  // namespace qv

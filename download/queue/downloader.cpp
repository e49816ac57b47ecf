/*
 * Runs a list of download jobs, a few at a time. Tick starts waiting jobs while there are free
 * slots, drops failed ones and reports idleness. A started job's thread reports back through
 * hooks: RequestDone settles the job's state and stores the document, then JobFinished frees the
 * slot, tells the listeners and ticks again, which starts the next job. The hooks keep plain
 * pointers to the job and the queue, so threads are detached before either goes away.
 */
#include "download/queue/downloader.h"

#include <algorithm>
#include <cmath>

#include "foundation/files/path_utils.h"
#include "platform/core/diagnostics.h"
#include "platform/core/replace_file.h"

namespace qv {
namespace {

std::int32_t ClampBytes(std::int32_t value) { return std::clamp(value, 0, TDownloader::MaxJobBytes); }

}  // namespace

TDownloader::~TDownloader() {
  AbortAll();
  Jobs.clear();
}

TDOB* TDownloader::AddJob(const std::string& BaseURL, const std::string& FileName, const std::string& TargetFile) {
  auto job = std::make_unique<TDOB>();
  job->BaseURL = BaseURL;
  job->FileName = FileName;
  job->TargetFile = TargetFile;
  // The pointer stays valid while the list grows, since only the owning pointers move, not the
  // jobs.
  TDOB* added = job.get();
  Jobs.push_back(std::move(job));
  Tick();
  return added;
}

void TDownloader::Tick() {
  StateCounts.fill(0);
  for (auto& job : Jobs) {
    if (job->State == jsWaiting && Running < ParallelLimit && !Paused) StartJob(*job);
    if (job->State < StateCounts.size()) ++StateCounts[job->State];
  }
  // A done hook may add a job and so tick; dropping failed jobs then would free the very job the
  // hook was given.
  if (DropFailed && hookDepth_ == 0) {
    // Going backwards, the last job moved into the gap has already been looked at. Jobs A, failed,
    // B become A, B; with more jobs behind the gap their order can change.
    for (std::size_t i = Jobs.size(); i-- > 0;) {
      if (Jobs[i]->State != jsFailed) continue;
      if (i + 1 != Jobs.size()) Jobs[i] = std::move(Jobs.back());
      Jobs.pop_back();
    }
  }
  // Waiting jobs do not hold the report back. WorkPending is cleared before the hook runs, so a
  // tick from inside OnIdle does not report again; the next document that ends sets it anew.
  if (WorkPending && Running == 0 && StateCounts[jsStarted] == 0 && StateCounts[jsReceiving] == 0) {
    WorkPending = false;
    if (OnIdle) OnIdle(this);
  }
}

// Ending the pause starts nothing by itself; waiting jobs begin at the next tick.
void TDownloader::SetPaused(bool NewPaused) {
  Paused = NewPaused;
  if (Paused) AbortAll();
}

void TDownloader::AbortAll() {
  for (auto& job : Jobs) {
    if (job->Thread) {
      job->Thread->Detach();
      job->Thread->Abort();
      // The slot is given back here instead of in JobFinished. Finished and failed jobs keep their
      // state below.
      Running = std::max(0, Running - 1);
    }
    if (job->State == jsStarted || job->State == jsReceiving) job->State = jsWaiting;
    job->Thread = nullptr;
  }
}

void TDownloader::StartJob(TDOB& Job) {
  auto* thread = new THTTPThread;
  thread->AffinityMask = AffinityMask;
  thread->Owner = &Job;
  thread->FileName = Job.FileName;
  thread->URL = AddTrailingSlash(Job.BaseURL) + Job.FileName;
  thread->Port = StandardPort;
  thread->Timeout = Timeout;
  if (UseProxy) {
    thread->ProxyHost = ProxyHost;
    thread->ProxyPort = ProxyPort;
    thread->ProxyUser = ProxyUser;
    thread->ProxyPassword = ProxyPassword;
  }
  thread->OnLog = OnLog;
  TDOB* job = &Job;
  thread->OnProgress = [job](THTTPThread* sender) {
    job->Received = ClampBytes(sender->Received);
    job->Total = ClampBytes(sender->Total);
    // A total of 0 gives 0 percent instead of a division by zero; 1500 of 3000 gives 50.
    // Multiplying as a double matters, as 100 times MaxJobBytes does not fit 32 bits.
    job->Percent = job->Total >= 1 ? static_cast<std::int32_t>(std::lround(100.0 * job->Received / job->Total)) : 0;
    job->State = jsReceiving;
  };
  thread->OnDocEnd = [this, job](THTTPThread*) {
    job->Received = job->Total;
    job->Percent = 100;
    WorkPending = true;
  };
  thread->OnRequestDone = [this, job](THTTPThread* sender, bool success) { RequestDone(*job, *sender, success); };
  thread->OnStatus = [this](THTTPThread*, const std::string& text, bool) {
    if (OnLog) OnLog(LogError, text);
  };
  thread->OnFinished = [this, job](THTTPThread*) { JobFinished(*job); };
  // The job is fully marked as started before the thread runs, so no hook can meet old values.
  ++Running;
  Job.Thread = thread;
  Job.State = jsStarted;
  Job.Percent = Job.Received = Job.Total = 0;
  thread->Start();
}

void TDownloader::RequestDone(TDOB& Job, THTTPThread& Thread, bool Success) {
  if (!Success) {
    Job.State = jsFailed;
    return;
  }
  Job.State = jsDone;
  if (Job.TargetFile.empty()) {
    Job.Stream = std::make_unique<std::vector<std::uint8_t>>(Thread.Document);
    return;
  }
  // A document that cannot be stored is a failed job, so that its callers hear of it.
  if (const TReplaceResult result = ReplaceFile(Job.TargetFile, Thread.Document); !result.Replaced()) {
    Job.State = jsFailed;
    if (OnLog) OnLog(LogError, result.Error);
  }
}

// The slot is freed before the hooks, so a job added by one of them can start at once. hookDepth_
// is back down before the last tick, which may then drop this job if it failed.
void TDownloader::JobFinished(TDOB& Job) {
  Job.Thread = nullptr;
  Running = std::max(0, Running - 1);
  ++hookDepth_;
  if (Job.OnDone) Job.OnDone(this, &Job);
  if (OnJobDone) OnJobDone(this, &Job);
  --hookDepth_;
  Tick();
}

}  // namespace qv

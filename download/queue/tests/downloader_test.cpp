/*
 * Checks the download queue with real threads against a local data server that can delay or stall
 * its answers. Add queues a served file and counts its end in done_, whether it succeeded or
 * failed. Everything arrives through the message loop, so the tests pump until a condition holds
 * and then look at the queue's public state.
 */
#include "download/queue/downloader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "peers/dataserver/data_server.h"
#include "platform/core/messages.h"
#include "platform/core/tests/pump_until.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class DownloaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("qv-queue-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "out");
    for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"}) std::ofstream(folder_ / name) << std::string(3000, 'g');
  }
  void TearDown() override {
    // The order matters: destroying the queue aborts its threads, these are waited for, and only
    // then do the server and its files go.
    queue_.reset();
    PumpUntil([] { return THTTPThread::LiveCount() == 0; });
    server_.reset();
    fs::remove_all(folder_);
  }
  void Serve(peers::TDataServerOptions options = {}) {
    options.Folder = folder_.string();
    server_ = std::make_unique<peers::TDataServer>(options);
    ASSERT_TRUE(server_->Start());
  }
  TDOB* Add(const std::string& name, const std::string& target = {}) {
    TDOB* job = queue_->AddJob(server_->BaseUrl(), name, target);
    // Setting the hook after AddJob is early enough even if the job has started, because hooks
    // reach this thread only while it pumps messages.
    job->OnDone = [this](TDownloader*, TDOB*) { ++done_; };
    return job;
  }

  fs::path folder_;
  std::unique_ptr<peers::TDataServer> server_;
  std::unique_ptr<TDownloader> queue_ = std::make_unique<TDownloader>();
  int done_ = 0;
};

TEST_F(DownloaderTest, RunsAtMostTheLimitAndStartsTheNextWhenOneEnds) {
  peers::TDataServerOptions options;
  // The delay keeps the first jobs running long enough for the others to pile up behind them.
  options.DelayMs = 60;
  Serve(options);
  queue_->ParallelLimit = 2;
  queue_->SetPaused(false);
  for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"}) Add(name);
  // AddJob ticks, so two of the four jobs are running before any message is pumped and the third
  // waits.
  EXPECT_EQ(queue_->Running, 2);
  EXPECT_EQ(queue_->Jobs[2]->State, jsWaiting);
  PumpUntil([&] { return done_ == 4; });
  EXPECT_LE(server_->PeakParallel(), 2);
  for (const auto& job : queue_->Jobs) {
    EXPECT_EQ(job->State, jsDone);
    ASSERT_TRUE(job->Stream);
    EXPECT_EQ(job->Stream->size(), 3000u);
    EXPECT_EQ(job->Percent, 100);
  }
}

TEST_F(DownloaderTest, PausedQueueWaitsAndPausingSendsRunningJobsBack) {
  peers::TDataServerOptions options;
  // The answer for a.gif stalls on the way, which holds the job in the receiving state until the
  // queue is paused.
  options.StallAfter = 100;
  options.FaultPattern = "a.gif";
  Serve(options);
  TDOB* stalled = Add("a.gif");
  EXPECT_EQ(stalled->State, jsWaiting);
  queue_->SetPaused(false);
  // Lifting the pause does not start the job; this tick does.
  queue_->Tick();
  EXPECT_EQ(stalled->State, jsStarted);
  PumpUntil([&] { return stalled->State == jsReceiving; });
  queue_->SetPaused(true);
  EXPECT_EQ(stalled->State, jsWaiting);
  EXPECT_EQ(stalled->Thread, nullptr);
  EXPECT_EQ(queue_->Running, 0);
  queue_->SetPaused(false);
  queue_->Tick();
  EXPECT_EQ(stalled->State, jsStarted);
  // The job that was sent back asks the server for its file afresh, which makes two requests.
  PumpUntil([&] { return server_->RequestedPaths()["a.gif"] == 2; });
  EXPECT_EQ(server_->RequestedPaths()["a.gif"], 2);
}

TEST_F(DownloaderTest, TargetFileIsWrittenAndUnwritableTargetFailsTheJob) {
  Serve();
  queue_->SetPaused(false);
  const std::string target = (folder_ / "out" / "a.gif").string();
  TDOB* stored = Add("a.gif", target);
  PumpUntil([&] { return done_ == 1; });
  EXPECT_EQ(stored->State, jsDone);
  // A document written to its target is not kept in memory as well.
  EXPECT_EQ(stored->Stream, nullptr);
  EXPECT_EQ(ReadWholeFile(target).size(), 3000u);

  int failedSeen = 0;
  // The folder "missing" is never created, so the download succeeds but the file cannot be stored.
  TDOB* unwritable = Add("b.gif", (folder_ / "missing" / "b.gif").string());
  // Replaces the hook set by Add, so this job does not count in done_. It also shows that a failed
  // job still reaches its hook before it is dropped.
  unwritable->OnDone = [&](TDownloader*, TDOB* job) { failedSeen += job->State == jsFailed; };
  PumpUntil([&] { return failedSeen == 1 && queue_->Jobs.size() == 1; });
  EXPECT_EQ(queue_->Running, 0);
  ASSERT_EQ(queue_->Jobs.size(), 1u);  // the failed job is dropped
  EXPECT_EQ(queue_->Jobs[0].get(), stored);
}

TEST_F(DownloaderTest, IdleIsReportedOnceAfterABurst) {
  Serve();
  int idle = 0;
  queue_->OnIdle = [&](TDownloader*) { ++idle; };
  queue_->Tick();
  EXPECT_EQ(idle, 1);  // the queue starts with work pending
  queue_->SetPaused(false);
  // Three jobs fit the default limit, so all run together and Running first returns to 0 after the
  // last one.
  for (const char* name : {"a.gif", "b.gif", "c.gif"}) Add(name);
  PumpUntil([&] { return done_ == 3; });
  // Further ticks must not report again: one report came from the fresh queue, one from the burst.
  for (int i = 0; i < 5; ++i) queue_->Tick();
  EXPECT_EQ(idle, 2);
}

}  // namespace
}  // namespace qv

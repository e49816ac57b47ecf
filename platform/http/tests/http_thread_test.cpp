/*
 * Runs THTTPThread requests against a peers::TDataServer that serves a scratch folder, and checks
 * what the callbacks and the log report. A test picks the server's faults in TDataServerOptions,
 * Serve starts the server and returns its base URL, and Get runs one request to its end and
 * returns a TOutcome. Get waits for OnFinished and then for the live thread count to reach zero,
 * so the outcome is read when no callback can still change it. The last test drives its thread by
 * hand, because it has to detach and abort it midway.
 */
#include "platform/http/http_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "peers/dataserver/data_server.h"
#include "platform/core/messages.h"
#include "platform/core/tests/pump_until.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A copy of what one request reported, which outlives the thread object. The flags and Bytes are
// taken in OnRequestDone, while the counters and Log grow with each callback.
struct TOutcome {
  bool Success = false;
  bool TimedOut = false, SocketError = false, TooLarge = false, OverTime = false, RedirectRefused = false;
  std::string StatusText;
  std::size_t Bytes = 0;
  std::int32_t MostReceived = 0;
  int Progress = 0, DocEnds = 0, Statuses = 0;
  std::vector<std::string> Log;
};

// LiveCount is shared by the whole process, so a thread left over from one test would be counted
// in the next.
void WaitForThreadsToEnd() {
  PumpUntil([] { return THTTPThread::LiveCount() == 0; });
}

// Runs one request and blocks until its thread is gone. The callbacks capture locals of this
// function by reference, so it must not return before the thread has ended.
TOutcome Get(const std::string& url, std::int32_t timeout = THTTPThread::DefaultTimeout,
             const std::function<void(THTTPThread&)>& setUp = {}) {
  TOutcome outcome;
  bool finished = false;
  // There is no delete here or later: the thread object frees itself when it has ended, and the
  // pointer is not used after Start.
  auto* thread = new THTTPThread;
  thread->URL = url;
  thread->Timeout = timeout;
  // Runs before the callbacks are set and before Start, so a test can change limits such as
  // MaxSize while nothing reads them yet.
  if (setUp) setUp(*thread);
  thread->OnProgress = [&](THTTPThread* sender) {
    ++outcome.Progress;
    // Keeps the highest count seen, which lets a test check that reception never went past a bound
    // even if the request failed later.
    outcome.MostReceived = std::max(outcome.MostReceived, sender->Received);
  };
  thread->OnDocEnd = [&](THTTPThread*) { ++outcome.DocEnds; };
  thread->OnStatus = [&](THTTPThread*, const std::string&, bool) { ++outcome.Statuses; };
  // The sender's fields are copied inside the callback because the object is gone by the time Get
  // returns.
  thread->OnRequestDone = [&](THTTPThread* sender, bool success) {
    outcome.Success = success;
    outcome.TimedOut = sender->TimedOut;
    outcome.SocketError = sender->SocketError;
    outcome.TooLarge = sender->TooLarge;
    outcome.OverTime = sender->OverTime;
    outcome.RedirectRefused = sender->RedirectRefused;
    outcome.StatusText = sender->StatusText;
    outcome.Bytes = sender->Document.size();
  };
  thread->OnFinished = [&](THTTPThread*) { finished = true; };
  thread->OnLog = [&](std::uint8_t, const std::string& text) { outcome.Log.push_back(text); };
  thread->Start();
  PumpUntil([&] { return finished; });
  WaitForThreadsToEnd();
  return outcome;
}

class HttpThreadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    folder_ = fs::temp_directory_path() / ("qv-http-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    Write("vd00146371a.dat", std::string(40000, 'x'));
    Write("page404.htm", "<html>Error 404 - Not found</html>");
    // The 9 characters of "Error 404" and 491 spaces make 500 bytes, short enough that only the
    // wording decides.
    Write("only404.htm", "Error 404" + std::string(491, ' '));
    Write("german.htm", "<html>Seite nicht gefunden</html>");
    // The same German words as in the page before, stretched to 7033 bytes (26 + 7000 + 7), so
    // that only the length differs.
    Write("longgerman.htm", "<html>Seite nicht gefunden" + std::string(7000, ' ') + "</html>");
  }
  void TearDown() override {
    // The server goes first, so it no longer serves the folder when the files are removed.
    server_.reset();
    fs::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  // Each call replaces the server of the call before, so a URL from an earlier Serve is no longer
  // good. The folder is set here and overrides what the options held.
  std::string Serve(peers::TDataServerOptions options = {}) {
    options.Folder = folder_.string();
    server_ = std::make_unique<peers::TDataServer>(options);
    EXPECT_TRUE(server_->Start());
    return server_->BaseUrl();
  }

  fs::path folder_;
  std::unique_ptr<peers::TDataServer> server_;
};

TEST_F(HttpThreadTest, SuccessfulGetKeepsTheDocumentAndLogsOneLine) {
  const std::string url = Serve() + "vd00146371a.dat?ab=17";
  const TOutcome outcome = Get(url);
  EXPECT_TRUE(outcome.Success);
  EXPECT_EQ(outcome.Bytes, 40000u);
  EXPECT_GE(outcome.Progress, 2);  // the document begin and at least one block
  EXPECT_EQ(outcome.DocEnds, 1);
  // Comparing the whole list also proves that nothing else was logged, and that the query string
  // is part of the logged URL.
  EXPECT_EQ(outcome.Log, std::vector<std::string>{"get = " + url + " ok"});
}

TEST_F(HttpThreadTest, RepliesThatCountAsFailedOrNot) {
  const std::string base = Serve();
  struct Case {
    const char* name;
    bool success;
    const char* status;
  } cases[] = {
      {"missing.dat", false, "Not Found"},
      {"page404.htm", false, ""},
      {"only404.htm", true, ""},  // "Error 404" without "Not found"
      {"german.htm", false, ""},
      {"longgerman.htm", true, ""},  // too long to be taken for an error page
  };
  for (const Case& c : cases) {
    const TOutcome outcome = Get(base + c.name);
    EXPECT_EQ(outcome.Success, c.success) << c.name;
    // An empty status in the table means that the text is not checked, not that it must be empty.
    if (*c.status) {
      EXPECT_EQ(outcome.StatusText, c.status) << c.name;
    }
  }
}

TEST_F(HttpThreadTest, ServerErrorAndMissingLengthFail) {
  peers::TDataServerOptions options;
  options.Status = 500;
  TOutcome outcome = Get(Serve(options) + "vd00146371a.dat");
  EXPECT_FALSE(outcome.Success);
  EXPECT_EQ(outcome.StatusText, "Internal Server Error");

  options = {};
  // Without a declared length the end of the body cannot be told from a broken connection. The
  // request therefore counts as failed although all 40000 bytes arrived.
  options.NoLength = true;
  const std::string url = Serve(options) + "vd00146371a.dat";
  outcome = Get(url);
  EXPECT_FALSE(outcome.Success);
  EXPECT_EQ(outcome.Bytes, 40000u);
  EXPECT_EQ(outcome.Log.back(), url + " not found");
}

TEST_F(HttpThreadTest, StallAfterSomeBlocksTimesOut) {
  peers::TDataServerOptions options;
  // Half of the 40000 bytes are sent before the server goes quiet, so there is progress first and
  // a time-out after it.
  options.StallAfter = 20000;
  const std::string url = Serve(options) + "vd00146371a.dat";
  // Long enough that a loaded machine still gets the first blocks through before the stall.
  const TOutcome outcome = Get(url, 3000);
  EXPECT_FALSE(outcome.Success);
  EXPECT_TRUE(outcome.TimedOut);
  EXPECT_GT(outcome.Progress, 1);
  // The log gives the limit in whole seconds: 3000 ms become "3sec".
  EXPECT_EQ(outcome.Log.front(), "get = " + url + " timeout (3sec)");
}

TEST_F(HttpThreadTest, DroppedAndRefusedConnectionsAreSocketErrors) {
  peers::TDataServerOptions options;
  // The connection closes after 1000 of 40000 bytes, so this error comes in the middle of a body.
  // The second half of the test fails while connecting.
  options.DropAfter = 1000;
  TOutcome outcome = Get(Serve(options) + "vd00146371a.dat");
  EXPECT_FALSE(outcome.Success);
  EXPECT_TRUE(outcome.SocketError);
  EXPECT_EQ(outcome.Statuses, 1);

  // The port is read before the server goes. Once it is gone nobody listens there, and the
  // connection is refused.
  const int port = server_->Port();
  server_.reset();
  outcome = Get("http://127.0.0.1:" + std::to_string(port) + "/vd00146371a.dat");
  EXPECT_FALSE(outcome.Success);
  EXPECT_TRUE(outcome.SocketError);
  EXPECT_FALSE(outcome.StatusText.empty());
}

// A redirect is followed only on the request's own host over http or https, a few times; its
// body is never taken for the document.
TEST_F(HttpThreadTest, RedirectsAreFollowedOnlyToTheSameHostAndAFewTimes) {
  // A second server that would hand out the very same file, so the redirect to it can fail only
  // because it was refused.
  peers::TDataServer elsewhere({.Folder = folder_.string()});
  ASSERT_TRUE(elsewhere.Start());
  const std::string other = "http://localhost:" + std::to_string(elsewhere.Port()) + "/vd00146371a.dat";
  struct Case {
    const char* name;
    std::string location;
    bool success;
  } cases[] = {
      {"same host", "/vd00146371a.dat", true},
      {"another host", other, false},
      {"local file", "file:///etc/passwd", false},
      {"gopher", "gopher://127.0.0.1/1", false},
      {"no target", "", false},
      {"loop", "/moved.dat", false},
  };
  // These 3000 bytes are the body of the redirect itself. If they were taken for the document,
  // Bytes would be 3000 instead of 0 or 40000.
  Write("moved.dat", std::string(3000, 'm'));
  for (const Case& c : cases) {
    peers::TDataServerOptions options;
    // The redirect applies to this name only; the target file on the same server is served as
    // usual, which the first case relies on.
    options.FaultPattern = "moved.dat";
    options.Status = 302;
    options.Location = c.location;
    const TOutcome outcome = Get(Serve(options) + "moved.dat");
    EXPECT_EQ(outcome.Success, c.success) << c.name;
    EXPECT_EQ(outcome.RedirectRefused, !c.success) << c.name;
    EXPECT_EQ(outcome.Bytes, c.success ? 40000u : 0u) << c.name;
    if (c.name == std::string("loop")) {
      // The first request and each followed redirect ask for the same path, which makes
      // MaxRedirects + 1 before the thread gives up.
      EXPECT_EQ(server_->RequestedPaths()["moved.dat"], THTTPThread::MaxRedirects + 1);
    }
  }
  // The foreign server saw no request at all: the target is judged before anything is sent to it.
  EXPECT_TRUE(elsewhere.RequestedPaths().empty());
}

TEST_F(HttpThreadTest, OnlyHttpAndHttpsAreSpoken) {
  // The file exists and can be read, so the file URL below cannot fail merely for want of a file.
  Write("passwd", "root:x:0:0");
  for (const std::string& url : {"file://" + (folder_ / "passwd").string(), std::string("gopher://127.0.0.1:1/1"),
                                std::string("ftp://127.0.0.1:1/x")}) {
    const TOutcome outcome = Get(url);
    EXPECT_FALSE(outcome.Success) << url;
    EXPECT_EQ(outcome.Bytes, 0u) << url;
  }
}

// A body beyond the bound fails as soon as it passes it, declared or not, and a body that
// trickles for ever ends at the time limit.
TEST_F(HttpThreadTest, OversizedEndlessAndTricklingBodiesFailWithBoundedMemory) {
  TOutcome outcome = Get(Serve() + "vd00146371a.dat", THTTPThread::DefaultTimeout,
                         [](THTTPThread& thread) { thread.MaxSize = 1000; });
  EXPECT_FALSE(outcome.Success);
  EXPECT_TRUE(outcome.TooLarge);
  EXPECT_FALSE(outcome.SocketError);
  EXPECT_EQ(outcome.MostReceived, 0);  // refused on its Content-Length, before the body

  peers::TDataServerOptions endless;
  endless.Endless = true;
  // The server never ends this body, so the bound of 1 << 20 bytes has to be noticed while data is
  // coming in.
  outcome = Get(Serve(endless) + "vd00146371a.dat", THTTPThread::DefaultTimeout,
                [](THTTPThread& thread) { thread.MaxSize = 1 << 20; });
  EXPECT_FALSE(outcome.Success);
  EXPECT_TRUE(outcome.TooLarge);
  EXPECT_LE(outcome.MostReceived, 1 << 20);
  // What had been collected up to the bound is dropped and not left as a partial document.
  EXPECT_EQ(outcome.Bytes, 0u);

  // Endless stays set, and now the data comes in small steps. Because something keeps arriving,
  // the time-out for silence does not strike and only TimeLimit can end the request.
  endless.TrickleMs = 20;
  const std::string url = Serve(endless) + "vd00146371a.dat";
  const auto started = std::chrono::steady_clock::now();
  outcome = Get(url, THTTPThread::DefaultTimeout, [](THTTPThread& thread) { thread.TimeLimit = 1500; });
  // The limit is 1.5 seconds; the wide margin leaves room for a slow machine and still catches a
  // request that never ends.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  EXPECT_FALSE(outcome.Success);
  EXPECT_TRUE(outcome.OverTime);
  EXPECT_FALSE(outcome.TimedOut);
  // 1500 ms are logged as 1 second, since the fraction is cut off.
  EXPECT_NE(std::find(outcome.Log.begin(), outcome.Log.end(), "get = " + url + " time limit (1sec)"), outcome.Log.end());
}

TEST_F(HttpThreadTest, DetachedAbortedThreadReportsNothingAndFreesItself) {
  peers::TDataServerOptions options;
  // The server sends no part of the body, so the request is still waiting when it is aborted.
  options.StallAfter = 0;
  const std::string url = Serve(options) + "vd00146371a.dat";
  bool called = false;
  auto* thread = new THTTPThread;
  thread->URL = url;
  thread->OnProgress = [&](THTTPThread*) { called = true; };
  thread->OnRequestDone = [&](THTTPThread*, bool) { called = true; };
  thread->OnFinished = [&](THTTPThread*) { called = true; };
  thread->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Detaching comes before aborting, so the end that the abort brings about already finds nobody
  // to report to.
  thread->Detach();
  thread->Abort();
  // Waiting for the thread's end before looking at the flag gives a late callback the chance to
  // show itself.
  WaitForThreadsToEnd();
  EXPECT_EQ(THTTPThread::LiveCount(), 0);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace qv

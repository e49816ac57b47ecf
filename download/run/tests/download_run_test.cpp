/*
 * Runs whole downloads against data servers on the loopback address and checks what they leave
 * behind: stored files, log lines, the user's counters and the fields of the run. A test usually
 * serves a folder, enters that server in the brand pack and runs in the background; faults come
 * from the server's options, limited to the paths that match a pattern. Where a run needs its own
 * limits or a view, MakeRun comes before the start. Tests that stop a run or click its button wait
 * for its states with PumpUntil instead.
 */
#include "download/run/download_run.h"

#include <gtest/gtest.h>

#include "download/run/tests/loopback_fixture.h"
#include "foundation/files/global_paths.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"

namespace qv::testing {
namespace {

// Kind k is bit k of ReceivedKinds, so kind 3 tests the value 8.
bool HasKind(const TDownloadRun& run, std::uint8_t kind) { return (run.ReceivedKinds >> kind) & 1; }

TEST_F(LoopbackRun, FirstDownloadFillsTheDataFoldersAndTheCacheShowsTheBroadcasts) {
  const std::string pack = Path("pack.txt");
  std::ofstream(pack) << "[server]\nName=Demo\nNumber=1\nMask=http://127.0.0.1:1/\nWeights=1\n";
  peers::TDataServer& server = Serve("srv");
  // Written into the served folder before the index is made, so that the index lists the pack
  // beside the day files.
  RunQvdata({"make-brandpack", pack, Path("srv/data/bps0002_" + std::to_string(today_) + ".dat")});
  RunQvdata({"make-index", Path("srv/data"), Path("srv/data/dir_410.dat")});
  AddServer(server, 1);

  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  EXPECT_TRUE(run.IndexReceived);
  EXPECT_TRUE(run.DataComplete);
  EXPECT_TRUE(run.RunCompleted);
  EXPECT_TRUE(HasKind(run, FileKindDay));
  EXPECT_TRUE(HasKind(run, FileKindBrandPack));
  // The one file more than the day files is the brand pack.
  EXPECT_EQ(run.PlannedFiles, static_cast<int>(listing_.DayFiles.size()) + 1);
  EXPECT_EQ(run.FinishedFiles, run.PlannedFiles);
  EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  for (const std::string& file : listing_.DayFiles)
    EXPECT_EQ(ReadWholeFile(Path("local/TVData/" + fs::path(file).filename().string())), ReadWholeFile(file));
  EXPECT_EQ(LocalFiles("local/Brand"), std::vector<std::string>{"bps0002_" + std::to_string(today_) + ".dat"});
  EXPECT_EQ(requester_.Closings, 1);
  EXPECT_EQ(user_.DownloadCounter29, 1);
  EXPECT_EQ(server.RequestedPaths()["data/dir_410.dat"], 1);

  // The day-file cache reads what the run stored.
  TempFolder registry;
  // The cache gets a registry of its own in a temporary folder. The variable and the global key
  // are reset at the end, because later tests in the same process would see them too.
  setenv("QUORVANE_REGISTRY_ROOT", registry.Path().c_str(), 1);
  GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
  auto socket = std::make_unique<TVDSocket>();
  socket->SetDataFolder(inventory_.DataFolder);
  socket->Activate();
  TVD client;
  socket->RegisterClient(&client);
  client.RequestData(&channels_.GetGroupedChannels(), today_, today_ + 3);
  // InUpdate is read under the cache lock, and the broadcasts are counted only once the update is
  // over.
  EXPECT_TRUE(PumpUntil([&] {
    TCriticalSectionGuard guard(CacheLock());
    return !client.InUpdate;
  }));
  EXPECT_EQ(client.GetCount(), listing_.Broadcasts);
  // Done while both objects are alive, so that the socket is not left with a pointer to a client
  // that is gone.
  socket->UnregisterClient(&client);
  TVDSocket::Destroy(socket);
  GlobalRegistryKey.clear();
  unsetenv("QUORVANE_REGISTRY_ROOT");
}

// The grouped channels are the wanted ones; before any group exists, the whole line-up is.
TEST_F(LoopbackRun, TheWantedChannelsAreTheGroupedOnesOrWithoutGroupsTheLineUp) {
  struct Case {
    std::vector<std::string> groups;
    std::vector<int> wanted;
  };
  for (const Case& c : {Case{{"group=[Zwei]=1;3;"}, {1, 3}}, Case{{}, {1, 2, 3, 4}}}) {
    channels_.LoadGroups(c.groups);
    TDownloadRun& run = MakeRun();
    run.SetWantedFiles();
    // The number of groups is printed to tell which of the two cases failed.
    EXPECT_EQ(inventory_.WantedNumbers, std::vector<std::int32_t>(c.wanted.begin(), c.wanted.end()))
        << c.groups.size();
    EXPECT_EQ(inventory_.LastWantedDay - inventory_.FirstWantedDay, user_.DownloadDays);
  }
}

TEST_F(LoopbackRun, AServerWithoutIndexFilesFailsOverToTheNext) {
  peers::TDataServerOptions broken;
  broken.Status = 500;
  peers::TDataServer& first = Serve("srv1", broken);
  peers::TDataServer& second = Serve("srv2");
  // With weights 5 and 1 the total is 7, and every number but 6 picks the first server. Once that
  // is marked as tried the total is 2, and either number picks the second: 1 by its weight, 2 as
  // the first untried.
  AddServer(first, 5);
  AddServer(second, 1);

  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  EXPECT_TRUE(run.DataComplete);
  EXPECT_EQ(run.CurrentServer->ListIndex, 1);
  EXPECT_EQ(user_.DownloadCounter28, 1);
  // The failed index is not asked for again; the run goes straight to the other server.
  EXPECT_EQ(first.RequestedPaths()["data/dir_410.dat"], 1);
  EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  EXPECT_NE(LogText().find("no server lists found."), std::string::npos);
  // A run that gets its data from the second server does not count as failed.
  EXPECT_EQ(failedRuns_, 0);
}

TEST_F(LoopbackRun, NoServerReachedEndsQuietlyAndCountsTheFailedRun) {
  peers::TDataServerOptions broken;
  broken.Status = 404;
  AddServer(Serve("srv", broken), 1);
  TFakeView view;
  // Quiet means that the view stays hidden and the failure is only counted.
  MakeRun(&view).QuietOnFailure = true;
  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsNoServer);
  EXPECT_FALSE(run.IndexReceived);
  EXPECT_EQ(failedRuns_, 1);
  EXPECT_FALSE(view.Visible);

  // Not quiet: a hidden run that reached no server shows itself instead.
  run_.reset();
  start_.Closings = 0;
  MakeRun(&view);
  // Started directly and awaited by its state, since this run sends no closing message to wait
  // for.
  request_.Background = true;
  run_->StartDownloadRun(false, &request_);
  EXPECT_TRUE(PumpUntil([&] { return run_->State == dsNoServer; }));
  EXPECT_TRUE(view.Visible);
  EXPECT_EQ(start_.Closings, 0);
}

TEST_F(LoopbackRun, DataTransfersRunAtMostTheParallelLimitAtOnce) {
  peers::TDataServerOptions slow;
  // The delay keeps answers open long enough for requests to overlap; without it the peak could
  // stay at 1 whatever the limit.
  slow.DelayMs = 100;
  // Matches names that begin with v or n followed by d or g, so the index, dir_410.dat, is
  // answered without delay.
  slow.FaultPattern = "data/[vn][dg]*";
  for (const int limit : {3, 2}) {
    SCOPED_TRACE(limit);
    // Each round starts with an empty folder, because files stored by the round before would no
    // longer be needed and too few transfers would run.
    fs::remove_all(Path("local/TVData"));
    fs::create_directories(Path("local/TVData"));
    servers_.clear();
    brandpack_.Servers.clear();
    fs::remove_all(Path("srv"));
    peers::TDataServer& server = Serve("srv", slow);
    AddServer(server, 1);
    start_.Closings = 0;
    MakeRun().ParallelLimit = limit;
    TDownloadRun& run = RunInBackground();
    EXPECT_TRUE(run.DataComplete);
    // The limit is a ceiling; a loaded machine may not always fill it, but transfers do overlap.
    EXPECT_LE(server.PeakParallel(), limit);
    EXPECT_GE(server.PeakParallel(), 2);
    EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  }
}

TEST_F(LoopbackRun, StalledTransferTimesOutAndTheOthersAreStored) {
  peers::TDataServerOptions stall;
  // The server falls silent after 100 bytes of each matching file, so only the timeout can end
  // these transfers.
  stall.StallAfter = 100;
  stall.FaultPattern = "data/vd001*";
  AddServer(Serve("srv", stall), 1);
  // Long enough that no healthy transfer times out on a loaded machine.
  MakeRun().TransferTimeout = 3000;
  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  EXPECT_FALSE(run.DataComplete) << "three files are missing";
  EXPECT_EQ(run.MissedFiles, 3);
  // A file that timed out counts as finished as well as missed; finished means dealt with, not
  // stored.
  EXPECT_EQ(run.FinishedFiles, run.PlannedFiles);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  for (const std::string& name : LocalFiles("local/TVData")) EXPECT_NE(name.rfind("vd001", 0), 0u) << name;
  EXPECT_EQ(LocalFiles("local/TVData").size(), listing_.DayFiles.size() - 3);
  EXPECT_NE(LogText().find("timeout (3sec)"), std::string::npos);
}

// A dropped connection, like a name the client cannot request, is a transfer error; the files
// still waiting are fetched all the same, and the run, not complete, leaves the failed ones to
// the next.
TEST_F(LoopbackRun, DroppedConnectionsLeaveOutTheirFilesAndTheOthersAreStored) {
  peers::TDataServerOptions drop;
  drop.DropAfter = 100;
  drop.FaultPattern = "data/vd002*";
  // The extra name is put in the index without being a day file. Its blank passes IsPlainFileName,
  // which refuses only characters below 0x20, so the transfer is planned and fails when it is
  // requested.
  peers::TDataServer& server = Serve("srv", drop, {"vd001" + std::to_string(today_) + "a x.dat"});
  AddServer(server, 1);
  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  EXPECT_FALSE(run.RunCompleted);
  EXPECT_FALSE(run.DataComplete);
  std::vector<std::string> expected;
  for (const std::string& name : MadeDayFiles())
    if (name.rfind("vd002", 0) != 0) expected.push_back(name);
  // Makes sure the prefix left out exactly the three faulty files; had it matched none, the
  // comparison below would mean something else.
  ASSERT_EQ(expected.size(), MadeDayFiles().size() - 3);
  EXPECT_EQ(LocalFiles("local/TVData"), expected);
  // Exactly one request each, for the dropped files too: a failed transfer is not repeated within
  // the run.
  for (const std::string& name : MadeDayFiles()) EXPECT_EQ(server.RequestedPaths()["data/" + name], 1) << name;
  // The one file more is the name with the blank.
  EXPECT_EQ(run.PlannedFiles, static_cast<int>(MadeDayFiles().size()) + 1);
  EXPECT_EQ(run.FinishedFiles, run.PlannedFiles);
}

TEST_F(LoopbackRun, FileNamesThatAreNoPlainNamesAreNeitherFetchedNorStored) {
  const std::string today = std::to_string(today_);
  // The first two names are refused for their double dots, the third for its slash alone.
  peers::TDataServer& server =
      Serve("srv", {}, {"../../vd001" + today + "b.dat", "..\\vd002" + today + "b.dat", "sub/vd003" + today + "b.dat"});
  AddServer(server, 1);
  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  // Refused names never enter PlannedFiles, so leaving them out does not make the run incomplete.
  EXPECT_TRUE(run.DataComplete);
  EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  // From local/TVData, two steps up lead to the test's root folder and one step up to local. The
  // file may turn up in neither.
  EXPECT_FALSE(fs::exists(Path("vd001" + today + "b.dat")));
  EXPECT_FALSE(fs::exists(Path("local/vd001" + today + "b.dat")));
  for (const auto& [path, count] : server.RequestedPaths()) EXPECT_EQ(path.find("b.dat"), std::string::npos) << path;
  EXPECT_NE(LogText().find("file name refused: ../../vd001" + today + "b.dat"), std::string::npos);
}

TEST_F(LoopbackRun, DamagedBrandPackIsNotStored) {
  const std::string name = "bps0002_" + std::to_string(today_) + ".dat";
  peers::TDataServer& server = Serve("srv");
  std::ofstream(Path("srv/data/" + name)) << "not a brand pack";
  // The index is made again after the damaged pack is in the folder; otherwise the run would not
  // learn of it.
  RunQvdata({"make-index", Path("srv/data"), Path("srv/data/dir_410.dat")});
  AddServer(server, 1);
  TDownloadRun& run = RunInBackground();
  // The pack did arrive and is refused only when it is to be stored, so the data still counts as
  // complete.
  EXPECT_TRUE(run.DataComplete);
  EXPECT_TRUE(LocalFiles("local/Brand").empty());
  EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  EXPECT_NE(LogText().find("Setupdownload failed, CRC error " + name), std::string::npos);
}

TEST_F(LoopbackRun, StoppedRunEndsAndTheWindowCanRunAgain) {
  peers::TDataServerOptions stall;
  stall.StallAfter = 10;
  stall.FaultPattern = "data/vd001*";
  AddServer(Serve("srv", stall), 1);
  TFakeView view;
  TDownloadRun& run = MakeRun(&view);
  // Long enough that the stalled transfers are still running when StopRun is called, instead of
  // ending by their own timeout.
  run.TransferTimeout = 20000;
  request_.Background = true;
  run.StartDownloadRun(false, &request_);
  // Asserted, because stopping proves nothing unless a transfer is active at that moment.
  ASSERT_TRUE(PumpUntil([&] { return run.State == dsDataPhase && run.ActiveTransfers > 0; }));
  view.Visible = true;
  run.StopRun();
  EXPECT_EQ(run.State, dsFinished);
  EXPECT_EQ(run.ActiveTransfers, 0);
  EXPECT_EQ(start_.Closings, 0);  // a visible window stays open in state 10

  // Short again, so that the second round gets past the stalled files and ends by itself.
  run.TransferTimeout = 3000;
  // The first click takes the finished run back to dsReady, which clears the Tried marks; the
  // second starts a new round with the same server.
  run.GoStopClick();
  EXPECT_EQ(run.State, dsReady);
  run.GoStopClick();
  ASSERT_TRUE(PumpUntil([&] { return run.State == dsFinished; }));
  EXPECT_FALSE(run.DataComplete);
  EXPECT_EQ(run.MissedFiles, 3);
  EXPECT_EQ(LocalFiles("local/TVData").size(), listing_.DayFiles.size() - 3);

  run.StopAndClose();
  // The closing message arrives only while messages are pumped. The check that follows reports the
  // count if it never comes.
  PumpUntil([&] { return start_.Closings == 1; });
  EXPECT_EQ(start_.Closings, 1);
}

TEST_F(LoopbackRun, IndexMessageAndNewerVersionReachTheUser) {
  peers::TDataServer& server = Serve("srv");
  // Replaces the served index with one that carries a message and a version beside the names.
  RunQvdata({"make-index", "--message", "Neue Sender", "--version", "4.5", Path("srv/names.txt"),
             Path("srv/data/dir_410.dat")});
  AddServer(server, 1);
  TFakeView view;
  MakeRun(&view);
  RunInBackground();
  EXPECT_EQ(view.Messages, std::vector<std::string>{"T114010602: Neue Sender"});
  // The notice depends on 4.5 being higher than the program version the fixture sets and on no
  // notice within the last 7 days.
  EXPECT_EQ(run_->NewVersionText, "4.5");
  EXPECT_EQ(start_.VersionNotices, 1);
  EXPECT_GT(user_.LastVersionNotice, 0);
}

TEST_F(LoopbackRun, IndexRequestsCarryTheCacheBusterBehindAProxyAndDataRequestsDoNot) {
  peers::TDataServer& server = Serve("srv");
  AddServer(server, 1);
  user_.ProxyEnabled = true;  // without a proxy host the requests still go direct
  user_.ProxyOption = 1;
  TDownloadRun& run = RunInBackground();
  // Asserted, since the number is cut out behind these four characters and std::stoi would throw
  // on anything else.
  ASSERT_EQ(run.CacheBuster.rfind("?ab=", 0), 0u);
  const int number = std::stoi(run.CacheBuster.substr(4));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 999);
  const std::string log = LogText();
  // The log writes addresses in lower case, so the expected one is lowered to match.
  const std::string base = LowerCaseAscii(server.BaseUrl() + "data/");
  EXPECT_NE(log.find("get = " + base + "dir_410.dat" + run.CacheBuster + " ok"), std::string::npos);
  EXPECT_NE(log.find("get = " + base + fs::path(listing_.DayFiles[0]).filename().string() + " ok"), std::string::npos);
  // The name before the extension, dir_410, has 7 characters, so the first address in the log with
  // the suffix behind .dat must be that of the index. A data request carrying it earlier would
  // shift the position.
  EXPECT_EQ(log.find(".dat?ab"), log.find("dir_410.dat?ab") + 7);
}

}  // namespace
}  // namespace qv::testing

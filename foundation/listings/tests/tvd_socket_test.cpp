/*
 * Checks the shared day file cache together with its clients, on real files in a temporary folder.
 * A client's request is turned into file entries; cached ones are served at once, the others go to
 * the loader and come back through the main thread's message loop. Tests must therefore pump
 * messages before they expect a result. State that other threads may change is read under
 * CacheLock. Folder changes are either reported by the watcher or forced with FolderChanged.
 */
#include "foundation/listings/tvd_socket.h"

#include "foundation/listings/channel.h"
#include "foundation/files/global_paths.h"
#include "foundation/listings/tests/day_files.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/clock.h"
#include "platform/core/process_affinity.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/core/tests/pump_until.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int Channel = 42;
// Handed to the cache's constructor; the timing tests express their waits as multiples of this
// round.
constexpr int RoundMs = 100;

// Pumps for the whole span, whereas PumpUntil stops as soon as its condition holds. This is how
// tests show that a message does not arrive.
void PumpFor(milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    WaitMessage(5);
    ProcessMessages();
  }
}

// A cache client that counts its update and source-changed events.
struct TClient {
  // The handlers capture this, so a client must stay at its address once it is built.
  TClient() {
    data.OnBeginUpdate = [this](TVD*) { ++begun; };
    data.OnEndUpdate = [this](TVD*) { ++ended; };
    data.OnSourceChanged = [this](TVD*) { ++sourceChanged; };
  }
  TVD data;
  int begun = 0, ended = 0, sourceChanged = 0;
};

// A window of the test thread that notes the cache's messages and a client's clear messages.
class TListener {
public:
  TListener()
      : handle(AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM) {
          // The parameter is 1 when loading begins and 0 when it ends, so a request that has to
          // load leaves the pair 1, 0.
          if (msg == WM_QV_DATALOADING) loading.push_back(static_cast<int>(wParam));
          if (msg == WM_QV_FILESCHANGED) ++filesChanged;
          if (msg == WM_QV_TVDCLEARED) ++cleared;
          return LRESULT{0};
        })) {}
  ~TListener() { DeallocateHWnd(handle); }

  const HWND handle;
  std::vector<int> loading;
  int filesChanged = 0;
  int cleared = 0;
};

// The user's affinity setting keeps the test program on all its processors.
class TUserRegistry {
public:
  TUserRegistry() {
    // Points the registry at a temporary folder, so the tests neither read nor change real
    // settings.
    env_.Set("QUORVANE_REGISTRY_ROOT", root_.Path());
    GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
  }
  ~TUserRegistry() { GlobalRegistryKey.clear(); }
  void SetAffinity(std::int32_t mask) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    registry.OpenKey(GlobalRegistryKey, true);
    registry.WriteInteger("ProcessAffinity", mask);
  }

private:
  TempFolder root_;
  ScopedEnvironment env_;
};

class TVDSocketTest : public testing::Test {
protected:
  TVDSocketTest() {
    // Must come before the cache is built: without the setting its constructor limits the process
    // to the first processor, which would hide races between threads.
    registry.SetAffinity(static_cast<std::int32_t>(GetProcessAffinityMask()));
    socket = std::make_unique<TVDSocket>(RoundMs);
    socket->RegisterWindow(listener.handle);
    socket->SetDataFolder(folder.Path());
    client.data.RegisterWindow(listener.handle);
    socket->RegisterClient(&client.data);
  }
  ~TVDSocketTest() override {
    // Loops over a copy, since unregistering changes the client list. Destroy refuses to work
    // while a client is still registered.
    for (auto* registered : std::vector(socket->Clients())) socket->UnregisterClient(registered);
    TVDSocket::Destroy(socket);
  }

  // Another client, registered; it lives as long as the fixture.
  TClient& AddClient() {
    TClient& added = others.emplace_back();
    socket->RegisterClient(&added.data);
    return added;
  }
  std::string PathOf(const std::string& name) const { return folder.Path() + "/" + name; }
  // A file of one broadcast per day it covers, starting at 20:00.
  void WriteFile(const std::string& name, int firstDay, int days = 1, int channel = Channel) {
    std::vector<std::unique_ptr<TTVDat>> records;
    for (int day = firstDay; day < firstDay + days; ++day)
      records.push_back(test::Broadcast(channel, day + 20.0 / 24, name));
    test::WriteDayFile(PathOf(name), test::Content(records));
  }
  // The first argument of RequestChannelData is a Kanum; 0 means that the channel number is used
  // instead.
  void Request(TClient& who, TDateTime start, TDateTime stop, int channel = Channel) {
    who.data.RequestChannelData(0, channel, start, stop);
  }
  bool Complete(const TClient& who) {
    // The flag is read under the lock because other threads work on the same client. Pumping is
    // needed as well, since loaded entries are handed back on this thread.
    return PumpUntil([&] {
      TCriticalSectionGuard guard(CacheLock());
      return !who.data.InUpdate;
    });
  }

  TUserRegistry registry;
  TempFolder folder;
  TListener listener;
  TClient client;
  // A deque does not move its elements when it grows at the end, so the pointers held by the cache
  // and by the handlers stay valid.
  std::deque<TClient> others;
  std::unique_ptr<TVDSocket> socket;
};

// The files cover days 46368 to 46374 and 46375 to 46381. The ten requested days touch both, so
// two requests are counted, not ten. Whole files are served without clipping, hence 7 + 7 = 14
// records.
TEST_F(TVDSocketTest, SevenDayFilesServeTheirDaysAndTenDaysAskForEachFileOnce) {
  WriteFile(MakeNgFileName(Channel, 46368, 0), 46368, 7);
  WriteFile(MakeNgFileName(Channel, 46375, 0), 46375, 7);
  socket->Activate();

  int index = -1;
  const auto* entry = socket->FindEntry(Channel, nullptr, index, 46370.5);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->FileName, "ng0004246368a.dat");
  EXPECT_EQ(socket->GetDataDay(&client.data, true), 46368);
  EXPECT_EQ(socket->GetDataDay(&client.data, false), 46381);

  Request(client, 46370, 46379.5);
  EXPECT_EQ(socket->RequestsAll, 2);
  EXPECT_EQ(socket->RequestsLoaded, 2);
  ASSERT_TRUE(Complete(client));
  EXPECT_EQ(client.data.Records.size(), 14u);
  EXPECT_EQ(client.data.LoadedFiles.size(), 2u);
  EXPECT_TRUE(client.data.PendingFiles.empty());
  ASSERT_TRUE(PumpUntil([&] { return listener.loading.size() == 2; }));
  EXPECT_THAT(listener.loading, testing::ElementsAre(1, 0));
}

TEST_F(TVDSocketTest, FullyCachedRequestCompletesBeforeItReturnsWithoutLoadingMessage) {
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  Request(client, 46370, 46370.9);
  ASSERT_TRUE(Complete(client));
  ASSERT_TRUE(PumpUntil([&] { return listener.loading.size() == 2; }));

  TClient& second = AddClient();
  Request(second, 46370, 46370.9);
  EXPECT_FALSE(second.data.InUpdate);
  EXPECT_EQ(second.ended, 1);
  ASSERT_EQ(second.data.Records.size(), 1u);
  // Both clients hold pointers to the same record, so a cached file is not copied for each client.
  EXPECT_EQ(second.data.Records[0], client.data.Records[0]) << "one file, shared by both clients";
  EXPECT_EQ(socket->RequestsCached, 1);
  // Leaves time for a stray loading message; the count must stay at the two from the first
  // request.
  PumpFor(milliseconds(50));
  EXPECT_EQ(listener.loading.size(), 2u);
}

TEST_F(TVDSocketTest, RequestsThatFindNothingCompleteAtOnce) {
  // A seven-day file off the seven-day grid is listed but never found.
  WriteFile(MakeNgFileName(Channel, 46370, 0), 46370, 7);
  socket->Activate();
  ASSERT_EQ(socket->WeekFiles().size(), 1u);
  Request(client, 46368, 46382);
  EXPECT_FALSE(client.data.InUpdate);
  // A KANUM id the map does not know looks for channel 0.
  client.data.RequestChannelData(777, 0, 46370, 46371);
  EXPECT_FALSE(client.data.InUpdate);
  EXPECT_EQ(socket->RequestsAll, 0);
  EXPECT_TRUE(client.data.Records.empty());
}

TEST_F(TVDSocketTest, AllDataWalksOnlyTheDaysTheFilesCover) {
  // "All data" spans ten million days: walked day by day it would take minutes.
  Request(client, 0, 9999999.0);
  EXPECT_FALSE(client.data.InUpdate) << "no files, nothing to wait for";

  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  socket->FolderChanged();
  // The client still has the range of its earlier request, so a file appearing inside that range
  // triggers the event.
  EXPECT_EQ(client.sourceChanged, 1) << "a new day inside the range";
  Request(client, 0, 9999999.0);
  ASSERT_TRUE(Complete(client));
  EXPECT_EQ(client.data.Records.size(), 1u);
}

TEST_F(TVDSocketTest, ChannelListAndKanumMapChooseTheFiles) {
  WriteFile(MakeVdFileName(7, 46370, 0), 46370, 1, 7);
  WriteFile(MakeVdFileName(8, 46370, 0), 46370, 1, 8);
  TChannel seven, eight;
  seven.ID = 7;
  seven.Kanum = 10007;
  eight.ID = 8;
  TIntObjList channels;
  channels.SetSorted(false);
  channels.AddObject(7, &seven);
  channels.AddObject(8, &eight);
  // Without the map the cache cannot translate between Kanum and channel, and the loader could not
  // fill in the Kanum of the records.
  socket->SetChannelMap(channels);
  EXPECT_EQ(socket->GetKanumOfChannel(7), 10007);
  EXPECT_EQ(socket->GetChannelOfKanum(10007), 7);

  client.data.RequestData(&channels, 46370, 46370);
  ASSERT_TRUE(Complete(client));
  EXPECT_EQ(client.data.Records.size(), 2u);
  client.data.RequestChannelData(10007, 0, 46370, 46370);
  // No wait is needed: channel 7's file is already loaded, so the request was complete on return.
  ASSERT_EQ(client.data.Records.size(), 1u);
  EXPECT_EQ(client.data.Records[0]->ChannelId, 7);
  EXPECT_EQ(client.data.Records[0]->Kanum, 10007) << "filled from the map while loading";
}

// The final letter of a file name is its revision, a for 0 and b for 1. The first client covers
// both days, the second only day 46372.
TEST_F(TVDSocketTest, NewRevisionReplacesTheOldAndVanishedFilesLeaveTheirClients) {
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  WriteFile(MakeVdFileName(Channel, 46372, 0), 46372);
  TClient& elsewhere = AddClient();
  Request(client, 46370, 46372.5);
  ASSERT_TRUE(Complete(client));
  Request(elsewhere, 46372, 46372.5);
  ASSERT_EQ(client.data.Records.size(), 2u);
  const int clearedBefore = listener.cleared;

  std::filesystem::remove(PathOf("vd04246370a.dat"));
  WriteFile("vd04246370b.dat", 46370);
  std::filesystem::remove(PathOf("vd04246372a.dat"));
  // Records of files that are gone must be taken from the clients during the rescan, as the
  // clients hold pointers into the old entries.
  socket->FolderChanged();

  EXPECT_GT(listener.cleared, clearedBefore);
  EXPECT_TRUE(client.data.Records.empty());
  EXPECT_TRUE(elsewhere.data.Records.empty());
  EXPECT_EQ(socket->ChangedDays().IndexOf(46370), 0);
  EXPECT_EQ(socket->ChangedDays().GetCount(), 1) << "vanished files change no day";
  // Only a changed day inside a client's range triggers the event. Day 46370 counts as changed
  // through its new revision; day 46372 merely vanished, so the second client hears nothing.
  EXPECT_EQ(client.sourceChanged, 1);
  EXPECT_EQ(elsewhere.sourceChanged, 0);
  ASSERT_EQ(socket->DayFiles().size(), 1u);
  EXPECT_EQ(socket->DayFiles()[0]->FileName, "vd04246370b.dat");
  EXPECT_EQ(socket->DayFiles()[0]->Revision, 1);
  // The new revision is listed but not read until a client asks for it.
  EXPECT_FALSE(socket->DayFiles()[0]->Loaded);
  ASSERT_TRUE(PumpUntil([&] { return listener.filesChanged == 1; }));
}

TEST_F(TVDSocketTest, CancelWithdrawsQueuedFilesAndLeavesTheUpdateOpen) {
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  WriteFile(MakeVdFileName(Channel, 46371, 0), 46371);
  socket->Activate();
  // Keeps both files in the queue, so that there is something left to withdraw.
  socket->Loader().PauseLoading();
  Request(client, 46370, 46371);
  EXPECT_EQ(socket->Loader().GetQueue().size(), 2u);
  client.data.CancelRequests();
  EXPECT_TRUE(socket->Loader().QueueEmpty());
  EXPECT_TRUE(client.data.PendingFiles.empty());
  // Cancelling does not end the update: the client remains marked as updating although it waits
  // for nothing.
  EXPECT_TRUE(client.data.InUpdate);
  socket->Loader().ResumeLoading();
}

TEST_F(TVDSocketTest, IdleFilesAreReleasedAfterThirtySecondsHeldOnesNever) {
  std::int64_t nowMs = DateTimeToUnixMilliseconds(46370.5);
  // Both clock functions return nowMs, so the test moves time by hand and needs no real waiting.
  ScopedClockOverride clock({[&] { return nowMs; }, [&] { return nowMs; }});
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  WriteFile(MakeVdFileName(Channel, 46371, 0), 46371);
  TClient& holder = AddClient();
  Request(client, 46370, 46370);
  Request(holder, 46371, 46371);
  ASSERT_TRUE(Complete(client) && Complete(holder));
  // No file exists for this day, so the request completes at once and the idle time of day 46370
  // starts here.
  Request(client, 46372, 46372);  // lets go of day 46370

  socket->Tick();
  EXPECT_EQ(socket->ReleasedUnused, 0);
  nowMs += 29000;
  // Makes sure the next Tick runs a pass. It comes after 29 s idle, just short of the limit, and
  // starts the 5 s gap before another pass.
  socket->ResetReleaseTimer();
  socket->Tick();
  EXPECT_EQ(socket->ReleasedUnused, 0);
  nowMs += 2000;
  socket->Tick();
  EXPECT_EQ(socket->ReleasedUnused, 0) << "within 5 s of the last pass";
  // Now the file has been idle for 29 + 2 + 5 = 36 s and the last pass was 7 s ago, so it is
  // released.
  nowMs += 5000;
  socket->Tick();
  EXPECT_EQ(socket->ReleasedUnused, 1);
  EXPECT_FALSE(socket->DayFiles()[0]->Loaded);
  EXPECT_TRUE(socket->DayFiles()[1]->Loaded);
  nowMs += 600000;
  socket->ReleaseUnused();
  EXPECT_EQ(socket->ReleasedUnused, 1);
}

TEST_F(TVDSocketTest, BurstOfNewFilesGivesOneReport) {
  socket->Activate();
  // The range is set directly, without a request, so that the new files count as a change for this
  // client.
  client.data.RangeStart = 46370;
  client.data.RangeEnd = 46379;
  Clock::time_point last;
  for (int day = 46370; day < 46375; ++day) {
    WriteFile(MakeVdFileName(Channel, day, 0), day);
    last = Clock::now();
    PumpFor(milliseconds(RoundMs / 3));
  }
  ASSERT_TRUE(PumpUntil([&] { return listener.filesChanged == 1; }));
  // Each new file restarts the quiet time, so the report cannot come sooner than about two rounds
  // after the last write. With a round of 100 ms, the test accepts 200 - 33 = 167 ms or more.
  EXPECT_GE(Clock::now() - last, milliseconds(2 * RoundMs - RoundMs / 3));
  PumpFor(milliseconds(4 * RoundMs));
  EXPECT_EQ(listener.filesChanged, 1);
  EXPECT_EQ(socket->GetFileCount(), 5);
  EXPECT_EQ(client.sourceChanged, 1);
}

TEST_F(TVDSocketTest, TheWatcherFollowsTheDataFolder) {
  socket->Activate();
  TempFolder moved;
  // The options dialog's move: no folder, the new one, then Activate.
  socket->SetDataFolder("");
  socket->SetDataFolder(moved.Path());
  socket->Activate();
  ASSERT_NE(socket->Watcher(), nullptr);
  EXPECT_EQ(socket->Watcher()->Folder, moved.Path());
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);  // into the old folder
  PumpFor(milliseconds(4 * RoundMs));
  EXPECT_EQ(listener.filesChanged, 0);
  // A file without broadcasts is enough, because the scan takes channel and day from the name.
  test::WriteDayFile(moved.Path() + "/" + MakeVdFileName(Channel, 46371, 0),
                     test::Content({}));
  ASSERT_TRUE(PumpUntil([&] { return listener.filesChanged == 1; }));
  ASSERT_EQ(socket->DayFiles().size(), 1u);
  EXPECT_EQ(socket->DayFiles()[0]->FirstDay, 46371);
}

TEST_F(TVDSocketTest, WorkerClientRequestsWhileTheMainThreadScans) {
  for (int day = 46370; day < 46377; ++day) WriteFile(MakeVdFileName(Channel, day, 0), day);
  socket->Activate();
  TClient& worker = AddClient();
  std::atomic<bool> done = false;
  std::atomic<int> served = 0;
  // This thread pumps no messages. Its requests finish only because the main thread keeps pumping
  // in the loop below.
  std::thread planner([&] {
    for (int round = 0; round < 40; ++round) {
      const int day = 46370 + round % 7;
      worker.data.RequestChannelData(0, Channel, day, day + 0.5);
      const auto busy = [&] {
        TCriticalSectionGuard guard(CacheLock());
        return worker.data.InUpdate;
      };
      while (busy()) std::this_thread::sleep_for(milliseconds(1));
      // The lock is held while the records are read, since a rescan on the main thread may change
      // them.
      TCriticalSectionGuard guard(CacheLock());
      const auto& records = worker.data.Records;
      if (records.size() == 1 && static_cast<int>(records[0]->Start) == day) ++served;
    }
    done = true;
  });
  // The main thread rescans a changing folder and serves its own client meanwhile.
  int round = 0;
  do {
    // The extra files lie on days 46380 to 46382, outside the ranges of both clients, so they
    // force rescans without changing the expected records.
    const std::string extra = MakeVdFileName(Channel, 46380 + round % 3, round % 2);
    if (round % 2 == 0) WriteFile(extra, 46380 + round % 3);
    socket->FolderChanged();
    Request(client, 46370, 46372);
    PumpFor(milliseconds(2));
    ++round;
  } while (!done);
  planner.join();
  EXPECT_EQ(served, 40);
  ASSERT_TRUE(Complete(client));
  EXPECT_EQ(client.data.Records.size(), 3u);
}

TEST_F(TVDSocketTest, WorkerRequestBeforeTheFirstScanLeavesTheScanToTheMainThread) {
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  TClient& worker = AddClient();
  // Joined before anything is pumped, so the checks below see the state the request itself left:
  // no scan and no records.
  std::thread([&] { worker.data.RequestChannelData(0, Channel, 46370, 46370); }).join();
  EXPECT_FALSE(socket->Scanned());
  EXPECT_TRUE(worker.data.Records.empty());
  // Pumping lets the main thread do the scan. The worker's request is not repeated for it; the
  // client only gets the source-changed event.
  ASSERT_TRUE(PumpUntil([&] { return socket->Scanned(); }));
  EXPECT_EQ(worker.sourceChanged, 1) << "told to ask again";
}

TEST_F(TVDSocketTest, WorkerRequestForAClientWithWindowsIsRefused) {
  TClient& windowed = AddClient();
  windowed.data.RegisterWindow(listener.handle);
  socket->Activate();
  std::string reported;
  socket->OnLog = [&](TVDSocket*, std::uint8_t, const std::string& text) { reported = text; };
  // The join guarantees that the refusal has been reported before the text is read.
  std::thread([&] { windowed.data.RequestChannelData(0, Channel, 46370, 46370); }).join();
  EXPECT_EQ(windowed.begun, 0);
  EXPECT_THAT(reported, testing::HasSubstr("request refused"));
}

TEST_F(TVDSocketTest, DestroyingWithClientsIsRefusedAndKeepsTheCache) {
  try {
    TVDSocket::Destroy(socket);
    FAIL() << "no error";
  } catch (const EVDSocketError& error) {
    EXPECT_STREQ(error.what(), "you cannot destroy Socket until VDs are connected!");
  }
  // Destroy takes the pointer by reference and clears it only on success, so after a refusal the
  // cache can still be used.
  ASSERT_NE(socket, nullptr);
  socket->UnregisterClient(&client.data);
  EXPECT_FALSE(client.data.SocketConnected);
  TVDSocket::Destroy(socket);
  EXPECT_EQ(socket, nullptr);
  // The fixture's destructor uses the cache, so a new one has to be put in place.
  socket = std::make_unique<TVDSocket>(RoundMs);
}

TEST_F(TVDSocketTest, ReportsTextsAndShares) {
  std::string text;
  socket->GetStatistics(text);
  EXPECT_EQ(text,
            "VDSock Report\r\nrequests all    :     0\r\nrequests cached :     0  (0.00)\r\n"
            "requests loaded :     0  (0.00)\r\nreleased unused :     0\r\n"
            "Memory usage [MB] : 0.00\r\n");
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  Request(client, 46370, 46370);
  ASSERT_TRUE(Complete(client));
  // The repeat finds the file in the cache. One loaded and one cached request make two in all,
  // hence the share of 50.00.
  Request(client, 46370, 46370);
  socket->GetStatistics(text);
  EXPECT_THAT(text, testing::HasSubstr("requests cached :     1  (50.00)"));
  socket->GetCacheListing(text);
  EXPECT_THAT(text, testing::StartsWith("client 1   (0)    requests 0    loaded 1\r\n"
                                        "vd04246370a.dat  (00042 14.12.2026)    +   TVD     "));
}

// The memory figure, the release pass and the listing run on the main thread while the loader
// fills entries; they must not read a record list the loader is growing (the thread-sanitiser
// build reports any overlap).
TEST_F(TVDSocketTest, MemoryFigureAndReleasePassLeaveTheLoadersEntriesAlone) {
  constexpr int Days = 8, PerDay = 300;
  for (int day = 46370; day < 46370 + Days; ++day) {
    std::vector<std::unique_ptr<TTVDat>> records;
    // Starts are 1/400 day apart, so even the last of the 300, at 299/400, stays within its own
    // day.
    for (int i = 0; i < PerDay; ++i) records.push_back(test::Broadcast(Channel, day + i / 400.0, "Sendung"));
    test::WriteDayFile(PathOf(MakeVdFileName(Channel, day, 0)), test::Content(records));
  }
  Request(client, 46370, 46370 + Days - 1);
  std::string listing;
  // The limit makes a stuck loader fail the test instead of hanging it.
  const auto end = Clock::now() + std::chrono::seconds(20);
  const auto loading = [&] {
    TCriticalSectionGuard guard(CacheLock());
    return client.data.InUpdate;
  };
  while (loading() && Clock::now() < end) {
    socket->UpdateMemoryUsage();
    // Without the reset, most rounds would skip the release pass because the last one was too
    // recent.
    socket->ResetReleaseTimer();
    socket->Tick();
    socket->GetCacheListing(listing);
    WaitMessage(1);
    ProcessMessages();
  }
  ASSERT_FALSE(loading());
  EXPECT_EQ(client.data.Records.size(), std::size_t{Days * PerDay});
  // Once every file is handed back, all of them count.
  ASSERT_TRUE(PumpUntil([&] { return socket->Loader().GetBusy().empty(); }));
  socket->UpdateMemoryUsage();
  EXPECT_GT(socket->MemoryUsage, Days * PerDay * static_cast<int>(sizeof(TTVDat)));
}

TEST_F(TVDSocketTest, AClientHandlerThatThrowsLeavesTheLoaderRunning) {
  WriteFile(MakeVdFileName(Channel, 46370, 0), 46370);
  TClient& failing = AddClient();
  failing.data.OnEndUpdate = [](TVD*) { throw std::runtime_error("handler failed"); };
  // Finds no file, so the request completes, and throws, while the loader is paused.
  EXPECT_THROW(Request(failing, 46380, 46380), std::runtime_error);
  Request(client, 46370, 46370);
  EXPECT_TRUE(Complete(client));
}

TEST(TVDSocketAffinityDeathTest, WithoutTheUserSettingTheProcessKeepsToTheFirstProcessor) {
  const std::uint64_t all = GetProcessAffinityMask();
  if ((all & 1) == 0) GTEST_SKIP() << "the first processor is not ours";
  // The statement runs in a child process, so changing the affinity does not affect other tests.
  // The first cache finds no setting and must narrow the mask to 1. After the full mask is stored
  // and restored, the second must leave it alone. Exit code 0 needs both.
  EXPECT_EXIT(
      {
        TUserRegistry registry;
        { TVDSocket socket; }
        const bool first = GetProcessAffinityMask() == 1;
        registry.SetAffinity(static_cast<std::int32_t>(all));
        SetProcessAffinityMask(all);
        { TVDSocket socket; }
        std::exit(first && GetProcessAffinityMask() == all ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qv

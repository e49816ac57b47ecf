#pragma once
// The process-wide cache of programme data read from the day files ("vd*.dat") and seven-day
// files ("ng*.dat") of the TVData folder. Clients (broadcast data bases in cache mode) ask for
// channels and a time range; the cache hands them pointers to the records of the matching files
// at once for files in memory and file by file as its loader reads the others. It watches the
// folder for new, renewed and vanished files and frees files nobody used for a while.
//
// Threads: everything runs on the main thread except ServeRequest, which a worker thread may
// call for a client of its own that has no listener windows. CacheLock guards the entry lists,
// the clients' cache fields, the channel maps and the loader's queue; no holder of it waits for
// the main thread, so a worker's request never sends to a window and relays its posts through
// the main thread.
#include "foundation/base/common_db.h"
#include "foundation/files/dir_watcher.h"
#include "foundation/base/int_list.h"
#include "foundation/base/int_obj_list.h"
#include "foundation/listings/sock_loader_thread.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket_entry.h"
#include "platform/core/threads.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

// The cache's one lock; recursive.
TCriticalSection& CacheLock();

class EVDSocketError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr char SocketClientsConnectedText[] =
    "you cannot destroy Socket until VDs are connected!";

class TVDSocket : public TCommonDB {
public:
  using TEntryList = std::vector<std::unique_ptr<TVDSocketEntry>>;

  // Restricts the process to the first processor unless the user's "ProcessAffinity" (under
  // GlobalRegistryKey) names processors already; starts the loader. `watchRoundMs` is for tests.
  explicit TVDSocket(int watchRoundMs = DirWatcherRoundMs);
  // Frees the cache through Destroy: raises EVDSocketError with SocketClientsConnectedText and
  // keeps the cache while clients are registered.
  static void Destroy(std::unique_ptr<TVDSocket>& Socket);
  // Unregisters clients left behind (with an error report) rather than leave them dangling.
  ~TVDSocket() override;

  std::function<void(TVDSocket* Sender, std::uint8_t Kind, const std::string& Text)> OnLog;

  // Entries of each kind, sorted by key (Trunc(FirstDay) x 1000000 + ChannelId).
  const TEntryList& DayFiles() const { return dayFiles_; }
  const TEntryList& WeekFiles() const { return weekFiles_; }
  const std::vector<TVD*>& Clients() const { return clients_; }
  const TIntList& ChangedDays() const { return changedDays_; }
  const std::string& DataFolder() const { return dataFolder_; }
  bool Scanned() const { return scanned_; }
  const TDirWatcher* Watcher() const { return watcher_.get(); }
  TSockLoaderThread& Loader() { return *loader_; }

  std::int32_t RequestsAll = 0;
  std::int32_t RequestsCached = 0;
  std::int32_t RequestsLoaded = 0;
  std::int32_t ReleasedUnused = 0;
  std::int32_t MemoryUsage = 0;  // bytes, as last computed
  TDateTime LastRelease = 0;

  void SetDataFolder(const std::string& Path);
  // Starts watching, then scans unless scanned already.
  void Activate();
  void StartDirWatcher();
  void StopDirWatcher();

  void RegisterClient(TVD* Client);
  void UnregisterClient(TVD* Client);

  // The KANUM and channel id maps from a list of TChannel objects.
  void SetChannelMap(const TIntObjList& Channels);
  // 0 when unknown.
  std::int32_t GetKanumOfChannel(std::int32_t ChannelId);
  std::int32_t GetChannelOfKanum(std::int32_t Kanum);

  // The heartbeat: a release pass of files idle for 30 s, at most every 5 s.
  void Tick();
  // Releases files idle for a second, at once.
  void ReleaseUnused();
  void ResetReleaseTimer() { LastRelease = 0; }
  // Releases the loaded entries no client holds whose idle time exceeds the threshold (0 at
  // once, negative never); true when one was released.
  bool ReleaseEntries(double ThresholdSeconds);
  void UpdateMemoryUsage();
  int GetFileCount() const;

  void GetStatistics(std::string& S);
  void GetCacheListing(std::string& S);

  // The client's request: the files of the channels (or the one channel, by id or else by KANUM
  // id) for every day from Trunc(Start) to Trunc(Stop). May be called from a worker thread.
  void ServeRequest(TVD* Client, std::int32_t Kanum, std::int32_t ChannelId,
                    const TIntObjList* Channels, TDateTime Start, TDateTime Stop);
  // Withdraws the client's waiting files; it stays in its update until its next request.
  void ClientCancelRequests(TVD* Sender);
  // The first or last day the files of the last scan cover; 0 when none.
  TDateTime GetDataDay(TVD* Sender, bool First);

  // The entry of the channel and day: a day file, else the seven-day file of the day's block.
  // List: nullptr for both, else DayFiles() or WeekFiles(). Index is where the key is or belongs.
  TVDSocketEntry* FindEntry(std::int32_t ChannelId, const TEntryList* List, int& Index,
                            TDateTime Day) const;
  void ScanFolder();
  // The watcher's report: rescan, finish open requests, tell the clients whose range changed.
  void FolderChanged();

private:
  // The days of Start..Stop that some file of the last scan covers, as first and last day;
  // empty (first after last) when there are none.
  std::pair<std::int64_t, std::int64_t> CoveredDays(TDateTime Start, TDateTime Stop) const;
  static std::int64_t KeyOf(TDateTime Day, std::int32_t ChannelId);
  static TVDSocketEntry* Search(const TEntryList& List, std::int64_t Key, int& Index);

  // In the order of their entries' keys, so that each new entry goes at the end of its list:
  // a scan of thousands of files would otherwise move the entries after each one it adds.
  static void SortByKey(std::vector<std::string>& Names, bool Week);
  void AddFile(const std::string& FileName, std::uint8_t Kind);
  void AddChangedDays(const TVDSocketEntry& Entry);
  // A new revision of a file or its vanishing: the clients drop it; an entry the loader is busy
  // with is kept until it comes back (true), any other is free to go or be reused (false).
  bool Withdraw(TVDSocketEntry* Entry);
  void DetachEntry(TVDSocketEntry* Entry);
  void ServeEntry(TVD& Client, TVDSocketEntry* Entry, TDateTime Now);
  void Complete(TVD& Client);
  void FinishPendingRequests();
  bool EntryInUse(const TVDSocketEntry* Entry) const;
  bool TryReleaseEntry(TVDSocketEntry& Entry, double ThresholdSeconds, TDateTime Now);
  // Busy: the loader's entries (GetBusy), taken under CacheLock, so that none joins them.
  static std::int32_t MemoryOf(const TVDSocketEntry& Entry, const std::vector<const TVDSocketEntry*>& Busy);
  bool IsClient(const TVD* Client) const;
  void FreeDirWatcher();

  void LoaderEntryLoaded(TVDSocketEntry* Entry);
  void LoaderIdle();
  void LoaderLog(std::uint8_t Kind, const std::string& Text);
  // Posts to the listener windows, through the main thread when called from another.
  void Post(UINT Msg, WPARAM WParam);
  LRESULT Relay(UINT Msg, WPARAM WParam, LPARAM LParam);

  const int watchRoundMs_;
  TEntryList dayFiles_;
  TEntryList weekFiles_;
  // Entries dropped while the loader was busy with them; freed when they come back.
  TEntryList retired_;
  std::vector<TVD*> clients_;
  std::unique_ptr<TDirWatcher> watcher_;
  std::string dataFolder_;
  bool scanned_ = false;
  bool scanning_ = false;
  bool scanAsked_ = false;  // a worker's request asked the main thread for the first scan
  TIntList changedDays_;
  TIntObjList kanumToChannel_;
  TIntObjList channelToKanum_;
  TDateTime firstDay_ = 0;
  TDateTime lastDay_ = 0;
  // Counts the requests served, under CacheLock; an entry notes the last one that served it.
  std::uint64_t requestCount_ = 0;
  HWND relay_ = 0;
  std::unique_ptr<TSockLoaderThread> loader_;
};

}  // namespace qv

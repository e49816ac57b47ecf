/*
 * Keeps the programme data of day files and seven-day files in memory and hands it to registered
 * clients. A folder scan builds two entry lists sorted by key; a request walks its days and
 * channels, finds the entries by binary search, and either appends their loaded records to the
 * client or queues them for the loader. The loader's hand-back passes the records to the clients
 * still waiting and ends a client's update once its last pending file is in. Clients hold plain
 * pointers into the entries' records, so an entry must be detached from its clients before it is
 * unloaded or replaced. A client has to be registered before it asks, or its request is dropped.
 */
#include "foundation/listings/tvd_socket.h"

#include "foundation/listings/channel.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/clock.h"
#include "platform/core/large_pages.h"
#include "platform/core/process_affinity.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry_values.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unordered_set>

namespace qv {
namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double TickIntervalSeconds = 5;
// Together with the 5 s interval this frees a file nobody holds about 30 to 35 s after its last
// use, provided Tick is called often.
constexpr double IdleThresholdSeconds = 30;
constexpr double ClosingThresholdSeconds = 1;
// The message of the relay window that runs a scan a worker's request asked for.
constexpr UINT RelayFolderChanged = WM_USER + 1;
// A week of a hundred channels takes about 25 MiB.
constexpr std::size_t RecordHeapStep = std::size_t{32} << 20;

template <typename TList, typename T>
bool Contains(const TList& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The lists hold an item at most once; a file handed back is mostly the first its client waits
// for, which a deque lets go without moving the others.
template <typename TList, typename T>
void Remove(TList& list, const T* item) {
  const auto at = std::find(list.begin(), list.end(), item);
  if (at != list.end()) list.erase(at);
}

// What a day file's (or a seven-day file's) name says.
struct TNamedFile {
  TDateTime Day;
  std::int32_t ChannelId;
  int Part;
};

TNamedFile ReadFileName(const std::string& name, bool week) {
  if (week) return {GetNgFileDate(name), GetNgFileNumber(name), GetNgFilePart(name)};
  return {GetVdFileDate(name), GetVdFileNumber(name), GetVdFilePart(name)};
}

// Drops the time of day: 45000.75 becomes 45000. Day comparisons in this code go through it, so a
// range that starts at noon still includes that whole day.
std::int64_t DayOf(TDateTime value) { return static_cast<std::int64_t>(std::trunc(value)); }

// Case is ignored, so "VD1.DAT" matches "vd". The minimum of six characters is the two of the
// prefix plus the four of ".dat", which keeps the two parts from overlapping.
bool MatchesPattern(const std::string& name, const char* prefix) {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string folded = lower(name);
  return folded.size() >= 6 && folded.compare(0, 2, prefix) == 0 &&
         folded.compare(folded.size() - 4, 4, ".dat") == 0;
}

// The user's "ProcessAffinity"; 0 when missing or unreadable.
std::int32_t UserProcessAffinity() {
  if (GlobalRegistryKey.empty()) return 0;
  return ReadRegistryInteger(HKEY_CURRENT_USER, GlobalRegistryKey, "ProcessAffinity").value_or(0);
}

std::string ShortDate(TDateTime value) {
  const TDateParts date = DecodeDate(value);
  char text[40];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.Day, date.Month, date.Year);
  return text;
}

// The zero test covers a report asked for before the first request. The factor 100.0 makes the
// division a floating-point one: 3 of 8 gives 37.5.
double Share(std::int32_t part, std::int32_t all) { return all == 0 ? 0.0 : 100.0 * part / all; }

}  // namespace

TCriticalSection& CacheLock() {
  static TCriticalSection lock;
  return lock;
}

TVDSocket::TVDSocket(int watchRoundMs)
    : watchRoundMs_(watchRoundMs),
      relay_(AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
        return Relay(msg, wParam, lParam);
      })),
      loader_(std::make_unique<TSockLoaderThread>()) {
  // The records of the files are many small blocks; large pages spare a fault for each page.
  GrowHeapInLargePages(RecordHeapStep);
  // The user's own setting was applied at start and wins over the restriction.
  if (UserProcessAffinity() == 0 && !SetProcessAffinityMask(1))
    LoaderLog(0, "the process could not be restricted to the first processor");
  kanumToChannel_.SetSorted(true);
  channelToKanum_.SetSorted(true);
  // The handlers are set before Start, because the loader may call them as soon as it runs.
  loader_->OnEntryLoaded = [this](TSockLoaderThread*, TVDSocketEntry* entry) {
    LoaderEntryLoaded(entry);
  };
  loader_->OnIdle = [this](TSockLoaderThread*) { LoaderIdle(); };
  loader_->OnLog = [this](TSockLoaderThread*, std::uint8_t kind, const std::string& text) {
    LoaderLog(kind, text);
  };
  loader_->OnGetKanum = [this](std::int32_t channelId) { return GetKanumOfChannel(channelId); };
  loader_->Start();
}

// Throws before the reset, so the caller's pointer still owns a working cache afterwards. An empty
// pointer is accepted and does nothing.
void TVDSocket::Destroy(std::unique_ptr<TVDSocket>& Socket) {
  if (!Socket) return;
  if (!Socket->clients_.empty()) throw EVDSocketError(SocketClientsConnectedText);
  Socket.reset();
}

// The order matters: the loader stops first, then the watcher goes, and the relay window is
// destroyed last because Post may still need it while the others wind down.
TVDSocket::~TVDSocket() {
  // The loader's hand-backs are refused while it is being waited for, so it ends promptly.
  loader_->Stop();
  FreeDirWatcher();
  if (!clients_.empty()) {
    LoaderLog(1, SocketClientsConnectedText);
    while (!clients_.empty()) UnregisterClient(clients_.back());
  }
  DeallocateHWnd(relay_);
}

// The day takes the high digits, so keys sort by day and then by channel: day 45000 and channel
// 123 give 45000000123. This holds while channel ids stay from 0 to 999999, and it needs 64 bits.
std::int64_t TVDSocket::KeyOf(TDateTime Day, std::int32_t ChannelId) {
  return DayOf(Day) * 1000000 + ChannelId;
}

// Each name is parsed once, before it is moved into its pair. Names with equal keys, such as two
// revisions of one file, keep their relative order; AddFile copes with either order.
void TVDSocket::SortByKey(std::vector<std::string>& Names, bool Week) {
  std::vector<std::pair<std::int64_t, std::string>> keyed;
  keyed.reserve(Names.size());
  for (auto& name : Names) {
    const TNamedFile file = ReadFileName(name, Week);
    keyed.emplace_back(KeyOf(file.Day, file.ChannelId), std::move(name));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < keyed.size(); ++k) Names[k] = std::move(keyed[k].second);
}

// Binary search that also reports the insertion point on a miss. With keys 10, 20, 30 and Key 25,
// mid 1 sets Index to 2, then mid 2 leaves it at 2, so 25 belongs before 30. An empty list gives
// Index 0. AddFile relies on this to keep the list sorted.
TVDSocketEntry* TVDSocket::Search(const TEntryList& List, std::int64_t Key, int& Index) {
  Index = 0;
  int low = 0;
  int high = static_cast<int>(List.size()) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const std::int64_t midKey = KeyOf(List[mid]->FirstDay, List[mid]->ChannelId);
    if (Key == midKey) {
      Index = mid;
      return List[mid].get();
    }
    if (Key < midKey) {
      high = mid - 1;
      Index = mid;
    } else {
      low = mid + 1;
      Index = mid + 1;
    }
  }
  return nullptr;
}

// When both lists are searched, Index refers to the day list on a hit there and to the seven-day
// list otherwise, since the second search overwrites it.
TVDSocketEntry* TVDSocket::FindEntry(std::int32_t ChannelId, const TEntryList* List, int& Index,
                                     TDateTime Day) const {
  // Blocks of seven days start at multiples of 7: day 45000 / 7 is 6428.57, truncated to 6428,
  // times 7 is 44996, so days 44996 to 45002 share one key. A seven-day entry is found here only
  // if its FirstDay is such a multiple.
  const TDateTime weekStart = static_cast<double>(DayOf(Day / 7) * 7);
  if (List == &dayFiles_) return Search(dayFiles_, KeyOf(Day, ChannelId), Index);
  if (List == nullptr) {
    if (auto* entry = Search(dayFiles_, KeyOf(Day, ChannelId), Index)) return entry;
  }
  return Search(weekFiles_, KeyOf(weekStart, ChannelId), Index);
}

// Old entries stay in the lists until the next scan; clearing scanned_ makes the next Activate or
// request start one. Watching resumes if a watcher object existed, even one that was paused.
void TVDSocket::SetDataFolder(const std::string& Path) {
  const bool wasWatching = watcher_ != nullptr;
  StopDirWatcher();
  // A watcher sees the one folder it was made for.
  if (Path != dataFolder_) FreeDirWatcher();
  {
    TCriticalSectionGuard guard(CacheLock());
    dataFolder_ = Path;
    scanned_ = false;
  }
  {
    // Outside the lock: the loader may need it for the file it is finishing.
    TLoaderPause pause(*loader_);
    // Gives the loader up to 50 rounds of 10 ms to finish its current file, so that a slow read
    // cannot hold up the caller for longer than about half a second.
    for (int waited = 0; loader_->GetCurrent() != nullptr && waited < 500; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    loader_->SetDataFolder(Path);
  }
  if (wasWatching) StartDirWatcher();
}

void TVDSocket::Activate() {
  StartDirWatcher();
  TCriticalSectionGuard guard(CacheLock());
  if (!scanned_) ScanFolder();
}

// Does nothing if the folder is unset or not a directory; the error code keeps that check from
// throwing. A paused watcher is switched on again rather than made anew, so repeated calls are
// harmless.
void TVDSocket::StartDirWatcher() {
  std::error_code error;
  if (dataFolder_.empty() || !std::filesystem::is_directory(dataFolder_, error)) return;
  TCriticalSectionGuard guard(CacheLock());
  if (!watcher_) {
    watcher_ = std::make_unique<TDirWatcher>(dataFolder_, watchRoundMs_);
    watcher_->OnChange = [this](TDirWatcher*) { FolderChanged(); };
    watcher_->Start();
  }
  watcher_->Enabled = true;
}

// Pauses the watcher but keeps the object, so StartDirWatcher can resume it.
void TVDSocket::StopDirWatcher() {
  TCriticalSectionGuard guard(CacheLock());
  if (watcher_) watcher_->Enabled = false;
}

// The pointer is taken out under the lock, but the watcher is switched off and destroyed after
// this function has let go of it. Other code then already sees no watcher.
void TVDSocket::FreeDirWatcher() {
  std::unique_ptr<TDirWatcher> watcher;
  {
    TCriticalSectionGuard guard(CacheLock());
    watcher = std::move(watcher_);
  }
  if (watcher) watcher->Enabled = false;
}

// Stores a plain pointer without taking ownership, so the client must be unregistered before it is
// destroyed. A second registration is ignored. The handlers set here are the way the client's
// requests reach ServeRequest and ClientCancelRequests.
void TVDSocket::RegisterClient(TVD* Client) {
  TCriticalSectionGuard guard(CacheLock());
  if (IsClient(Client)) return;
  clients_.push_back(Client);
  Client->ConnectSocket();
  Client->OnRequestData = [this](TVD* sender, const TIntObjList* channels,
                                 TDateTime start, TDateTime stop) {
    ServeRequest(sender, 0, 0, channels, start, stop);
  };
  Client->OnRequestChannel = [this](TVD* sender, std::int32_t kanum,
                                    std::int32_t channelId, TDateTime start, TDateTime stop) {
    ServeRequest(sender, kanum, channelId, nullptr, start, stop);
  };
  Client->OnCancelRequests = [this](TVD* sender) { ClientCancelRequests(sender); };
  Client->OnGetDataDay = [this](TVD* sender, bool first) {
    return GetDataDay(sender, first);
  };
}

// Once the client is out of clients_, EntryInUse no longer counts the files it held, so a later
// release pass may free them.
void TVDSocket::UnregisterClient(TVD* Client) {
  TCriticalSectionGuard guard(CacheLock());
  if (!IsClient(Client)) return;
  Remove(clients_, Client);
  Client->DisconnectSocket();
}

bool TVDSocket::IsClient(const TVD* Client) const { return Contains(clients_, Client); }

// Replaces both maps as a whole; null objects in the list are skipped. The object slot carries the
// other id as an integer cast to a pointer, so it must never be dereferenced or deleted.
void TVDSocket::SetChannelMap(const TIntObjList& Channels) {
  TCriticalSectionGuard guard(CacheLock());
  kanumToChannel_.Clear();
  channelToKanum_.Clear();
  for (int i = 0; i < Channels.GetCount(); ++i) {
    const auto* channel = static_cast<const TChannel*>(Channels.GetObject(i));
    if (channel == nullptr) continue;
    kanumToChannel_.AddObject(channel->Kanum, reinterpret_cast<void*>(std::intptr_t{channel->ID}));
    channelToKanum_.AddObject(channel->ID, reinterpret_cast<void*>(std::intptr_t{channel->Kanum}));
  }
}

// Takes the lock because the loader calls this through OnGetKanum while SetChannelMap may be
// rebuilding the maps.
std::int32_t TVDSocket::GetKanumOfChannel(std::int32_t ChannelId) {
  TCriticalSectionGuard guard(CacheLock());
  const int index = channelToKanum_.IndexOf(ChannelId);
  if (index < 0) return 0;
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(channelToKanum_.GetObject(index)));
}

std::int32_t TVDSocket::GetChannelOfKanum(std::int32_t Kanum) {
  TCriticalSectionGuard guard(CacheLock());
  const int index = kanumToChannel_.IndexOf(Kanum);
  if (index < 0) return 0;
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(kanumToChannel_.GetObject(index)));
}

// Works by mark and sweep: the marks are cleared, AddFile sets them for the files found, and
// entries left unmarked are dropped at the end. The day bounds start again from 0 and AddFile
// widens them, so the lock is held throughout to hide the half-built state.
void TVDSocket::ScanFolder() {
  TCriticalSectionGuard guard(CacheLock());
  scanning_ = true;
  changedDays_.Clear();
  firstDay_ = 0;
  lastDay_ = 0;
  for (auto* list : {&dayFiles_, &weekFiles_})
    for (auto& entry : *list) entry->SeenInScan = false;

  TLoaderPause pause(*loader_);
  std::vector<std::string> dayNames, weekNames;
  // With the error code, a folder that cannot be opened gives an empty iteration instead of an
  // exception. The scan then finds no files, and the sweep below removes the entries.
  std::error_code error;
  if (!dataFolder_.empty()) {
    for (const auto& item : std::filesystem::directory_iterator(dataFolder_, error)) {
      // An item whose type cannot be read counts as not regular and is skipped, without ending the
      // scan.
      std::error_code typeError;
      if (!item.is_regular_file(typeError)) continue;
      const std::string name = item.path().filename().string();
      if (MatchesPattern(name, "vd")) dayNames.push_back(name);
      if (MatchesPattern(name, "ng")) weekNames.push_back(name);
    }
  }
  SortByKey(dayNames, false);
  SortByKey(weekNames, true);
  for (const auto& name : dayNames) AddFile(name, TVDSocketEntry::DayFile);
  for (const auto& name : weekNames) AddFile(name, TVDSocketEntry::WeekFile);
  scanned_ = true;
  scanAsked_ = false;

  for (auto* list : {&dayFiles_, &weekFiles_}) {
    for (auto it = list->begin(); it != list->end();) {
      if ((*it)->SeenInScan) {
        ++it;
        continue;
      }
      // Withdraw returns true while the loader still works on the entry. Its ownership then moves
      // to retired_, because erasing it here would free memory the loader is using.
      if (Withdraw(it->get())) retired_.push_back(std::move(*it));
      it = list->erase(it);
    }
  }
  scanning_ = false;
}

// One entry stands for a day and channel, whatever number of revisions lie in the folder. A new
// key inserts an entry, a higher revision renews the existing one, and an equal or lower one just
// marks it as seen.
void TVDSocket::AddFile(const std::string& FileName, std::uint8_t Kind) {
  const bool week = Kind == TVDSocketEntry::WeekFile;
  const auto [day, channelId, part] = ReadFileName(FileName, week);
  const auto revision = static_cast<std::uint8_t>(part);
  TEntryList& list = week ? weekFiles_ : dayFiles_;
  int index = 0;
  TVDSocketEntry* entry = Search(list, KeyOf(day, channelId), index);
  if (entry != nullptr) {
    entry->SeenInScan = true;
    // With revision 1 in the list, a file of part 2 replaces it, while part 1 or 0 leaves the name
    // and records alone.
    if (entry->Revision < revision) {
      if (Withdraw(entry)) {
        // The loader still reads the old revision: it gets a fresh entry of its own.
        auto fresh = std::make_unique<TVDSocketEntry>();
        fresh->Kind = entry->Kind;
        fresh->FirstDay = entry->FirstDay;
        fresh->LastDay = entry->LastDay;
        fresh->ChannelId = entry->ChannelId;
        fresh->SeenInScan = true;
        // The fresh entry has the same key, so it can take the old one's place without disturbing
        // the sort order.
        retired_.push_back(std::exchange(list[index], std::move(fresh)));
        entry = list[index].get();
      } else {
        // Safe for the clients' pointers because Withdraw has already detached the entry from
        // them. The next request finds it not loaded and reads the new file.
        entry->Unload();
      }
      entry->FileName = FileName;
      entry->Revision = revision;
      AddChangedDays(*entry);
    }
  } else {
    auto created = std::make_unique<TVDSocketEntry>();
    created->Kind = Kind;
    created->FirstDay = static_cast<double>(DayOf(day));
    // Both ends are inclusive: a seven-day file starting on 44996 ends on 45002, and a day file
    // has equal first and last days.
    created->LastDay = created->FirstDay + (week ? 6 : 0);
    created->FileName = FileName;
    created->ChannelId = channelId;
    created->Revision = revision;
    created->SeenInScan = true;
    entry = created.get();
    // Index comes from the failed Search above, which makes this the one place that keeps the list
    // in key order.
    list.insert(list.begin() + index, std::move(created));
    AddChangedDays(*entry);
  }
  // A bound of 0 means no file seen yet, so the first file sets both bounds.
  if (entry->LastDay > lastDay_ || lastDay_ == 0) lastDay_ = entry->LastDay;
  if (entry->FirstDay < firstDay_ || firstDay_ == 0) firstDay_ = entry->FirstDay;
}

std::pair<std::int64_t, std::int64_t> TVDSocket::CoveredDays(TDateTime Start, TDateTime Stop) const {
  if (firstDay_ == 0 || Start > Stop) return {1, 0};
  return {std::max(DayOf(Start), DayOf(firstDay_)), std::min(DayOf(Stop), DayOf(lastDay_))};
}

void TVDSocket::AddChangedDays(const TVDSocketEntry& Entry) {
  for (auto day = DayOf(Entry.FirstDay); day <= DayOf(Entry.LastDay); ++day)
    changedDays_.AddNew(static_cast<std::int32_t>(day));
}

// A caller that gets true must keep the entry alive in retired_, where LoaderEntryLoaded looks for
// it. On false it may unload or destroy the entry at once.
bool TVDSocket::Withdraw(TVDSocketEntry* Entry) {
  DetachEntry(Entry);
  for (auto* client : clients_) {
    if (!Contains(client->PendingFiles, Entry)) continue;
    Remove(client->PendingFiles, Entry);
    // If this was the last file the client waited for, no hand-back will come to end its update,
    // so it is ended here.
    if (client->PendingFiles.empty()) Complete(*client);
  }
  // An entry still in the queue has not been picked up, so taking it out is enough to make it
  // free.
  if (loader_->RemoveFromQueue(Entry)) return false;
  return Contains(loader_->GetBusy(), Entry) || Entry->Loading;
}

// Must run while the entry's records still exist, since clients hold pointers to them.
void TVDSocket::DetachEntry(TVDSocketEntry* Entry) {
  std::unordered_set<const TTVDat*> own;
  for (auto* client : clients_) {
    if (!Contains(client->LoadedFiles, Entry)) continue;
    // The client is told before its records go, while the pointers it may have passed on are still
    // valid.
    client->NotifyCleared();
    Remove(client->LoadedFiles, Entry);
    // Looked up, not walked: a new download renews hundreds of files, each of whose records
    // would otherwise be sought among all the client holds.
    if (own.empty())
      for (const auto& dat : Entry->Records) own.insert(dat.get());
    auto& records = client->Records;
    records.erase(
        std::remove_if(records.begin(), records.end(), [&own](const TTVDat* dat) { return own.contains(dat); }),
        records.end());
  }
}

// Files in memory are answered within the call; the others are left in PendingFiles and arrive
// through LoaderEntryLoaded. A new request replaces the client's previous one, including files it
// was still waiting for.
void TVDSocket::ServeRequest(TVD* Client, std::int32_t Kanum, std::int32_t ChannelId,
                             const TIntObjList* Channels, TDateTime Start, TDateTime Stop) {
  const bool onMainThread = IsMainThread();
  TCriticalSectionGuard guard(CacheLock());
  if (!scanned_) {
    // A scan may send to windows of the main thread, so a worker leaves it to the main thread
    // and is answered from the lists as they are; the scan then tells it of the new files.
    if (onMainThread) {
      ScanFolder();
    } else if (!scanAsked_) {
      scanAsked_ = true;
      PostMessage(relay_, RelayFolderChanged, 0, 0);
    }
  }
  if (!IsClient(Client)) return;
  if (!onMainThread && !Client->Listeners().empty()) {
    LoaderLog(1, "request refused: a client asking from another thread has listener windows");
    return;
  }
  Client->NotifyCleared();
  // Opens the update that Complete ends, either below or when the last pending file comes in.
  Client->BeginUpdate();
  Client->Records.clear();
  Client->PendingFiles.clear();
  Client->LoadedFiles.clear();
  Client->RequestActive = true;
  // Gives this request a number of its own, which ServeEntry compares to recognise entries it has
  // already served.
  ++requestCount_;
  Client->RangeStart = Start;
  Client->RangeEnd = Stop;

  // Resumed however the request ends: a client's handler may throw.
  TLoaderPause pause(*loader_);
  const TDateTime now = NowUtc();
  // Only days some file covers can serve anything: "all data" asks for ten million days.
  const auto [firstDay, lastDay] = CoveredDays(Start, Stop);
  for (auto day = firstDay; day <= lastDay; ++day) {
    int index = 0;
    const auto serve = [&](std::int32_t channelId) {
      if (auto* entry = FindEntry(channelId, nullptr, index, static_cast<double>(day)))
        ServeEntry(*Client, entry, now);
    };
    if (Channels != nullptr) {
      for (int i = 0; i < Channels->GetCount(); ++i) {
        if (const auto* channel = static_cast<const TChannel*>(Channels->GetObject(i)))
          serve(channel->ID);
      }
    } else {
      // An id of 1 or more wins over the KANUM id. An unknown KANUM id turns into channel 0.
      serve(ChannelId >= 1 ? ChannelId : GetChannelOfKanum(Kanum));
    }
  }
  // Reached with nothing pending when the files were all in memory or none matched; the client
  // then gets its end of update right away.
  if (Client->PendingFiles.empty()) Complete(*Client);
  // The 1 announces that loading has begun; LoaderIdle posts the matching 0.
  if (!loader_->QueueEmpty()) Post(WM_QV_DATALOADING, 1);
}

// The counters count files, not requests: a request for three files, two of them in memory, adds 3
// to RequestsAll, 2 to RequestsCached and 1 to RequestsLoaded.
void TVDSocket::ServeEntry(TVD& Client, TVDSocketEntry* Entry, TDateTime Now) {
  Entry->LastUsed = Now;
  // The request emptied the client's lists and nothing it calls asks again, so an entry is in
  // them once this request served it: a seven-day file asked for on several days.
  if (Entry->ServedInRequest == requestCount_) return;
  Entry->ServedInRequest = requestCount_;
  ++RequestsAll;
  if (Entry->Loaded) {
    Client.LoadedFiles.push_back(Entry);
    Client.AppendList(Entry->Records);
    Client.Changed();
    ++RequestsCached;
  } else {
    // Watching pauses while files are being loaded; LoaderIdle starts it again.
    StopDirWatcher();
    Client.PendingFiles.push_back(Entry);
    loader_->Enqueue(Entry);
    ++RequestsLoaded;
  }
}

// End times are filled in while the update is still open, so they are ready when it ends.
void TVDSocket::Complete(TVD& Client) {
  Client.CompleteEndTimes();
  Client.EndUpdate();
}

// Several clients may wait for the same entry, and each one waiting receives it. If none does, for
// example after a cancel, the entry simply stays in its list as a cached file.
void TVDSocket::LoaderEntryLoaded(TVDSocketEntry* Entry) {
  TCriticalSectionGuard guard(CacheLock());
  const auto retired = std::find_if(retired_.begin(), retired_.end(),
                                    [Entry](const auto& own) { return own.get() == Entry; });
  if (retired != retired_.end()) {
    // Erasing destroys the entry, so Entry must not be touched afterwards. Its clients were
    // detached when it was retired, so nobody needs the records.
    retired_.erase(retired);
    return;
  }
  for (auto* client : clients_) {
    if (!Contains(client->PendingFiles, Entry)) continue;
    client->AppendList(Entry->Records);
    client->LoadedFiles.push_back(Entry);
    Remove(client->PendingFiles, Entry);
    client->Changed();
    if (client->PendingFiles.empty()) Complete(*client);
  }
}

void TVDSocket::LoaderIdle() {
  Post(WM_QV_DATALOADING, 0);
  UpdateMemoryUsage();
  StartDirWatcher();
}

void TVDSocket::LoaderLog(std::uint8_t Kind, const std::string& Text) {
  if (OnLog) OnLog(this, Kind, Text);
}

// Takes back the client's waiting files but leaves those it has already received.
void TVDSocket::ClientCancelRequests(TVD* Sender) {
  TCriticalSectionGuard guard(CacheLock());
  Sender->PendingFiles.clear();
  TLoaderPause pause(*loader_);
  for (auto* entry : loader_->GetQueue()) {
    // A file another client still waits for has to stay in the queue, or that client's update
    // would not end.
    const bool wanted = std::any_of(clients_.begin(), clients_.end(), [entry](const auto* client) {
      return Contains(client->PendingFiles, entry);
    });
    if (!wanted) loader_->RemoveFromQueue(entry);
  }
}

// Requests still waiting for the loader are completed by its hand-back, so that a client never
// takes a part of its answer for all of it.
void TVDSocket::FinishPendingRequests() {
  // InUpdate leaves out clients whose update has already ended, so it is not ended a second time.
  for (auto* client : clients_) {
    if (client->RequestActive && client->InUpdate && client->PendingFiles.empty()) Complete(*client);
  }
}

// Clients to be told are collected under the lock and called after it, so the list is a snapshot
// that may be out of date by the time it is used.
void TVDSocket::FolderChanged() {
  std::vector<TVD*> told;
  {
    TCriticalSectionGuard guard(CacheLock());
    ScanFolder();
    FinishPendingRequests();
    for (auto* client : clients_) {
      // By the changed days, not the range's: a range of "all data" spans ten million days.
      bool changed = client->WatchAllDays;
      for (int i = 0; !changed && client->RangeStart <= client->RangeEnd && i < changedDays_.GetCount(); ++i) {
        const std::int64_t day = changedDays_.Get(i);
        // Compares whole days with both ends included: a range from 45000.25 to 45003.0 is
        // affected by a change on 45000 or on 45003.
        changed = day >= DayOf(client->RangeStart) && day <= DayOf(client->RangeEnd);
      }
      if (changed) told.push_back(client);
    }
  }
  // Outside the lock: a client's handler typically asks again, and may do more.
  for (auto* client : told) {
    // An earlier handler in this loop may have unregistered this client, so its pointer is looked
    // up again before it is used.
    if (IsClient(client)) client->DoSourceChanged();
  }
  PostToWindows(WM_QV_FILESCHANGED, 0, 0);
}

TDateTime TVDSocket::GetDataDay(TVD*, bool First) {
  TCriticalSectionGuard guard(CacheLock());
  return First ? firstDay_ : lastDay_;
}

// Times are in days, so 5 s is about 0.000058. Calls inside that interval return at once, which
// makes it cheap to call often; a LastRelease of 0 lets the next call through.
void TVDSocket::Tick() {
  const TDateTime now = NowUtc();
  if (now - TickIntervalSeconds / SecondsPerDay < LastRelease) return;
  ReleaseEntries(IdleThresholdSeconds);
  LastRelease = now;
}

void TVDSocket::ReleaseUnused() {
  ReleaseEntries(ClosingThresholdSeconds);
  LastRelease = NowUtc();
}

// Pending files count as well as loaded ones, so a file is not freed between its arrival and its
// use.
bool TVDSocket::EntryInUse(const TVDSocketEntry* Entry) const {
  return std::any_of(clients_.begin(), clients_.end(), [Entry](const auto* client) {
    return Contains(client->PendingFiles, Entry) || Contains(client->LoadedFiles, Entry);
  });
}

// Idle time runs from LastUsed, which ServeEntry sets, not from the moment the last client let go.
// A file requested an hour ago and dropped just now is therefore already past a 30 s threshold.
bool TVDSocket::TryReleaseEntry(TVDSocketEntry& Entry, double ThresholdSeconds, TDateTime Now) {
  if (ThresholdSeconds < 0) return false;
  if (ThresholdSeconds > 0 && !(Entry.LastUsed + ThresholdSeconds / SecondsPerDay < Now))
    return false;
  Entry.Unload();
  ++ReleasedUnused;
  return true;
}

// Frees the records but leaves the entries in their lists, so a later request finds them and loads
// the file again.
bool TVDSocket::ReleaseEntries(double ThresholdSeconds) {
  TCriticalSectionGuard guard(CacheLock());
  const TDateTime now = NowUtc();
  const auto busy = loader_->GetBusy();
  bool released = false;
  for (auto* list : {&dayFiles_, &weekFiles_}) {
    for (auto& entry : *list) {
      if (entry->Loaded && !EntryInUse(entry.get()) && !Contains(busy, entry.get()))
        released = TryReleaseEntry(*entry, ThresholdSeconds, now) || released;
    }
  }
  if (released) UpdateMemoryUsage();
  return released;
}

// Sums in 64 bits and caps the result at INT32_MAX, so a cache above 2 GiB shows the cap rather
// than a negative number. Entries in retired_ are not counted.
void TVDSocket::UpdateMemoryUsage() {
  TCriticalSectionGuard guard(CacheLock());
  const auto busy = loader_->GetBusy();
  std::int64_t sum = 0;
  for (auto* list : {&dayFiles_, &weekFiles_})
    for (const auto& entry : *list) sum += MemoryOf(*entry, busy);
  MemoryUsage = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

std::int32_t TVDSocket::MemoryOf(const TVDSocketEntry& Entry, const std::vector<const TVDSocketEntry*>& Busy) {
  // The loader may be growing the records of an entry it holds: only the entry itself counts.
  if (Contains(Busy, &Entry)) return static_cast<std::int32_t>(sizeof(TVDSocketEntry));
  return Entry.GetMemorySize();
}

// Counts entries, so several revisions of one file in the folder count once.
int TVDSocket::GetFileCount() const {
  TCriticalSectionGuard guard(CacheLock());
  return static_cast<int>(dayFiles_.size() + weekFiles_.size());
}

// The memory figure is the one last computed by UpdateMemoryUsage, not a fresh sum. With 4 files
// asked for and 3 of them cached, the report shows 75.00 and 25.00.
void TVDSocket::GetStatistics(std::string& S) {
  TCriticalSectionGuard guard(CacheLock());
  char text[1200];  // room for any double
  std::snprintf(text, sizeof text,
                "VDSock Report\r\nrequests all    : %5d\r\nrequests cached : %5d  (%.2f)\r\n"
                "requests loaded : %5d  (%.2f)\r\nreleased unused : %5d\r\n"
                "Memory usage [MB] : %.2f\r\n",
                RequestsAll, RequestsCached, Share(RequestsCached, RequestsAll), RequestsLoaded,
                Share(RequestsLoaded, RequestsAll), ReleasedUnused, MemoryUsage / 1024.0 / 1024.0);
  S = text;
}

void TVDSocket::GetCacheListing(std::string& S) {
  TCriticalSectionGuard guard(CacheLock());
  S.clear();
  const auto busy = loader_->GetBusy();
  // Data bases carry no component name: they are listed by their place among the clients.
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    const TVD* client = clients_[i];
    S += "client " + std::to_string(i + 1) + "   (" + std::to_string(client->ViewKind) +
         ")    requests " + std::to_string(client->PendingFiles.size()) + "    loaded " +
         std::to_string(client->LoadedFiles.size()) + "\r\n";
  }
  for (const auto& entry : dayFiles_) {
    char channel[16];
    std::snprintf(channel, sizeof channel, "%05d", entry->ChannelId);
    S += entry->FileName + "  (" + channel + " " + ShortDate(entry->FirstDay) + ")   ";
    // One mark per client, in the numbering of the client lines above: plus if it waits for the
    // file or holds it, minus if not.
    for (const auto* client : clients_) {
      const bool holds = Contains(client->PendingFiles, entry.get()) ||
                         Contains(client->LoadedFiles, entry.get());
      S += holds ? " +   TVD" : " -   TVD";
    }
    S += "     " + std::to_string(MemoryOf(*entry, busy)) + "\r\n";
  }
}

// Keeps PostToWindows on the main thread: calls from the loader or a worker go through the relay
// window, whose handler then does the posting.
void TVDSocket::Post(UINT Msg, WPARAM WParam) {
  if (IsMainThread()) {
    PostToWindows(Msg, WParam, 0);
  } else {
    PostMessage(relay_, Msg, WParam, 0);
  }
}

LRESULT TVDSocket::Relay(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == RelayFolderChanged) {
    // The main thread may have scanned between the worker's message and its arrival; the scan is
    // then not repeated.
    if (!scanned_) FolderChanged();
  } else {
    PostToWindows(Msg, WParam, LParam);
  }
  return 0;
}

}  // namespace qv

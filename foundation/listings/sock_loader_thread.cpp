#include "foundation/listings/sock_loader_thread.h"

#include <algorithm>
#include <bit>
#include <filesystem>

#include "foundation/codecs/compressor.h"
#include "foundation/files/path_utils.h"
#include "platform/core/large_pages.h"
#include "platform/core/process_affinity.h"
#include "platform/core/replace_file.h"

namespace qv {
namespace {

constexpr std::uint8_t ErrorKind = 1;
// Unpacking a file takes less time than making its records: two threads besides the loader's
// keep ahead of it.
constexpr int MostReaders = 3;

// One thread unpacks for each processor the process may use, up to MostReaders.
int ReadingThreads() { return std::clamp(std::popcount(GetProcessAffinityMask()), 1, MostReaders); }

void DeleteFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

TSockLoaderThread::~TSockLoaderThread() { Stop(); }

void TSockLoaderThread::Stop() {
  Terminate();
  wake_.SetEvent();
  WaitFor();
}

void TSockLoaderThread::Enqueue(TVDSocketEntry* Entry) {
  if (!Entry) return;
  {
    std::lock_guard guard(lock_);
    // A taken entry may not be marked Loading yet: queued again, it would be read a second
    // time, freeing the records its first hand-back gave the clients.
    if (Entry->Loading || Entry->Loaded || std::find(taken_.begin(), taken_.end(), Entry) != taken_.end()) return;
    if (std::find(queue_.begin(), queue_.end(), Entry) != queue_.end()) return;
    queue_.push_back(Entry);
  }
  wake_.SetEvent();
}

bool TSockLoaderThread::RemoveFromQueue(TVDSocketEntry* Entry) {
  std::lock_guard guard(lock_);
  const auto found = std::find(queue_.begin(), queue_.end(), Entry);
  if (found == queue_.end()) return false;
  queue_.erase(found);
  return true;
}

std::vector<TVDSocketEntry*> TSockLoaderThread::GetQueue() const {
  std::lock_guard guard(lock_);
  return {queue_.begin(), queue_.end()};
}

bool TSockLoaderThread::QueueEmpty() const {
  std::lock_guard guard(lock_);
  return queue_.empty();
}

TVDSocketEntry* TSockLoaderThread::GetCurrent() const {
  std::lock_guard guard(lock_);
  return taken_.empty() ? nullptr : taken_.front();
}

std::vector<const TVDSocketEntry*> TSockLoaderThread::GetBusy() const {
  std::lock_guard guard(lock_);
  std::vector<const TVDSocketEntry*> busy(queue_.begin(), queue_.end());
  busy.insert(busy.end(), taken_.begin(), taken_.end());
  return busy;
}

void TSockLoaderThread::PauseLoading() { ++pauseCount_; }

void TSockLoaderThread::ResumeLoading() {
  int count = pauseCount_;
  while (count > 0 && !pauseCount_.compare_exchange_weak(count, count - 1)) {
  }
  wake_.SetEvent();
}

void TSockLoaderThread::SetDataFolder(const std::string& Folder) {
  std::lock_guard guard(lock_);
  dataFolder_ = Folder;
}

std::string TSockLoaderThread::GetDataFolder() const {
  std::lock_guard guard(lock_);
  return dataFolder_;
}

std::string TSockLoaderThread::GetLastMessage() const {
  std::lock_guard guard(lock_);
  return lastMessage_;
}

TVDSocketEntry* TSockLoaderThread::TakeNext(std::string& path) {
  std::lock_guard guard(lock_);
  if (pauseCount_ > 0 || queue_.empty()) return nullptr;
  TVDSocketEntry* entry = queue_.front();
  queue_.pop_front();
  taken_.push_back(entry);
  path = AddTrailingBackslash(dataFolder_) + entry->FileName;
  return entry;
}

void TSockLoaderThread::Execute() {
  const int readers = ReadingThreads();
  TDayFileReaders reading(readers - 1);
  // Twice as many files in hand as threads unpack them, so that none waits while this thread
  // makes the records of a file and hands it back; as many files waiting for their search
  // texts as threads make them.
  const std::size_t inHand = 2 * static_cast<std::size_t>(readers);
  const auto making = static_cast<std::size_t>(readers);
  std::deque<int> statuses;  // of the files waiting for their search texts
  bool hadWork = false;
  while (!Terminated() || reading.Pending() > 0 || reading.PendingSearchTexts() > 0) {
    std::string path;
    while (!Terminated() && reading.Pending() < inHand) {
      TVDSocketEntry* entry = TakeNext(path);
      if (entry == nullptr) break;
      reading.Submit(entry, std::move(path));
    }
    if (reading.Pending() > 0 && reading.PendingSearchTexts() < making) {
      hadWork = true;
      TDayFileReaders::TJob job = reading.TakeOldest();
      std::string report;
      statuses.push_back(LoadRecords(*job.Entry, job.Path, job.File, report));
      // The records of a large request outgrow the heap's first step in large pages.
      KeepHeapGrowthInLargePages();
      reading.Recycle(std::move(job.File.Content));
      if (!report.empty()) Report(report);
      reading.SubmitSearchTexts(job.Entry);
    } else if (reading.PendingSearchTexts() > 0) {
      TVDSocketEntry* entry = reading.TakeOldestSearchTexts();
      SetOutcome(*entry, statuses.front());
      statuses.pop_front();
      // Handed back and no longer the loader's in one step on the main thread, so the cache
      // never finds it in between.
      const auto release = [this] {
        std::lock_guard guard(lock_);
        taken_.pop_front();
      };
      if (!Synchronize([this, entry, &release] {
            if (OnEntryLoaded) OnEntryLoaded(this, entry);
            release();
          }))
        release();
    } else if (hadWork) {
      hadWork = false;
      Synchronize([this] {
        if (OnIdle) OnIdle(this);
      });
    } else {
      wake_.WaitFor();
    }
  }
}

int TSockLoaderThread::ReadDayFile(TVDSocketEntry& Entry) {
  const std::string path = AddTrailingBackslash(GetDataFolder()) + Entry.FileName;
  std::vector<std::uint8_t> spare;
  TUnpackedFile file;
  UnpackDayFile(path, file, spare);
  std::string report;
  const int status = LoadRecords(Entry, path, file, report);
  MakeSearchTexts(Entry.Records, Entry.SearchTexts);
  SetOutcome(Entry, status);
  if (!report.empty()) Report(report);
  return status;
}

void TSockLoaderThread::SetOutcome(TVDSocketEntry& entry, int status) {
  entry.Loaded = status == StatusRead;
  entry.Loading = false;
}

int TSockLoaderThread::LoadRecords(TVDSocketEntry& entry, const std::string& path, TUnpackedFile& file,
                                   std::string& report) {
  entry.Loading = true;
  entry.Unload();
  int status = file.Outcome == TUnpackedFile::Missing      ? StatusMissing
               : file.Outcome == TUnpackedFile::Empty      ? StatusEmpty
               : file.Outcome == TUnpackedFile::Unreadable ? StatusFailed
                                                           : StatusRead;
  try {
    if (status == StatusRead) {
      TMemoryStream content(std::move(file.Content));
      if (!ReadDayFileContent(content, entry.Records, OnGetKanum, /*OwnSearchTexts=*/false)) status = StatusCorrupt;
      file.Content = content.ReleaseBytes();
      if (file.Form != TCompressor::ModeCompressedScrambled) {
        TCompressor::TBytes packed = file.Content;
        TCompressor().PackStreamLevel(packed, TCompressor::ModeCompressedScrambled, file.Level);
        // The file read well; a failed write (disk full, file locked) must not cost it.
        if (!ReplaceFile(path, packed).Replaced() && status == StatusRead) report = "cannot re-pack file, kept " + path;
      }
    }
  } catch (const std::exception&) {
    // A record running past its data: the file is damaged.
    status = StatusFailed;
  }
  // A damaged file is fetched again.
  if (status == StatusEmpty || status == StatusCorrupt) {
    DeleteFile(path);
    report = std::string(status == StatusEmpty ? "empty file " : "corrupt file data size missmatch ") +
             ", erased " + path;
  } else if (status == StatusFailed) {
    DeleteFile(path);
    report = "unknown file error, erased " + path;
  }
  return status;
}

void TSockLoaderThread::Report(const std::string& text) {
  {
    std::lock_guard guard(lock_);
    lastMessage_ = text;
  }
  if (OnLog) OnLog(this, ErrorKind, text);
}

}  // namespace qv

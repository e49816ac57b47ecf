#include "foundation/listings/sock_loader_thread.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <filesystem>

#include "foundation/codecs/compressor.h"
#include "foundation/files/path_utils.h"
#include "platform/core/large_pages.h"
#include "platform/core/process_affinity.h"
#include "platform/core/replace_file.h"

namespace qv {
namespace {

constexpr std::uint8_t ErrorKind = 1;
// The main thread takes each file back in turn; more readers than this only wait for it.
constexpr int MostReaders = 6;

// At most this many files, read within this while, go back to the main thread in one step.
constexpr std::size_t MostInOneHandBack = 64;
constexpr auto HandBackWithin = std::chrono::milliseconds(8);

// One thread reads for each processor the process may use, up to MostReaders.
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
    if (Entry->Loading || Entry->Loaded || !held_.insert(Entry).second) return;
    queue_.push_back(Entry);
  }
  wake_.SetEvent();
}

bool TSockLoaderThread::RemoveFromQueue(TVDSocketEntry* Entry) {
  std::lock_guard guard(lock_);
  const auto found = std::find(queue_.begin(), queue_.end(), Entry);
  if (found == queue_.end()) return false;
  queue_.erase(found);
  held_.erase(Entry);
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
  TDayFileReaders reading(readers - 1, [this](TDayFileReaders::TJob& job) { MakeRecords(job); });
  // Files in hand for the threads to go on reading while this thread waits for the main thread
  // to take a batch back.
  const std::size_t inHand = 8 * static_cast<std::size_t>(readers);
  const auto fill = [&] {
    std::string path;
    while (!Terminated() && reading.Pending() < inHand) {
      TVDSocketEntry* entry = TakeNext(path);
      if (entry == nullptr) break;
      reading.Submit(entry, std::move(path));
    }
  };
  bool hadWork = false;
  while (!Terminated() || reading.Pending() > 0) {
    fill();
    if (reading.Pending() > 0) {
      hadWork = true;
      // Files read within a short while go back together: each hand-back waits for the main
      // thread, which a user would not see for a few milliseconds but a long load feels.
      std::vector<TDayFileReaders::TJob> batch;
      const auto start = std::chrono::steady_clock::now();
      do {
        batch.push_back(reading.TakeOldest());
        TDayFileReaders::TJob& job = batch.back();
        // The records of a large request outgrow the heap's first step in large pages.
        KeepHeapGrowthInLargePages();
        reading.Recycle(std::move(job.File.Content));
        if (!job.Report.empty()) Report(job.Report);
        SetOutcome(*job.Entry, job.Status);
        fill();
      } while (reading.Pending() > 0 && batch.size() < MostInOneHandBack &&
               std::chrono::steady_clock::now() - start < HandBackWithin);
      HandBack(batch);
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

void TSockLoaderThread::HandBack(const std::vector<TDayFileReaders::TJob>& batch) {
  // Handed back and no longer the loader's in one step on the main thread, so the cache never
  // finds an entry in between.
  const auto release = [this] {
    std::lock_guard guard(lock_);
    held_.erase(taken_.front());
    taken_.pop_front();
  };
  std::size_t handedBack = 0;
  Synchronize([this, &batch, &release, &handedBack] {
    for (; handedBack < batch.size(); ++handedBack) {
      if (OnEntryLoaded) OnEntryLoaded(this, batch[handedBack].Entry);
      release();
    }
  });
  // Refused while the thread is being stopped.
  for (; handedBack < batch.size(); ++handedBack) release();
}

void TSockLoaderThread::MakeRecords(TDayFileReaders::TJob& job) {
  job.Status = LoadRecords(*job.Entry, job.Path, job.File, job.Report);
  MakeSearchTexts(job.Entry->Records, job.Entry->SearchTexts);
}

int TSockLoaderThread::ReadDayFile(TVDSocketEntry& Entry) {
  TDayFileReaders::TJob job;
  job.Entry = &Entry;
  job.Path = AddTrailingBackslash(GetDataFolder()) + Entry.FileName;
  std::vector<std::uint8_t> spare;
  UnpackDayFile(job.Path, job.File, spare);
  MakeRecords(job);
  SetOutcome(Entry, job.Status);
  if (!job.Report.empty()) Report(job.Report);
  return job.Status;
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
